#pragma once
// The program's table from command number to handler, sorted by number.
#include <span>

#include "core/window/command_table.h"

std::span<const jv::CommandEntry> ProgramCommands();
