#include "app/main/start_import_settings.h"

#include <QGuiApplication>

#include "platform/ini/ini_file.h"
#include "platform/text/cp932.h"

jv::dwg::EngineImportSettings ImportSettingsAtStart(const std::string& iniFileName) {
  const jv::TIniFile ini(iniFileName);
  jv::dwg::EngineImportSettings s;
  const char* c = "CONFIG";
  jv::ModelSettings& r = s.rules;
  r.AutoPenLine = ini.ReadInteger(c, "AutoPenLine", 0);
  r.AutoPenDim = ini.ReadInteger(c, "AutoPenDim", 3);
  r.AutoPenText = ini.ReadInteger(c, "AutoPenText", 12);
  r.PaperSize = ini.ReadInteger(c, "PaperSize", 4);
  r.PaperDirection = ini.ReadInteger(c, "PaperDirection", 1) != 0;
  r.WhiteConvertCheck = ini.ReadBool(c, "WhiteConvert", true);
  r.BlackConvertCheck = ini.ReadBool(c, "BlackConvert", true);
  r.FontName = ini.ReadString(c, "Font", jv::Cp932Literal("ＭＳ ゴシック"));
  r.FontBoxName = r.FontName;
  const bool shift = QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
  s.layerMode = ini.ReadBool("CONVERT", "ReadLayerOpen", true) != shift;
  return s;
}
