#include "app/controls/settings_file_write.h"

#include "platform/ini/ini_file_turn.h"
#include "platform/text/cp932.h"
#include "platform/text/language_texts.h"
#include "platform/ui/ui_services.h"

namespace jv {

std::function<void()> SettingsReadInTurn;

namespace {

constexpr int kWaitingForTurnText = 0x0385;
constexpr int kTurnNotHadText = 0x0386;
// A file that changes under every read is being written by a program that
// takes no turns; past this many reads it is left to it.
constexpr int kReads = 3;

}  // namespace

bool WriteSettingsFile(const std::string& iniFileName, const std::function<void(TIniFileEx&)>& change,
                       std::string& why) {
  why.clear();
  const IniFileTurn turn(iniFileName, [](const std::function<bool()>& tryTurn) {
    return Ui().WaitWithBox(ProgramTexts().TextById(kWaitingForTurnText), tryTurn);
  });
  if (!turn.MayWrite()) {
    why = ProgramTexts().TextById(kTurnNotHadText);
    return false;
  }
  for (int read = 0; read < kReads; ++read) {
    TIniFileEx ini(iniFileName);
    change(ini);
    if (SettingsReadInTurn) SettingsReadInTurn();
    std::string system;
    if (ini.UpdateFile(&system)) return true;
    if (!ini.StaleRead()) {
      why = Cp932FromUtf8Replacing(system);
      return false;
    }
  }
  why = ProgramTexts().TextById(kTurnNotHadText);
  return false;
}

}  // namespace jv
