#pragma once
// The tables of the command buttons: every drawing command button with its
// command number, and the machining buttons of the CAM page.
#include <string>
#include <vector>

struct CommandButtonRow {
  std::string name;     // e.g. "Line110Button"
  int tag;              // the command number
  int textId;           // the text id of its hint
  const char* toolBar;  // object name of its tool bar
};

struct CommandFamily {
  const char* word;     // "Point", "Line", ...
  int base;             // 1000, 2000, ...
  const char* toolBar;  // "PointToolBar", ..., "CaeToolBar"
};

// The nine families in the order their tool bars stand in the tool panel.
const std::vector<CommandFamily>& CommandFamilies();

// The 118 drawing command buttons in the order of their command numbers.
const std::vector<CommandButtonRow>& DrawingCommandButtons();

struct PaletteGroup {
  const char* toolBar;  // object name of the group's button grid
  int captionId;        // text id of its caption
};

// The groups of the tool panel from top to bottom.
const std::vector<PaletteGroup>& PaletteGroups();

// The machining buttons of the CAM page in hint order, with their tags
// (0 for the two buttons that start no command).
const std::vector<CommandButtonRow>& MachiningButtons();
