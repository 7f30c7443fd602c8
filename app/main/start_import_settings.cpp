/*
 * Builds the early import's settings from the settings file before any window exists, with the
 * Shift key held at this moment reversing the layer choice.
 */
#include "app/main/start_import_settings.h"

#include <QGuiApplication>

#include "app/settings/config_dlg.h"
#include "platform/ini/ini_file.h"

jv::dwg::EngineImportSettings ImportSettingsAtStart(const std::string& iniFileName) {
  const jv::TIniFile ini(iniFileName);
  jv::dwg::EngineImportSettings s;
  s.rules = ImportRulesFromIni(ini);
  const bool shift = QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
  // Shift flips the stored choice: true becomes false, and false becomes true.
  s.layerMode = ReadLayerOpenFromIni(ini) != shift;
  return s;
}
