#pragma once
// The program's table from command number to handler, sorted by number.
#include <span>

#include "core/window/command_table.h"

std::span<const jv::CommandEntry> ProgramCommands();

// Whether the command has a handler of its own (not the beeping stand-in).
bool IsCommandBuilt(int number);
