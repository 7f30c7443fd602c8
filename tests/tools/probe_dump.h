#pragma once
// The probe's text form of a drawing: one record a line, key=value fields,
// texts in UTF-8 and double quotes, reals with six decimals.
#include <cstdint>
#include <string>

#include "core/model/drawing.h"
#include "import/panel/panel_store.h"

namespace probe {

struct RunState {
  int32_t command = 0;
  int32_t step = 0;
};

// A CP932 text as a quoted UTF-8 field, with \" and \\ escaped.
std::string Quoted(const std::string& cp932);

std::string DumpElement(const jv::Drawing& d, size_t index);
std::string DumpDrawing(const jv::Drawing& d, const RunState& state);
// "count elements=N text-bytes=B": the drawing's elements and the bytes of
// their texts, for reads too big to dump.
std::string CountDrawing(const jv::Drawing& d);
// "preview record I kind=K color=C layer=\"L\" geom=...": a record of a
// preview panel, its numbers as the panel reads them back (points, lines,
// circles, arcs, ellipses, solids, circle solids with their fill, texts
// with theirs; other kinds without).
std::string DumpPanelRecord(const TPanelStore& panel, int32_t index);

}  // namespace probe
