/*
 * Changes a shared ini file by reading, altering and writing it inside one turn, and starts again
 * from a fresh read when the file changed in between. The turn object lives until
 * WriteSettingsFile returns, so every retry falls under the same turn. Flags kept here let
 * EndSettingsWaits stop a wait already running, since the wait's callback polls them.
 * WriteSettingsFile does not ask SettingsFileLeftAlone, so a caller that wants that check makes it
 * separately.
 */
#include "app/controls/settings_file_write.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>
#include <utility>

#include "platform/files/atomic_file.h"
#include "platform/ini/ini_file.h"
#include "platform/ini/ini_file_turn.h"
#include "platform/text/cp932.h"
#include "platform/text/language_texts.h"
#include "platform/ui/ui_services.h"

namespace jv {

std::function<void()> SettingsReadInTurn;

namespace {

constexpr int kWaitingForTurnText = 0x0385;
constexpr int kTurnNotHadText = 0x0386;
constexpr int kLeftAloneText = 0x0465;
constexpr int kUnreadableText = 0x0466;
constexpr int kOtherUsersLockText = 0x0467;
constexpr int kPastTheBoundText = 0x0468;  // the bound follows, in bytes
// A file that changes under every read is being written by a program that
// takes no turns; past this many reads it is left to it.
constexpr int kReads = 3;

bool waiting = false;
bool waitsEnded = false;
bool leftAloneSaid = false;
bool otherUsersLockSaid = false;

}  // namespace

void EndSettingsWaits(bool exiting) {
  // With `exiting` false and no wait under way nothing is set, so later writes still wait for
  // their turn.
  if (exiting || waiting) waitsEnded = true;
}

void KeepSettingsWaits() { waitsEnded = false; }

bool SettingsWaitsEnded() { return waitsEnded; }

void SayWithoutABox(const std::string& text) {
  std::string line = TerminalFromCp932(text);
  std::replace(line.begin(), line.end(), '\n', ' ');
  std::fprintf(stderr, "jorvak: %s\n", line.c_str());
  Ui().Note(text);
}

bool SettingsFileLeftAlone(const std::string& iniFileName) {
  const SaveRefusal refusal = RefusalToSave(iniFileName);
  if (refusal != SaveRefusal::None) {
    // The exchange sets the flag and gives its old value; the unreadable case below shares it, so
    // one message silences both.
    if (!std::exchange(leftAloneSaid, true))
      SayWithoutABox(ProgramTexts().TextById(kLeftAloneText) + "\n" +
                     Cp932FromUtf8Replacing(SaveResult{EPERM, refusal}.Reason()));
    return true;
  }
  // A file that cannot be read (a link loop, no read right) was read as
  // defaults; TIniFile writes nothing over it.
  const int unread = IniFileReadError(iniFileName);
  if (unread == 0) return false;
  if (!std::exchange(leftAloneSaid, true))
    SayWithoutABox(ProgramTexts().TextById(kUnreadableText) + "\n" +
                   Cp932FromUtf8Replacing(SaveResult{unread}.Reason()));
  return true;
}

bool WriteSettingsFile(const std::string& iniFileName, const std::function<void(TIniFileEx&)>& change,
                       std::string& why) {
  why.clear();
  const IniFileTurn turn(iniFileName, [](const std::function<bool()>& tryTurn) {
    if (waitsEnded) return false;
    waiting = true;
    const bool had = Ui().WaitWithBox(ProgramTexts().TextById(kWaitingForTurnText),
                                      [&tryTurn] { return waitsEnded || tryTurn(); });
    waiting = false;
    // The callback also answers true once the waits are ended, so `had` alone does not prove the
    // turn was got.
    return had && !waitsEnded;
  });
  if (!turn.MayWrite()) {
    why = ProgramTexts().TextById(kTurnNotHadText);
    return false;
  }
  if (turn.OtherUsersLock() && !std::exchange(otherUsersLockSaid, true))
    SayWithoutABox(ProgramTexts().TextById(kOtherUsersLockText));
  for (int read = 0; read < kReads; ++read) {
    TIniFileEx ini(iniFileName);
    // Runs once per read, up to three times, so `change` must give the same result when repeated
    // on a fresh read.
    change(ini);
    if (SettingsReadInTurn) SettingsReadInTurn();
    std::string system;
    if (ini.UpdateFile(&system)) return true;
    if (ini.PassesTheBound()) {
      why = ProgramTexts().TextById(kPastTheBoundText) + std::to_string(kMostIniFileBytes);
      return false;
    }
    // Only a stale read is worth another pass: stale twice, then unchanged, is written on the
    // third.
    if (!ini.StaleRead()) {
      why = Cp932FromUtf8Replacing(system);
      return false;
    }
  }
  why = ProgramTexts().TextById(kTurnNotHadText);
  return false;
}

}  // namespace jv
