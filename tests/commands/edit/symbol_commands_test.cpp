// The symbol commands through the dispatcher, with a symbol folder of
// their own.
#include <cerrno>
#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "commands/create/symbol_records.h"
#include "core/files/figure_file.h"
#include "core/model/element_store.h"
#include "edit_fixture.h"
#include "tests/temp_folder.h"

namespace {

using jv::Figure;
using jv::FigureFileKind;
using jv::test::FileBytes;
using jv::test::WriteBytes;

// A line fills the first four reals with its two end points and leaves the fifth at zero. Colour 0
// is the default, so tests that check colours pass their own.
Figure LineFigure(double x1, double y1, double x2, double y2, uint8_t colour = 0) {
  Figure f;
  f.type = jv::kFigureLine;
  f.colour = colour;
  f.reals = {x1, y1, x2, y2, 0};
  return f;
}
// The reals run centre x, centre y, radius, start angle, end angle, with angles in radians. A
// whole circle uses the same places with 0 and 2 * kPi.
Figure ArcFigure(double cx, double cy, double r, double s, double e) {
  Figure f;
  f.type = jv::kFigureArc;
  f.reals = {cx, cy, r, s, e};
  return f;
}
// The size goes in the fourth real. The third holds the text's angle, which explode adds to the
// symbol's own, so a text made here starts level.
Figure TextFigure(double x, double y, double size, const std::string& text) {
  Figure f;
  f.type = jv::kFigureText;
  f.reals = {x, y, 0, size, 0};
  f.text1 = text;
  return f;
}

// A record laid out byte by byte, as readers of the file see it.
std::vector<uint8_t> Record(uint8_t type, int16_t len1, int16_t len2, std::initializer_list<double> reals) {
  // 56 bytes are 16 of head followed by five 8-byte reals. Starting from zeros means a test sets
  // just the bytes it cares about, such as colour at 1 and width at 3.
  std::vector<uint8_t> r(56, 0);
  r[0] = type;
  // The two text lengths sit at bytes 4 and 6 as signed 16-bit numbers, so a test can also write a
  // negative one.
  std::memcpy(&r[4], &len1, 2);
  std::memcpy(&r[6], &len2, 2);
  int at = 16;
  for (double v : reals) {
    std::memcpy(&r[at], &v, 8);
    at += 8;
  }
  return r;
}

// Shared ground for the symbol commands: helpers that write symbol files, add elements straight to
// the drawing and send the typed or browsed name. Elements added by the helpers leave nothing in
// UndoList, so the undo counts in the tests belong to the commands alone.
class SymbolCommands : public edit_test::EditTest {
 protected:
  SymbolCommands() {
    // The folder member is already built when this body runs, so its path can be handed to the
    // form here, before any command starts.
    form.displaySettings.SymbolFolder = folder.Path().string();
    // Each text is given under its number in brackets, with short words in place of the full
    // message. The tests compare LastError() with these words, so a changed text here must be
    // changed there too.
    jv::ProgramTexts().SetLines({"(4002)symbol filter", "(4003)magic", "(4004)cannot open", "(4006)angle", "(4009)cut short",
                                 "(4022)scale", "(4033)rotation", "(4054)quote missing", "(4055)quote none",
                                 "(4064)replace missing", "(4065)replace none", "(4072)explode missing",
                                 "(4073)explode magic", "(4084)empty window", "(4086)save filter",
                                 "(4087)long path", "(4088)overwrite", "(4089)cannot write"});
  }
  // The bytes come from the program's own writer, so these files have a proper head and whole
  // records. Tests for damaged files cut or extend such bytes afterwards.
  void WriteSymbol(const std::string& name, const std::vector<Figure>& figures) {
    WriteBytes(folder / name, jv::FigureFileBytes(FigureFileKind::Symbol, figures));
  }
  // Returns the element's index for E() and Pick(). In the element, R(0) and R(1) are the place,
  // R(2) the angle in radians and R(3) the scale.
  int Symbol(double x, double y, double angle, double scale, const std::string& name) {
    return Shown(jv::AddSymbolElement(form.drawing, x, y, angle, scale, name));
  }
  int Dimension() {
    return Shown(jv::AddLinearDimensionElement(form.drawing, 3, 1, 15, 20, 10, 12, 20, 12, 1, 0, 1, 1, 0, 0, 0,
                                                   {"10", "", ""}));
  }
  void TypeText(const std::string& text) {
    // The name must be in place before the event is sent, since the event itself carries no text.
    form.input.TypedText = text;
    Event(jv::kEventTyped);
  }
  // A browsed path travels in the same field as a typed name; the event kind alone tells the
  // command which of the two it got.
  void Browse(const std::string& path) {
    form.input.TypedText = path;
    Event(jv::kEventFileChosen);
  }
  // Asking for Done makes the test fail when there is no step left to undo. A failed ASSERT here
  // leaves this helper only, and the calling test runs on.
  void Undo() { ASSERT_EQ(jv::UndoEdit(form.drawing), jv::HistoryStep::Done); }
  std::string Name(int index) const { return jv::GetElementString(form.drawing, E(index).Text1); }

  TempFolder folder{"jv_symbols"};
};

// ---- 4080 ------------------------------------------------------------------

class SymbolSave : public SymbolCommands {
 protected:
  // The base point (10, 10) and a window from (5, 5) to (30, 30) over a
  // line, a circle, an arc, a note, an auxiliary line and a dimension.
  SymbolSave() {
    Shown(Line(10, 10, 20, 10));
    Shown(Circle(15, 15, 2));
    Shown(Arc(15, 15, 3, 0, kPi / 2));
    Shown(jv::AddTextElement(form.drawing, {}, 12, 12, 12, 0, 3.5, "ABC", "", 0));
    // Line type 6 makes this the auxiliary line. It lies inside the window, as the dimension does,
    // so a save has something to leave out.
    Shown(jv::AddLineElement(form.drawing, 1, 6, 1, 6, 6, 25, 25));
    Dimension();
    // Cleared after the set-up so that a later check of Modified speaks of the save alone.
    form.drawing.Modified = false;
  }
  // The first point is the base, the next two are opposite corners of the window. The third point
  // opens the file dialog at once, so names must be queued in ui.fileNames before this is called.
  void SaveWindow() {
    Start(4080);
    Snap(10, 10);
    Snap(5, 5);
    Snap(30, 30);
  }
};

TEST_F(SymbolSave, WritesTheWindowRelativeToTheBasePoint) {
  const std::string path = folder.File("part.jvs");
  ui.fileNames.push_back(path);
  const auto before = form.drawing.Elements.size();
  SaveWindow();
  ASSERT_EQ(ui.fileRequests.size(), 1u);
  EXPECT_EQ(ui.fileRequests[0].folder, folder.Path().string());
  EXPECT_EQ(ui.fileRequests[0].filter, "save filter");
  EXPECT_EQ(ui.fileRequests[0].defaultSuffix, "jvs");

  // Eleven characters and a zero make a head of 12 bytes, so record i starts at 12 + 56 * i as
  // long as no text comes before it.
  std::vector<uint8_t> want = {'J', 'O', 'R', 'V', 'A', 'K', ' ', 'S', 'Y', 'M', '1', 0};
  auto add = [&](const std::vector<uint8_t>& r) { want.insert(want.end(), r.begin(), r.end()); };
  // Coordinates are stored less the base point: the line from (10, 10) to (20, 10) becomes (0, 0)
  // to (10, 0), and the centre (15, 15) of the circle and the arc becomes (5, 5).
  add(Record(1, 0, 0, {0, 0, 10, 0, 0}));
  add(Record(2, 0, 0, {5, 5, 2, 0, 2 * kPi}));
  add(Record(3, 0, 0, {5, 5, 3, 0, kPi / 2}));
  // The length 3 does not count the closing zero, yet the text after the record takes four bytes
  // with it. Byte 1 is the note's colour 12; its width byte stays 0.
  std::vector<uint8_t> note = Record(32, 3, 0, {2, 2, 0, 3.5, 0});
  note[1] = 12;
  add(note);
  add({'A', 'B', 'C', 0});
  // This covers the line, circle and arc, the three records ahead of the text.
  for (int i = 0; i < 3; ++i) want[12 + 56 * i + 1] = 1, want[12 + 56 * i + 3] = 1;  // colour and width
  EXPECT_EQ(FileBytes(path), want);

  const auto read = jv::ParseFigureFile(FileBytes(path), FigureFileKind::Symbol);
  ASSERT_EQ(read.figures.size(), 4u);
  EXPECT_EQ(read.figures[3].text1, "ABC");
  // Saving reads the drawing and leaves it as it was: not marked as modified, no undo entry and no
  // element more or less.
  EXPECT_FALSE(form.drawing.Modified);
  EXPECT_TRUE(form.drawing.UndoList.empty());
  EXPECT_EQ(form.drawing.Elements.size(), before);
  EXPECT_EQ(host.step, 1) << "restarted";
}

TEST_F(SymbolSave, RefusedWindowsAndNamesKeepTheStep) {
  Start(4080);
  Free(10, 10);
  EXPECT_EQ(ui.beeps, 1) << "a free point is no base point";
  Snap(10, 10);
  Snap(100, 100);
  Snap(110, 110);
  EXPECT_EQ(LastError(), "empty window");
  // Still at step 3, the command keeps its base point and the first corner (100, 100). The later
  // Snap(0, 0) therefore closes a window from (0, 0) to (100, 100), which holds the figures.
  EXPECT_EQ(host.step, 3);

  // A path of 128 characters is refused inside the dialog, which stays
  // open for the next name: an existing file whose overwrite is cancelled.
  const std::string stem = folder.File("");
  folder.Write("old.jvs", "old");
  // The padding brings the whole path, folder included, to exactly 128 characters, the shortest
  // length this test shows to be refused.
  ui.fileNames.push_back(stem + std::string(128 - stem.size(), 'a'));
  ui.fileNames.push_back(folder.File("old.jvs"));
  // The empty window has already put up a box, so the count is taken here and only what follows is
  // measured.
  const auto boxes = ui.messages.size();
  Snap(0, 0);
  EXPECT_EQ(ui.notes, std::vector<std::string>{"long path"});
  EXPECT_EQ(ui.fileRequests.size(), 1u) << "one dialog";
  ASSERT_EQ(ui.messages.size(), boxes + 1) << "the overwrite question alone";
  ASSERT_FALSE(ui.messages.empty());
  EXPECT_EQ(ui.messages.back().caption, "overwrite");
  EXPECT_EQ(folder.Read("old.jvs"), "old");
  EXPECT_EQ(host.step, 3);
  // A folder that is not there cannot take the file; the system says why.
  ui.fileNames.push_back(folder.File("none/x.jvs"));
  // A cancelled dialog leaves the step as it was, so giving the corner once more opens a new one.
  Snap(0, 0);
  EXPECT_EQ(LastError(), std::string("cannot write\n") + std::strerror(ENOENT));
  EXPECT_EQ(host.step, 3);
}

TEST_F(SymbolSave, AuxiliaryLinesAndDimensionsAloneMakeAnEmptyWindow) {
  Start(4080);
  Snap(0, 0);
  // The auxiliary line runs along the diagonal from (6, 6) and so crosses the window from (5.5,
  // 5.5) to (9, 9), but it is not written to symbols and does not count as content.
  Snap(5.5, 5.5);
  Snap(9, 9);  // only the auxiliary line passes here
  EXPECT_EQ(LastError(), "empty window");
}

// ---- 4000 ------------------------------------------------------------------

TEST_F(SymbolCommands, PlaceChoosesTheFileByTypedOrBrowsedName) {
  // The suffix is in capitals on purpose: typing ABC further down must still find this file,
  // whatever the case of its letters.
  WriteSymbol("abc.JVS", {LineFigure(0, 0, 10, 0)});
  std::filesystem::create_directories(folder / "SUB");
  WriteSymbol("SUB/abc.jvs", {LineFigure(0, 0, 10, 0)});
  // This head differs from a good one in its eleventh byte, the last that is compared, so the file
  // opens but is refused by its head.
  folder.Write("bad.jvs", "JORVAK SYM2");
  Start(4000);
  ASSERT_TRUE(host.symbolDialog);
  EXPECT_EQ(host.symbolDialog->fileName, "");
  EXPECT_EQ(host.symbolDialog->folder, folder.Path().string());
  EXPECT_EQ(host.symbolDialog->filter, "symbol filter");
  EXPECT_EQ(host.symbolDialog->defaultSuffix, "jvs");
  EXPECT_EQ(form.input.InputFlags, 0xA0);

  struct Case {
    const char* typed;
    // The suffix is added to a typed name, so bad means bad.jvs. Names that climb out of the
    // folder or start at the root get the same answer as a missing file, and the command stays at
    // step 1 for another try.
    const char* error;
  } const refused[] = {{"bad", "magic"}, {"missing", "cannot open"}, {"../x", "cannot open"}, {"/etc/x", "cannot open"}};
  for (const Case& c : refused) {
    TypeText(c.typed);
    EXPECT_EQ(LastError(), c.error) << c.typed;
    EXPECT_EQ(host.step, 1) << c.typed;
  }
  // A folder beside the symbol folder whose name begins with its name.
  std::filesystem::create_directories(folder.Path().string() + "X");
  const int beeps = ui.beeps;
  Browse(folder.Path().string() + "X/abc.jvs");
  EXPECT_EQ(ui.beeps, beeps + 1);
  EXPECT_EQ(host.step, 1);
  // It lies beside the temporary folder and not in it, so the test removes it itself.
  std::filesystem::remove_all(folder.Path().string() + "X");

  TypeText("ABC");
  EXPECT_EQ(host.step, 3);
  // A typed name is kept as typed with the suffix added, not as the file on disk spells it.
  EXPECT_EQ(jv::RunValues().symbolName, "ABC.jvs");
  Start(4000);
  Browse(folder.File("SUB/abc.jvs"));
  EXPECT_EQ(host.step, 3);
  // A browsed path is cut down to the part below the symbol folder, put in capitals and given a
  // backslash between folder and file.
  EXPECT_EQ(jv::RunValues().symbolName, "SUB\\ABC.JVS");
}

TEST_F(SymbolCommands, PlaceComparesElevenBytesOfTheHead) {
  auto bytes = jv::FigureFileBytes(FigureFileKind::Symbol, std::vector<Figure>{LineFigure(0, 0, 1, 0)});
  // Byte 11 is the zero after the eleven characters of the head. It is not compared, so the file
  // is taken and the command goes on to ask for the angle.
  bytes[11] = 'X';
  WriteBytes(folder / "odd.jvs", bytes);
  Start(4000);
  TypeText("odd");
  EXPECT_EQ(host.step, 3);
}

TEST_F(SymbolCommands, PlaceTakesAnAngleThenPlacesAtEveryPoint) {
  WriteSymbol("S.jvs", {LineFigure(0, 0, 10, 0)});
  const int line = Line(0, 0, 10, 10);
  const int dim = Dimension();
  Start(4000);
  TypeText("S");
  Typed(360.5);
  EXPECT_EQ(LastError(), "angle");
  EXPECT_EQ(host.repeat, 0.0) << "the previous angle stays offered";
  // A full turn either way is still allowed. It is stored in radians as -2 * kPi and is not folded
  // to zero.
  Typed(-360);
  EXPECT_EQ(host.step, 4);
  EXPECT_NEAR(jv::RunValues().symbolAngle, -2 * kPi, 1e-12);
  EXPECT_FALSE(host.repeat);

  struct Side {
    // Picking a line takes its direction, and the side of the pick chooses between its two senses.
    // Both points here lie opposite the middle (5, 5) of the line, so nearness to an end cannot
    // decide: (2, 8) gives 45 degrees, (8, 2) gives 225.
    double x, y, angle;
  } const sides[] = {{2, 8, kPi / 4}, {8, 2, 5 * kPi / 4}};
  for (const Side& s : sides) {
    Start(4000);
    TypeText("S");
    Pick(line, s.x, s.y);
    EXPECT_NEAR(jv::RunValues().symbolAngle, s.angle, 1e-12);
  }
  // The last round of the loop left the command at step 4 with the angle 5 * kPi / 4, so the
  // points below place symbols without a new start.
  const auto count = form.drawing.Elements.size();
  const int beeps = ui.beeps;
  Snap(50, 50);
  Free(60, 70);
  Pick(dim, 15, 20);
  EXPECT_EQ(ui.beeps, beeps + 1) << "a dimension gives no place";
  ASSERT_EQ(form.drawing.Elements.size(), count + 2);
  const auto& second = form.drawing.Elements.back();
  EXPECT_EQ(second.Type, jv::kSymbol);
  EXPECT_EQ(second.R(0), 60);
  EXPECT_EQ(second.R(1), 70);
  EXPECT_NEAR(second.R(2), 5 * kPi / 4, 1e-12);
  EXPECT_EQ(second.R(3), 1);
  EXPECT_EQ(host.step, 4);
  Undo();
  EXPECT_TRUE(form.drawing.Elements.back().Deleted);
  // The index count is the first of the two symbols. One undo marks the second as deleted and must
  // leave this one alone.
  EXPECT_FALSE(form.drawing.Elements[count].Deleted) << "each placement is its own undo";
}

// ---- 4010-4040 ---------------------------------------------------------------

TEST_F(SymbolCommands, MoveTakesASnappedPointOnly) {
  const int s = Symbol(0, 0, 0, 1, "S.jvs");
  const int dim = Dimension();
  Start(4010);
  Pick(s, 0, 0);
  EXPECT_EQ(host.step, 2);
  TypedXY(5, 5);
  Pick(dim, 15, 20);
  // One beep for the typed coordinates and one for the dimension; neither moves the symbol or ends
  // the step.
  EXPECT_EQ(ui.beeps, 2);
  Snap(40, 30);
  EXPECT_EQ(E(s).R(0), 40);
  EXPECT_EQ(E(s).R(1), 30);
  Undo();
  EXPECT_EQ(E(s).R(0), 0);
  EXPECT_EQ(E(s).R(1), 0);
}

TEST_F(SymbolCommands, ScaleTakesItsMagnitudeWithinLimits) {
  const int s = Symbol(0, 0, 0, 1, "S.jvs");
  struct Case {
    double typed, scale;
    // The limits 0.01 and 100 are themselves allowed. A negative scale loses its sign, so -2 gives
    // 2.
    bool refused;
  } const cases[] = {{0.005, 1, true}, {150, 1, true}, {0.01, 0.01, false}, {100, 100, false}, {-2, 2, false}};
  for (const Case& c : cases) {
    // An accepted scale shows no box, so an earlier refusal must be cleared or LastError() would
    // still return it.
    ui.messages.clear();
    Start(4020);
    Typed(c.typed);
    EXPECT_EQ(LastError(), c.refused ? "scale" : "") << c.typed;
    if (c.refused) continue;
    Pick(s, 0, 0);
    // The scale is set and not multiplied: the symbol has 0.01 from the case before when 100 is
    // typed, and must end at 100, not at 1.
    EXPECT_EQ(E(s).R(3), c.scale) << c.typed;
  }
}

TEST_F(SymbolCommands, RotateAndMirrorSetTheAngle) {
  const int a = Symbol(0, 0, 0, 1, "S.jvs");
  // This symbol starts at an angle of 1, so ending at kPi / 6 shows that the typed angle replaces
  // the old one and is not added to it.
  const int b = Symbol(9, 9, 1, 1, "S.jvs");
  Start(4030);
  Typed(360.5);
  EXPECT_EQ(LastError(), "rotation");
  Typed(30);
  Pick(a, 0, 0);
  Pick(b, 9, 9);
  EXPECT_NEAR(E(a).R(2), kPi / 6, 1e-12);
  EXPECT_NEAR(E(b).R(2), kPi / 6, 1e-12);

  struct Case {
    double from, to;
  } const mirrors[] = {{3 * kPi / 2, kPi / 2}, {kPi, 0}};
  Start(4040);
  for (const Case& c : mirrors) {
    // Writing the angle straight into the element gives each round its own start while the command
    // keeps running.
    form.drawing.Elements[a].SetR(2, c.from);
    Pick(a, 0, 0);
    EXPECT_NEAR(E(a).R(2), c.to, 1e-12) << c.from;
  }
}

// ---- 4050, 4060 --------------------------------------------------------------

TEST_F(SymbolCommands, QuotePlacesTheChosenSymbolAtEveryShownUse) {
  WriteSymbol("NEW.jvs", {LineFigure(0, 0, 1, 0)});
  const int picked = Symbol(1, 2, 0.5, 3, "abc.jvs");
  Symbol(3, 4, 0, 1, "ABC.JVS");
  const int hidden = Symbol(5, 6, 0, 1, "abc.jvs");
  // A use on a page that is not shown must be passed over, so of the three uses of abc.jvs only
  // two get a new symbol.
  form.drawing.Elements[hidden].Page = 1;
  form.drawing.Pages[1].Shown = 0;
  Symbol(7, 8, 0, 1, "other.jvs");
  const auto n = form.drawing.Elements.size();
  Start(4050);
  Pick(picked, 1, 2);
  EXPECT_EQ(form.input.InputFlags, 0xA0);
  TypeText("missing");
  EXPECT_EQ(LastError(), "quote missing");
  TypeText("new");
  ASSERT_EQ(form.drawing.Elements.size(), n + 2);
  EXPECT_EQ(E(n).R(0), 1);
  // The new symbol takes the place of the old use but not its angle 0.5 or scale 3; it starts at 0
  // and 1.
  EXPECT_EQ(E(n).R(2), 0);
  EXPECT_EQ(E(n).R(3), 1);
  EXPECT_EQ(E(n + 1).R(0), 3);
  EXPECT_EQ(Name(n), "new.jvs");
  EXPECT_EQ(form.drawing.UndoList.size(), 2u);

  Start(4050);
  Pick(static_cast<int>(n), 1, 2);
  // The uses are taken away after the pick, one off the screen and one deleted, so the command
  // finds none when the name arrives.
  form.drawing.Elements[n].OnScreen = 0;
  form.drawing.Elements[n + 1].Deleted = 1;
  TypeText("new");
  EXPECT_EQ(LastError(), "quote none");
}

TEST_F(SymbolCommands, ReplaceRenamesTheUsesOfTheCurrentLayerAsOneStep) {
  WriteSymbol("NEW.jvs", {LineFigure(0, 0, 1, 0)});
  const int a = Symbol(1, 2, 0, 1, "abc.jvs");
  const int b = Symbol(3, 4, 0, 1, "ABC.JVS");
  const int other = Symbol(5, 6, 0, 1, "abc.jvs");
  // Moved to another layer than the other two, this use must keep its name although the name
  // matches.
  form.drawing.Elements[other].Layer = 1;
  Start(4060);
  Pick(a, 1, 2);
  TypeText("gone");
  EXPECT_EQ(LastError(), "replace missing");
  TypeText("NEW");
  EXPECT_EQ(Name(a), "NEW.jvs");
  EXPECT_EQ(Name(b), "NEW.jvs");
  EXPECT_EQ(Name(other), "abc.jvs");
  // One undo brings back both names, each in its own spelling.
  Undo();
  EXPECT_EQ(Name(a), "abc.jvs");
  EXPECT_EQ(Name(b), "ABC.JVS");

  Start(4060);
  Pick(a, 1, 2);
  // Deleting both after the pick leaves only the use on the other layer, which does not count.
  form.drawing.Elements[a].Deleted = 1;
  form.drawing.Elements[b].Deleted = 1;
  TypeText("NEW");
  EXPECT_EQ(LastError(), "replace none");
}

// ---- 4070 ------------------------------------------------------------------

TEST_F(SymbolCommands, ExplodePlacesEveryRecordAndUndoesStepByStep) {
  Figure circle;
  circle.type = jv::kFigureCircle;
  circle.reals = {0, 0, 1, 0, 2 * kPi};
  WriteSymbol("S.jvs", {LineFigure(0, 0, 10, 0, 5), circle, TextFigure(1, 0, 3.5, "T"), LineFigure(0, 0, 0, 4)});
  // The name differs from the file S.jvs in case only and must still find it.
  const int s = Symbol(100, 100, kPi / 2, 2, "s.JVS");
  const auto n = form.drawing.Elements.size();
  Start(4070);
  Pick(s, 100, 100);
  EXPECT_TRUE(E(s).Deleted);
  ASSERT_EQ(form.drawing.Elements.size(), n + 4);
  // The end (10, 0) is scaled by 2 to (20, 0), turned a quarter to (0, 20) and moved to (100,
  // 120). In the same way the radius 1 becomes 2 and the text size 3.5 becomes 7.
  EXPECT_LINE(E(n), 100, 100, 100, 120);
  EXPECT_EQ(E(n).Color, 5);
  EXPECT_EQ(E(n + 1).R(2), 2);
  EXPECT_EQ(E(n + 2).Type, jv::kNote);
  EXPECT_EQ(E(n + 2).R(3), 7);
  EXPECT_NEAR(E(n + 2).R(2), kPi / 2, 1e-12);
  // Three steps: the symbol; the line, circle and text; the last line.
  std::set<int32_t> groups;
  for (const auto& u : form.drawing.UndoList) groups.insert(u.Group);
  EXPECT_EQ(groups.size(), 3u);
  for (int i = 0; i < 3; ++i) Undo();
  EXPECT_FALSE(E(s).Deleted);
  // Undoing an addition marks the element as deleted and keeps it in the list, so the list does
  // not shrink.
  for (std::size_t i = n; i < form.drawing.Elements.size(); ++i) EXPECT_TRUE(E(static_cast<int>(i)).Deleted);
}

TEST_F(SymbolCommands, ExplodeRefusesMissingAndForeignFilesAndTakesAnEmptyOne) {
  folder.Write("bad.jvs", "JORVAK SYMX....");
  WriteSymbol("empty.jvs", {});
  const int missing = Symbol(0, 0, 0, 1, "gone.jvs");
  const int bad = Symbol(0, 0, 0, 1, "bad.jvs");
  const int empty = Symbol(0, 0, 0, 1, "empty.jvs");
  const auto n = form.drawing.Elements.size();
  Start(4070);
  // A refused pick leaves the command running, so the next symbol is picked without a new start.
  // All three share one place and are told apart by the index passed to Pick.
  Pick(missing, 0, 0);
  EXPECT_EQ(LastError(), "explode missing");
  Pick(bad, 0, 0);
  EXPECT_EQ(LastError(), "explode magic");
  EXPECT_FALSE(E(missing).Deleted);
  EXPECT_FALSE(E(bad).Deleted);
  Pick(empty, 0, 0);
  // A file with a head and no records is a good one: the symbol goes and nothing takes its place.
  EXPECT_TRUE(E(empty).Deleted);
  EXPECT_EQ(form.drawing.Elements.size(), n);
  EXPECT_EQ(form.drawing.UndoList.size(), 1u) << "no empty undo group";
}

TEST_F(SymbolCommands, DamagedFilesExplodeAsFarAsTheyGoAndSaySo) {
  const auto whole = jv::FigureFileBytes(FigureFileKind::Symbol, std::vector<Figure>{LineFigure(0, 0, 5, 0)});
  std::vector<uint8_t> cut = whole;
  // The file of 12 + 56 = 68 bytes shrinks to 58, which leaves 46 bytes of its only record, too
  // few to make a figure.
  cut.resize(cut.size() - 10);
  std::vector<uint8_t> longText = whole;
  // The record promises 300 bytes of text and only 20 follow. The text is still made from what is
  // there, so with the line before it two elements appear, and the box is shown.
  auto text = Record(32, 300, 0, {0, 0, 0, 3, 0});
  longText.insert(longText.end(), text.begin(), text.end());
  longText.insert(longText.end(), 20, 'x');
  std::vector<uint8_t> negative = whole;
  // A negative length ends the reading without a box, and the line before it is kept.
  text = Record(32, -5, 0, {0, 0, 0, 3, 0});
  negative.insert(negative.end(), text.begin(), text.end());
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    std::size_t made;
    bool said;
  } const cases[] = {{"cut.jvs", cut, 0, true}, {"long.jvs", longText, 2, true}, {"neg.jvs", negative, 1, false},
                     {"whole.jvs", whole, 1, false}};
  for (const Case& c : cases) {
    WriteBytes(folder / c.name, c.bytes);
    const int s = Symbol(0, 0, 0, 1, c.name);
    const auto n = form.drawing.Elements.size();
    const auto boxes = ui.messages.size();
    Start(4070);
    Pick(s, 0, 0);
    // The symbol is deleted even when its file gave no figure at all, as with cut.jvs.
    EXPECT_TRUE(E(s).Deleted) << c.name;
    EXPECT_EQ(form.drawing.Elements.size() - n, c.made) << c.name;
    EXPECT_EQ(ui.messages.size() - boxes, c.said ? 1u : 0u) << c.name;
    if (c.said) {
      EXPECT_EQ(LastError(), "cut short") << c.name;
    }
  }
}

// A symbol file cut short is placed as far as it goes, after one box.
TEST_F(SymbolCommands, PlacingACutFileSaysSoOnce) {
  auto bytes = jv::FigureFileBytes(FigureFileKind::Symbol,
                                       std::vector<Figure>{LineFigure(0, 0, 5, 0), LineFigure(0, 0, 0, 5)});
  // Two records and the head make 124 bytes, and 114 remain: the first line is whole and the
  // second is cut.
  bytes.resize(bytes.size() - 10);
  WriteBytes(folder / "cut.jvs", bytes);
  Start(4000);
  TypeText("cut");
  EXPECT_EQ(LastError(), "cut short");
  // The box comes when the name is chosen, and the command still goes on to the angle.
  EXPECT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(host.step, 3);
  Typed(0);
  Snap(50, 50);
  EXPECT_EQ(form.drawing.Elements.back().Type, jv::kSymbol);
  EXPECT_EQ(ui.messages.size(), 1u) << "the placement itself says nothing more";
}

// ---- records ---------------------------------------------------------------

TEST(SymbolRecords, PlacementTurnsScalesFoldsAndColours) {
  // Turning the arc puts its ends at 3 * kPi / 2 + 1 and 2 * kPi + 1. Both are brought down by one
  // turn together, to 1 - kPi / 2 and 1, so the arc keeps its length of a quarter turn.
  const jv::SymbolPlacement turned{0, 0, 3 * kPi / 2 + 1, 1};
  const Figure arc = jv::PlacedFigure(ArcFigure(0, 0, 1, 0, kPi / 2), turned, 1, 0);
  EXPECT_NEAR(arc.reals[3], 1 - kPi / 2, 1e-12);
  EXPECT_NEAR(arc.reals[4], 1, 1e-12);
  const Figure back = jv::PlacedFigure(ArcFigure(0, 0, 1, -2 * kPi, -kPi), {0, 0, -0.5, 1}, 1, 0);
  EXPECT_NEAR(back.reals[3], -0.5, 1e-12) << "folded up by a turn";
  EXPECT_NEAR(back.reals[4], kPi - 0.5, 1e-12);
  // The third argument 2 cancels the placement scale 2, so the size stays 3.5.
  const Figure text = jv::PlacedFigure(TextFigure(0, 0, 3.5, "T"), {0, 0, 0, 2}, 2, 0);
  EXPECT_EQ(text.reals[3], 3.5);
  // A last argument other than zero overrides the figure's own colour, here 3 giving colour 2.
  // Zero keeps the figure's 9.
  EXPECT_EQ(jv::PlacedFigure(LineFigure(0, 0, 1, 0, 9), {}, 1, 3).colour, 2);
  EXPECT_EQ(jv::PlacedFigure(LineFigure(0, 0, 1, 0, 9), {}, 1, 0).colour, 9);
}

TEST(SymbolRecords, LongTextsAreCutAtAWholeCharacter) {
  EXPECT_EQ(jv::CutFigureText(std::string(300, 'a')).size(), 255u);
  // 254 single bytes and then a double-byte character: the pair does not fit.
  const std::string mixed = std::string(254, 'a') + "\x82\xa0" + "b";
  EXPECT_EQ(jv::CutFigureText(mixed), std::string(254, 'a'));
  EXPECT_EQ(jv::CutFigureText("short"), "short");
}

}  // namespace
