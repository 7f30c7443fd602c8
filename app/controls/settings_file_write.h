#pragma once
// The settings file is shared by every program on the program folder. Each
// writes it in its turn, onto a read made in that turn, and only while the
// file still holds what that read found: what another program wrote is
// never taken back by an older read.
#include <functional>
#include <string>

#include "app/controls/ini_file_ex.h"

namespace jv {

// Reads the settings file in this program's turn, lets `change` put in what
// this program changed, and writes it. While another program holds the
// turn, a box says so and waits for it; the user may stop waiting. False
// when the file was not written; `why` then says why (CP932; empty when the
// system gave no words).
bool WriteSettingsFile(const std::string& iniFileName, const std::function<void(TIniFileEx&)>& change,
                       std::string& why);

// Called in the turn once the file is read and changed, before it is
// written: where a program held by a debugger or a slow folder stalls (the
// probe stops there).
extern std::function<void()> SettingsReadInTurn;

}  // namespace jv
