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

// Told to end from outside (SIGTERM, SIGINT, SIGHUP) while a write waits for another
// program's turn, or once the exit is under way (`exiting`): that wait, and
// every one until the program ends, stops as its box's Cancel does, for the
// holder may never let go and the program must end.
void EndSettingsWaits(bool exiting);
// The program was told to end and stays (the user kept unsaved work): the
// writes wait for their turn again.
void KeepSettingsWaits();
// The waits were ended: a write that failed is said without a box, which
// nobody would answer.
bool SettingsWaitsEnded();
// For the program that ends, its window gone or going: a line on standard
// error and a note (CP932 text).
void SayWithoutABox(const std::string& text);

// A settings file that every write leaves alone: one the user made
// read-only, a link to what is no file (to /dev/null, to keep no
// settings), or one that cannot be read (a link loop, no read right: the
// program runs on defaults, which must not replace it). Said once a run, without a box, the first time this is asked
// of it; true when it is left alone, said now or before.
bool SettingsFileLeftAlone(const std::string& iniFileName);

// Called in the turn once the file is read and changed, before it is
// written: where a program held by a debugger or a slow folder stalls (the
// probe stops there).
extern std::function<void()> SettingsReadInTurn;

}  // namespace jv
