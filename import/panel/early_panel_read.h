#pragma once
// A DXF drawing named when the program starts is read on a worker thread
// while the windows are made; opening it then takes the records read instead
// of reading the file a second time. Large drawings open in about the time
// the program needs to start.
#include <string>

#include "import/panel/panel_store.h"

// Starts reading `fileName` when its extension is .dxf (in any case);
// other names are left to the open. A second start ends the first read.
void StartEarlyPanelRead(const std::string& fileName);

// When the early read of `fileName` succeeded (whole, its block copies within
// their bound) and the file's size and time
// are still those it had when the read began, moves the records into
// `panel` (leaving it as clearing it and reading the file would) and
// returns true. Otherwise false: the caller reads the file itself, and
// meets any error as it always does. Either way the early read is over.
bool TakeEarlyPanelRead(TPanelStore& panel, const std::string& fileName);
