#pragma once
// The text dialogs hand their strokes to the drawing through the work file:
// every panel record, in order, as an element in the colour of new lines.
#include <string>
#include <vector>

#include "core/files/element_record.h"

class TPanelStore;

namespace jv {

// Points and lines of the panel, every coordinate times `scale`; other
// kinds keep their head with empty geometry.
std::vector<jv::ElementRecord> PanelWorkRecords(const TPanelStore& panel, double scale, int colour);

// Writes the records to the main window's work file; false, after the
// operation-error box with `failure` (CP932), when it cannot be written.
bool WriteTextWorkFile(const std::vector<jv::ElementRecord>& records, const std::string& failure);

}  // namespace jv
