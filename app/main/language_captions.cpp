/*
 * Builds the table that ties text ids to the main window's controls, and a second list of ids that
 * belong to no control here. Build fills the table once, from literal rows and from the palette
 * and command button tables, so a button's id and name come from its own row there.
 * TMainForm::ApplyLanguageTexts then walks it, finds each control by object name and sets its
 * text. A name that matches no object is skipped silently, so spellings must equal the object
 * names letter for letter, odd ones such as LayerAllShowlButton included.
 */
#include "app/main/language_captions.h"

#include "app/main/command_buttons.h"

namespace {

// Numbers the names upward from first without gaps: 0x0010 with six names ends at 0x0015 for
// JWWReadItem. Inserting or removing a name in the middle therefore shifts the text of every name
// after it.
void Row(std::vector<LanguageAssignment>& list, int first, std::initializer_list<const char*> names, bool caption) {
  int id = first;
  for (const char* n : names) list.push_back({id++, n, caption});
}

std::vector<LanguageAssignment> Build() {
  std::vector<LanguageAssignment> a;
  // ApplyLanguageTexts looks at this flag only for widgets: H sets the tool tip, C the text of a
  // label or button. Menus and actions get their title or text either way.
  const bool C = true, H = false;
  Row(a, 0x0001, {"FileMenuItem"}, C);
  Row(a, 0x0002, {"AcFileNew", "AcFileOpen", "AcFileSave", "AcFileSaveAs", "AcPrint", "AcExit"}, C);
  Row(a, 0x0010, {"ConvertMenuItem", "QX7SaveItem", "DXFReadItem", "DXFWriteItem", "DWGReadItem", "JWWReadItem"}, C);
  Row(a, 0x0020, {"ToolMenuItem", "TTypeItem", "VectorFontItem", "TraceItem"}, C);
  Row(a, 0x0030, {"HelpMenuItem", "HelpItem", "AboutItem", "SystemInfoItem"}, C);
  Row(a, 0x0100, {"DrawOpenButton", "DrawSaveButton", "DrawSaveAsButton", "PropButton", "PrintButton", "ConfigButton",
                  "BoxZoomButton", "FitButton", "BackButton", "ForwardButton"}, H);
  Row(a, 0x0110, {"UndoButton", "RedoButton", "ClipCutButton", "ClipCopyButton", "ClipPasteButton", "SpoideButton",
                  "LineTypeButton", "DotButton", "ColorButton", "ArrowButton"}, H);
  // FontComboBox is neither label nor button, so with C it would receive nothing.
  Row(a, 0x0120, {"FontComboBox", "TextSizeButton", "TextSlantButton"}, H);
  Row(a, 0x0200, {"LineTypeItem1", "LineTypeItem2", "LineTypeItem3", "LineTypeItem4", "LineTypeItem5",
                  "LineTypeItem6", "LineTypeItem7"}, C);
  Row(a, 0x0210, {"DotItem1", "DotItem2", "DotItem3"}, C);
  Row(a, 0x0219, {"ColorItem"}, C);
  Row(a, 0x0220, {"ColorItem0", "ColorItem1", "ColorItem2", "ColorItem3", "ColorItem4", "ColorItem5", "ColorItem6",
                  "ColorItem7", "ColorItem8", "ColorItem9", "ColorItemA", "ColorItemB", "ColorItemC", "ColorItemD",
                  "ColorItemE", "ColorItemF"}, C);
  Row(a, 0x0230, {"ArrowItem0", "ArrowItem1", "ArrowItem2", "ArrowItem3", "ArrowItem4", "ArrowItem5", "ArrowItem6",
                  "ArrowItem7"}, C);
  Row(a, 0x0240, {"LayerAddItem", "LayerDelItem", "LayerCopyItem", "LayerRenItem"}, C);
  Row(a, 0x0250, {"CommDlgButton", "RepeatButton", "GridSwitchButton", "OriginButton", "VertPointButton",
                  "CrossPointButton", "SidePointButton", "PolePointButton", "CenterPointButton", "OnPointButton",
                  "AutoPointCancelButton"}, H);
  Row(a, 0x0260, {"LayerAllShowlButton", "LayerAllNotShowButton", "LayerNextShowButton", "BackLayerColorButton"}, H);
  // A label, yet marked H: with C the language text would replace what the label shows.
  Row(a, 0x026A, {"GridStat"}, H);
  Row(a, 0x0270, {"AcEnd", "AcUndo", "AcRedo"}, C);
  // The control name is derived: the group's tool bar name with "Caption" appended.
  for (const PaletteGroup& g : PaletteGroups()) a.push_back({g.captionId, std::string(g.toolBar) + "Caption", C});
  // The drawing command buttons in command order; the two dimension option
  // buttons follow the dimension family, the copy switch the move family.
  for (const CommandButtonRow& b : DrawingCommandButtons()) {
    // The id comes from the row itself, so these ids need not be consecutive.
    a.push_back({b.textId, b.name, H});
    // The extra buttons hang on this exact name; if the row is renamed or dropped, they lose their
    // hints without any error.
    if (b.name == "Dim190Button") {
      a.push_back({0x5900, "DimCenterButton", H});
      a.push_back({0x5901, "DimRoundButton", H});
    }
    if (b.name == "Move170Button") a.push_back({0x8200, "CopySwitchButton", H});
  }
  Row(a, 0xB000, {"CyclelButton"}, H);
  for (const CommandButtonRow& b : MachiningButtons()) a.push_back({b.textId, b.name, H});
  Row(a, 0xB1F0, {"ToLeftButton", "ToRightButton", "MillLineInButton", "MillArcInButton", "MillArcInOutButton",
                  "ProcDelButton", "MillStopButton", "FinePathButton", "OilButton"}, H);
  // Ends at 0xB205; the next two ids, 0xB206 and 0xB207, head the stage grid's columns and stand
  // in ShellTextIds.
  Row(a, 0xB200, {"NcFloatLabel", "NcRoutCheck", "HeaderLabel", "ToolHeaderLabel", "ToolFooterLabel", "FooterLabel"}, C);
  Row(a, 0xA000, {"DiameterLabel", "RotateLabel", "ApproachFeedLabel", "ZFeedLabe", "XYFeedLabe", "ZshelterLabel",
                  "ApproachLabel", "StartZLabel", "StepLabel", "EndZLabel", "IncisionLabel", "FinishingAllowanceLabel"},
      C);
  Row(a, 0xC000, {"NcNewButton", "NcOpenButton", "NcSaveButton", "NcSaveAsButton", "SeqnNoButton", "NcFindButton",
                  "NcNextButton", "NcReplaceButton", "NcUndoButton", "NcRedoButton"}, H);
  Row(a, 0xC010, {"HomeButton", "NcM00Button", "NcM01Button", "NcSingleButton", "NcRunButton", "NcPauseButton",
                  "NcStopButton", "LoButton", "MidButton", "HiButton"}, H);
  Row(a, 0xC020, {"EditCutItem", "EditCopyItem", "EditPasteItem", "EditSelectAllItem"}, C);
  return a;
}

}  // namespace

// Built on the first call and kept until the program ends, so callers may hold the reference.
const std::vector<LanguageAssignment>& LanguageAssignments() {
  static const std::vector<LanguageAssignment> list = Build();
  return list;
}

// Texts fetched by id in code, such as 0x0300 for the message caption or 0x05A1 for the language
// fallback notice. The ids are not sorted, so a binary search would miss some.
const std::vector<int>& ShellTextIds() {
  static const std::vector<int> ids = {0x0000, 0x0032, 0x0280, 0x0281, 0x0282, 0x0283, 0x0284, 0x0285, 0x0286,
                                       0x0287, 0x0288, 0x0300, 0x0301, 0x0302, 0x0303, 0x0304, 0x0308, 0x0309,
                                       0x030C, 0x030D, 0x0310, 0x0311, 0x0312, 0x0313, 0x0314, 0x0315, 0x0316,
                                       0x0317, 0x0318, 0x0319, 0x031A, 0x031D, 0x0380, 0x0381, 0x0382, 0x0383,
                                       0x03C0, 0x03C1, 0x03C2, 0x03C3, 0x03C4, 0x03C5, 0x03C6, 0x03C7, 0x03C8,
                                       0x03C9, 0x03CA, 0x03CB,
                                       0x0384, 0x0400, 0x0401, 0x0402, 0x0403, 0x0404, 0x0405, 0x0406, 0x075E,
                                       0xB03B, 0xB206, 0xB207, 0xB304, 0x0305, 0x05A1, 0x031B, 0x040B, 0x040C,
                                       0x040D, 0xB30D, 0xB30E, 0xB30F, 0xB310, 0xB311, 0x0273, 0x0274, 0x040E,
                                       0x040F, 0x0410, 0xB320, 0xB321, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0420,
                                       0x0421, 0x0460, 0x0461, 0x0462, 0x0463, 0x0464, 0x0465, 0x0466, 0x0467, 0x0490, 0x0491,
                                       0x0492, 0x0411, 0xB31E};
  return ids;
}
