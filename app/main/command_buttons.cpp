/*
 * Builds the button tables once, at the first call for each, and hands out const references to
 * function-local statics, so every caller shares the same rows. The drawing rows are generated: a
 * range supplies the numbers, its family the word, base and tool bar. The palette and machining
 * rows are written out by hand.
 */
#include "app/main/command_buttons.h"

#include <cstdio>

#include "app/main/main_form.h"

namespace {

// NN of the button names per family; the line family numbers its buttons
// from Line110Button on with 10 more (there is no command 2110).
struct FamilyRange {
  // Reordering the families shifts this index, so kRanges must then change with them.
  int family;  // index into CommandFamilies()
  int first, last;
  int extra;
};

// Both ends are inclusive and a gap starts a new range: family 5 stops at 100, goes on at 120 and
// 130, then has 150 alone.
constexpr FamilyRange kRanges[] = {
    {0, 0, 60, 0},    {1, 0, 100, 0},   {1, 110, 150, 10}, {2, 0, 100, 0},  {3, 0, 80, 0},
    {4, 0, 120, 0},   {4, 150, 190, 0}, {5, 0, 100, 0},    {5, 120, 130, 0}, {5, 150, 150, 0},
    {6, 0, 170, 0},   {7, 0, 170, 0},   {8, 0, 60, 0},
};

// Pads to two digits, so 0 gives "Point00Button" while 110 gives "Line110Button".
std::string ButtonName(const char* word, int nn) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%s%02dButton", word, nn);
  return buf;
}

}  // namespace

const std::vector<CommandFamily>& CommandFamilies() {
  static const std::vector<CommandFamily> families = {
      {"Point", 1000, "PointToolBar"}, {"Line", 2000, "LineToolBar"}, {"Circle", 3000, "CircleToolBar"},
      {"Sym", 4000, "SymToolBar"},     {"Dim", 5000, "DimToolBar"},   {"Text", 6000, "TextToolBar"},
      {"Edit", 7000, "EditToolBar"},   {"Move", 8000, "MoveToolBar"}, {"Calc", 9000, "CaeToolBar"},
  };
  return families;
}

const std::vector<CommandButtonRow>& DrawingCommandButtons() {
  static const std::vector<CommandButtonRow> buttons = [] {
    std::vector<CommandButtonRow> list;
    for (const FamilyRange& r : kRanges) {
      const CommandFamily& f = CommandFamilies()[r.family];
      for (int nn = r.first; nn <= r.last; nn += 10) {
        // Line110Button becomes 2000 + 110 + 10 = 2120; without the extra it would get 2110, which
        // has no handler row.
        const int number = f.base + nn + r.extra;
        list.push_back({ButtonName(f.word, nn), number, TextIdOfCommand(number), f.toolBar});
      }
    }
    return list;
  }();
  return buttons;
}

const std::vector<PaletteGroup>& PaletteGroups() {
  // Symbols first, analysis after the texts.
  static const std::vector<PaletteGroup> groups = {
      {"SymToolBar", 0x0290},  {"PointToolBar", 0x0291}, {"LineToolBar", 0x0292},
      {"CircleToolBar", 0x0293}, {"TextToolBar", 0x0294}, {"CaeToolBar", 0x0295},
      {"DimToolBar", 0x0296},  {"EditToolBar", 0x0297},  {"MoveToolBar", 0x0298},
  };
  return groups;
}

const std::vector<CommandButtonRow>& MachiningButtons() {
  // Tag and text id are separate because a button with tag 0 still needs its own hint.
  static const std::vector<CommandButtonRow> buttons = {
      {"HoleButton", 0xB010, 0xB010, "CamToolBar"},        {"AutoHoleButton", 0xB020, 0xB020, "CamToolBar"},
      {"AutoHoleAreaButton", 0xB030, 0xB030, "CamToolBar"}, {"AutoHoleAreaCanButton", 0, 0xB03A, "CamToolBar"},
      {"ConterButton", 0xB040, 0xB040, "CamToolBar"},      {"OpenConterButton", 0xB050, 0xB050, "CamToolBar"},
      {"LineCutButton", 0xB060, 0xB060, "CamToolBar"},     {"MouseMillButton", 0xB070, 0xB070, "CamToolBar"},
      {"PockButton", 0xB080, 0xB080, "CamToolBar"},        {"ZigzagButton", 0xB090, 0xB090, "CamToolBar"},
      {"IslandButton", 0xB100, 0xB100, "CamToolBar"},      {"MountButton", 0xB110, 0xB110, "CamToolBar"},
      {"OrignButton", 0xB120, 0xB120, "CamToolBar"},       {"InsCodeButton", 0, 0xB130, "CamToolBar"},
  };
  return buttons;
}
