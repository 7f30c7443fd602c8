// Cut, copy and paste through the work file, driven through the main
// window's buttons and the dispatcher, the work file lying in the test's
// program folder.
#include <QImage>
#include <QToolButton>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/files/byte_io.h"
#include "core/files/work_file.h"
#include "core/interaction/rubber_band.h"
#include "core/model/element_constructors.h"
#include "core/model/element_store.h"
#include "core/model/undo_history.h"
#include "edit_window_fixture.h"

namespace {

// Checks what the clipboard buttons write to the work file, what a paste makes of it, and how each
// command ends. Copy and cut store coordinates relative to the clicked point, and paste adds its
// own clicked point to them. The button has to be clicked before the point is given, and the line
// command started in the set-up is what should come back afterwards. Tests either let copy produce
// the file or write its bytes directly, which is how damaged and oversized entries reach the
// reader. Results are read from the drawing, its undo groups, the recorded message boxes and, for
// the preview, the window's pixels.
constexpr int kLineCommand = 2000;

class ClipboardTest : public EditWindowTest {
 protected:
  void SetUp() override {
    EditWindowTest::SetUp();
    StartWindows({0xA30, 0xA40, 0xA50, 0xA51, 0xA60, 0xA61, 0xA62});
    // A command must be running before the clipboard is used, as the tests check that it is
    // resumed at its first step.
    Click("Line00Button");
  }
  void Click(const char* name) { main_->CommandButton(QString::fromLatin1(name))->click(); }
  // Acts as a snapped point with no element under it, hence the picked element of -1.
  void Point(double x, double y) {
    DrawForm->input.CurrentPoint = {x, y};
    DrawForm->input.PickedElement = -1;
    DrawForm->ExecuteCommand(jv::kEventSnappedPoint);
  }
  // Sets the flag directly instead of going through a selection command, and returns the index so
  // that calls can be nested.
  int Trapped(int i) {
    E(i).Trapped = 1;
    return i;
  }
  int Line(double x1, double y1, double x2, double y2) {
    return jv::AddLineElement(d(), 5, 2, 3, x1, y1, x2, y2);
  }
  void Copy(double x, double y) {
    Click("ClipCopyButton");
    Point(x, y);
  }
  void Cut(double x, double y) {
    Click("ClipCutButton");
    Point(x, y);
  }
  void Paste(double x, double y) {
    Click("ClipPasteButton");
    Point(x, y);
  }
  std::filesystem::path WorkFile() const { return folder_ / "WORP.DAT"; }
  std::string WorkBytes() { return ReadFile("WORP.DAT"); }
  void WriteWork(const std::vector<uint8_t>& bytes) { WriteFile("WORP.DAT", std::string(bytes.begin(), bytes.end())); }
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (const auto& m : ui_.messages) out.push_back(m.text);
    return out;
  }
  // The command is the line command again at its first step.
  void ExpectResumed() {
    EXPECT_EQ(main_->CommandNo, kLineCommand);
    EXPECT_EQ(main_->CommandStep, 1);
    EXPECT_FALSE(main_->CommandButton("ClipCopyButton")->isChecked());
    EXPECT_FALSE(main_->CommandButton("ClipCutButton")->isChecked());
    EXPECT_FALSE(main_->CommandButton("ClipPasteButton")->isChecked());
  }
  // Deleted elements stay in the list with a flag, so the list's size alone does not tell how many
  // are left.
  int Live() const {
    int n = 0;
    for (const auto& e : DrawForm->drawing.Elements) n += e.Deleted ? 0 : 1;
    return n;
  }
};

// Copies the bytes out instead of casting the pointer, so the offset needs no particular
// alignment.
template <class T>
T At(const std::string& bytes, size_t offset) {
  T v;
  std::memcpy(&v, bytes.data() + offset, sizeof v);
  return v;
}

TEST_F(ClipboardTest, CopiedLineIsWrittenRelativeAndPastedAtThePoint) {
  Trapped(Line(10, 10, 20, 10));
  Copy(10, 10);
  ExpectResumed();
  EXPECT_EQ(E(0).Trapped, 1) << "copy leaves the trapped flags";
  const std::string b = WorkBytes();
  // A head of 24 bytes and four doubles for the end points: 24 + 32 = 56.
  ASSERT_EQ(b.size(), 56u);
  EXPECT_EQ(At<int16_t>(b, 0), 1);
  EXPECT_EQ(At<int16_t>(b, 2), 0);
  EXPECT_EQ(At<int16_t>(b, 4), 0);
  EXPECT_EQ(At<int16_t>(b, 6), 0);
  EXPECT_EQ(At<int16_t>(b, 8), 2);
  EXPECT_EQ(At<int16_t>(b, 10), 3);
  for (size_t o : {12, 14, 16, 18}) EXPECT_EQ(At<int16_t>(b, o), 0) << o;
  EXPECT_EQ(At<uint32_t>(b, 20), 5u);
  // The line was copied at its own start (10, 10), so it is stored as (0, 0) to (10, 0).
  EXPECT_EQ(At<double>(b, 24), 0);
  EXPECT_EQ(At<double>(b, 32), 0);
  EXPECT_EQ(At<double>(b, 40), 10);
  EXPECT_EQ(At<double>(b, 48), 0);

  // The line was copied from another layer, so a pasted element on layer 1 proves that the layer
  // comes from the drawing's current one.
  d().CurrentLayer = 1;
  const int groups = d().UndoGroup;
  Paste(100, 50);
  ExpectResumed();
  ASSERT_EQ(d().Elements.size(), 2u);
  const jv::tgDrawBase& e = E(1);
  EXPECT_EQ(e.Type, jv::kLine);
  // The stored (0, 0) to (10, 0) plus the clicked (100, 50) gives (100, 50) to (110, 50).
  EXPECT_EQ(e.R(0), 100);
  EXPECT_EQ(e.R(1), 50);
  EXPECT_EQ(e.R(2), 110);
  EXPECT_EQ(e.R(3), 50);
  EXPECT_EQ(e.Layer, 1);
  EXPECT_EQ(e.Page, d().CurrentPage);
  EXPECT_EQ(e.Trapped, 0);
  EXPECT_EQ(e.OnScreen, 1);
  EXPECT_EQ(e.Color, 5);
  EXPECT_EQ(e.LineType, 2);
  EXPECT_EQ(e.LineWidth, 3);
  EXPECT_EQ(d().UndoGroup, groups + 1);
  jv::UndoEdit(d());
  EXPECT_EQ(E(1).Deleted, 1);
}

TEST_F(ClipboardTest, NoteCurveHatchingAndDimensionTravelWhole) {
  const int note = jv::AddTextElement(d(), {}, 4, 30, 40, 0, 5, "ABC", "", 1);
  const std::vector<jv::tgPoint> points = {{10, 10}, {20, 15}, {30, 10}, {40, 15}, {50, 10}};
  const int curve = jv::AddCurveElement(d(), 1, 0, 1, points, false);
  const std::vector<jv::tgP2> segs = {{10, 10, 20, 10}, {10, 12, 20, 12}, {10, 14, 20, 14}};
  const int hatch = jv::AddHatchElement(d(), 1, 0, 1, segs);
  const int dim = jv::AddLinearDimensionElement(d(), 2, 1, 15, 30, 10, 10, 40, 10, 1.25, 1, 2, 3, 1, 0, 1,
                                                    {"30", "", ""});
  // Sizes are the 24-byte head plus the payload. The note adds 4 for "ABC" with its closing zero
  // and 40 of geometry, the curve 12 + 5 x 16, the hatching 8 + 3 x 32, and the dimension 64 plus
  // 3 for "30" with its zero. Empty texts add nothing.
  struct Case {
    int element;
    size_t bytes;
  } cases[] = {{note, 68}, {curve, 116}, {hatch, 128}, {dim, 24 + 64 + 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.element);
    // Copy leaves its source trapped, so without this each case would also copy the elements of
    // the cases before it.
    for (auto& e : d().Elements) e.Trapped = 0;
    Trapped(c.element);
    Copy(10, 10);
    const std::string b = WorkBytes();
    EXPECT_EQ(b.size(), c.bytes);
    const size_t before = d().Elements.size();
    Paste(100, 50);
    ASSERT_EQ(d().Elements.size(), before + 1);
    // These references are taken only after the paste, because adding an element can reallocate
    // the list and leave earlier ones dangling.
    const jv::tgDrawBase& from = E(c.element);
    const jv::tgDrawBase& to = d().Elements.back();
    EXPECT_EQ(to.Type, from.Type);
    if (to.Type == jv::kNote) {
      // The head holds the text lengths as 16-bit numbers from byte 12: 3 for "ABC", then zeros.
      EXPECT_EQ(b.substr(12, 6), std::string("\3\0\0\0\0\0", 6));
      EXPECT_EQ(b.substr(24, 4), std::string("ABC\0", 4));
      EXPECT_EQ(jv::GetElementString(d(), to.Text1), "ABC");
      EXPECT_EQ(to.Text2, -1);
      // Copying at (10, 10) and pasting at (100, 50) shifts everything by (90, 40), so the note at
      // (30, 40) arrives at (120, 80).
      EXPECT_EQ(to.R(0), 120);
      EXPECT_EQ(to.R(1), 80);
      EXPECT_EQ(to.R(3), 5);
      EXPECT_EQ(to.Byte(32), 1) << "the slant byte";
    } else if (to.Type == jv::kCurve) {
      EXPECT_NE(to.Int(jv::kCurveBlockOffset), from.Int(jv::kCurveBlockOffset)) << "a block of its own";
      const auto& p = d().CurvePoints[to.Int(jv::kCurveBlockOffset)].P;
      ASSERT_EQ(to.Int(jv::kCurveCountOffset), 5);
      for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(p[k].x, points[k].x + 90);
        EXPECT_EQ(p[k].y, points[k].y + 40);
      }
    } else if (to.Type == jv::kHatch) {
      // The hatching also gets its own list; if the two shared one, a change to either would show
      // in both.
      EXPECT_NE(to.Int(jv::kHatchListOffset), from.Int(jv::kHatchListOffset));
      const auto& s = d().Hatches[to.Int(jv::kHatchListOffset)];
      ASSERT_EQ(s.size(), 3u);
      for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(s[k].x1, segs[k].x1 + 90);
        EXPECT_EQ(s[k].y2, segs[k].y2 + 40);
      }
    } else {
      // Reals 1-6 move; the extension-line angle and the flag bytes stay.
      jv::tgDrawBase expected = from;
      // Even reals are x values and move by 90, odd ones are y values and move by 40.
      for (int k = 0; k < 6; ++k) expected.SetR(k, from.R(k) + (k % 2 ? 40 : 90));
      EXPECT_EQ(to.Geometry, expected.Geometry);
      EXPECT_EQ(jv::GetElementString(d(), to.Text1), "30");
    }
  }
}

TEST_F(ClipboardTest, NothingTrappedOnTheLayerAsksFirst) {
  const int a = Line(0, 0, 10, 0);
  const int b = Line(0, 5, 10, 5);
  // This one is trapped but lies on layer 1, so it must not count as a selection for the current
  // layer.
  E(Trapped(Line(0, 9, 10, 9))).Layer = 1;
  // Known contents make it visible if the refused cut writes to the file anyway.
  WriteFile("WORP.DAT", "earlier");
  ui_.answers = {jv::MessageResult::No};
  Cut(0, 0);
  ASSERT_EQ(Texts(), std::vector<std::string>{"T0A50"});
  EXPECT_EQ(ui_.messages[0].icon, jv::MessageIcon::Question);
  EXPECT_EQ(WorkBytes(), "earlier");
  EXPECT_EQ(Live(), 3);
  EXPECT_EQ(d().UndoGroup, 0);
  ExpectResumed();

  ui_.answers = {jv::MessageResult::Yes};
  Cut(0, 0);
  // Yes takes everything on the current layer, trapped or not: two lines of 56 bytes each.
  EXPECT_EQ(WorkBytes().size(), 2 * 56u);
  EXPECT_EQ(E(a).Deleted, 1);
  EXPECT_EQ(E(b).Deleted, 1);
  EXPECT_EQ(Live(), 1) << "the other layer's element stays";
  ExpectResumed();
}

TEST_F(ClipboardTest, CutIsOneUndoThatBringsTheElementsBackTrapped) {
  for (int i = 0; i < 3; ++i) Trapped(Line(0, i, 10, i));
  const int loose = Line(0, 9, 10, 9);
  Cut(0, 0);
  EXPECT_EQ(WorkBytes().size(), 3 * 56u);
  EXPECT_EQ(Live(), 1);
  EXPECT_EQ(E(loose).Deleted, 0);
  // The three deletions share one undo group, so the single undo below restores them all, with
  // their trapped flags.
  EXPECT_EQ(d().UndoGroup, 1);
  jv::UndoEdit(d());
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(E(i).Deleted, 0);
    EXPECT_EQ(E(i).Trapped, 1);
  }
}

TEST_F(ClipboardTest, UnwritableWorkFileDeletesNothing) {
  Trapped(Line(0, 0, 10, 0));
  // Opening a folder for writing fails with EISDIR, and the system's text for it becomes the
  // second line of the box.
  std::filesystem::create_directory(WorkFile());  // a folder where the file should go
  Cut(0, 0);
  EXPECT_EQ(Texts(), std::vector<std::string>{"T0A51\n" + std::string(std::strerror(EISDIR))});
  // The file has to be written before anything is deleted, otherwise a failed write would lose the
  // elements.
  EXPECT_EQ(E(0).Deleted, 0);
  EXPECT_EQ(d().UndoGroup, 0);
  ExpectResumed();
}

TEST_F(ClipboardTest, PastesAreIndependentAndAnEmptyFileAddsNothing) {
  Trapped(Line(0, 0, 10, 0));
  Trapped(Line(0, 0, 0, 10));
  Copy(0, 0);
  Paste(100, 100);
  Paste(200, 100);
  // Two originals and two elements from each of the two pastes make 6; undoing the second paste
  // leaves 4 live.
  EXPECT_EQ(d().Elements.size(), 6u);
  EXPECT_EQ(d().UndoGroup, 2);
  jv::UndoEdit(d());
  EXPECT_EQ(Live(), 4) << "the second paste goes, the first stays";
  EXPECT_EQ(E(2).Deleted, 0);

  WriteFile("WORP.DAT", "");
  const size_t count = d().Elements.size();
  Paste(5, 5);
  EXPECT_EQ(d().Elements.size(), count);
  // The undo brought the count down to 1, and a paste that adds nothing must not open an empty
  // group.
  EXPECT_EQ(d().UndoGroup, 1);
  ExpectResumed();
}

TEST_F(ClipboardTest, MissingWorkFileWaitsWithoutPreview) {
  Click("ClipPasteButton");
  EXPECT_EQ(DrawForm->rubberBand.WorkFile, WorkFile());
  // The preview is switched on by the button even though the file is missing; the point is what
  // brings up the message and turns the preview off.
  EXPECT_EQ(DrawForm->input.PreviewKind, jv::kPreviewPaste);
  Point(5, 5);
  EXPECT_EQ(Texts(), std::vector<std::string>{"T0A61"});
  // Unlike the other endings, this one does not go back to the line command.
  EXPECT_EQ(main_->CommandNo, -4);
  EXPECT_EQ(main_->CommandStep, 1);
  EXPECT_EQ(DrawForm->input.PreviewKind, 0);
  EXPECT_TRUE(d().Elements.empty());
}

TEST_F(ClipboardTest, SecondClickAndEscapeEndThePasteWithoutAdding) {
  Trapped(Line(0, 0, 10, 0));
  Copy(0, 0);
  // The second pass also shows that a paste ended by its own button can be started again.
  for (bool escape : {false, true}) {
    SCOPED_TRACE(escape);
    Click("ClipPasteButton");
    EXPECT_EQ(DrawForm->input.PreviewKind, jv::kPreviewPaste);
    if (escape)
      DrawForm->FormKeyDown(Qt::Key_Escape, Qt::NoModifier);
    else
      Click("ClipPasteButton");
    EXPECT_EQ(d().Elements.size(), 1u);
    ExpectResumed();
  }
}

TEST_F(ClipboardTest, PreviewDrawsTheWorkFileAtTheCursor) {
  Trapped(Line(0, 0, 40, 0));
  Copy(0, 0);
  const jv::DPoint centre = DrawForm->view.ScreenToWorld(DrawForm->view.ViewCentre.x, DrawForm->view.ViewCentre.y);
  // With the cursor in the middle of the view, the start of the previewed line is certain to fall
  // inside the window.
  DrawForm->input.CurrentPoint = {centre.x, centre.y};
  const QImage before = DrawForm->surface.Window.copy();
  // One unit to the right of the cursor lies on the copied line, which runs 40 units that way from
  // its start.
  const jv::DPoint on = DrawForm->view.WorldToScreenRounded(centre.x + 1, centre.y);
  ASSERT_TRUE(before.valid(int(on.x), int(on.y)));
  Click("ClipPasteButton");
  EXPECT_NE(DrawForm->surface.Window.pixel(int(on.x), int(on.y)), before.pixel(int(on.x), int(on.y)))
      << "the copied line starts at the cursor";
  DrawForm->FormKeyDown(Qt::Key_Escape, Qt::NoModifier);
  // Comparing the whole image shows that the preview leaves no stray pixels behind.
  EXPECT_EQ(DrawForm->surface.Window, before) << "and goes with the paste";
}

// Work files damaged in the ways a reader meets: the entries before the
// damage are added and nothing of the damaged one, and one box says so (the
// reader's own for an unknown type, else the damaged work file's).
struct Damage {
  const char* name;
  // A function rather than the bytes themselves, so that they are built when the test runs and not
  // while the table is initialised.
  std::vector<uint8_t> (*bytes)();
  size_t added;
  bool stopBox;
};

// Comes from the program's own writer, so it is a well-formed 56-byte entry to put before or after
// a damaged one.
std::vector<uint8_t> LineBytes() {
  jv::ElementRecord rec;
  rec.head.type = jv::kLine;
  rec.head.lineWidth = 1;
  const double g[4] = {0, 0, 10, 0};
  std::memcpy(rec.geometry.data(), g, sizeof g);
  return jv::WorkFileBytes(std::span(&rec, 1));
}

// A bare head with only the type and the first text's length set; callers append whatever payload,
// or lack of one, they need.
std::vector<uint8_t> Head(int16_t type, int16_t text1 = 0) {
  std::vector<uint8_t> h(24, 0);
  std::memcpy(h.data(), &type, 2);
  std::memcpy(h.data() + 12, &text1, 2);
  return h;
}

std::vector<uint8_t> operator+(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::vector<uint8_t> Bytes(size_t n) { return std::vector<uint8_t>(n, 0); }

// Curves have 12 bytes ahead of their points and hatchings 8 ahead of their segments, with the
// count at byte 4 in both. The count is written as given, whether or not that much data follows.
std::vector<uint8_t> Counted(int16_t type, int32_t count) {
  std::vector<uint8_t> payload(type == jv::kCurve ? 12 : 8, 0);
  std::memcpy(payload.data() + 4, &count, 4);
  return Head(type) + payload;
}

const Damage kDamages[] = {
    {"UnknownType", [] { return LineBytes() + Head(20) + Bytes(40); }, 1, true},
    {"PayloadCutShort", [] { return LineBytes() + LineBytes() + Head(1) + Bytes(20); }, 2, false},
    {"NegativeTextLength", [] { return LineBytes() + Head(1, -1) + Bytes(40); }, 1, false},
    {"HugeHatchCount", [] { return LineBytes() + Counted(jv::kHatch, 0x7FFFFFFF) + Bytes(64); }, 1, false},
    {"EndsInsideAHead", [] { return LineBytes() + Bytes(10); }, 1, false},
};

// The fixture already derives from the test base, so only the parameter interface is added;
// TestWithParam would bring in that base a second time.
class DamagedWorkFile : public ClipboardTest, public testing::WithParamInterface<Damage> {};

TEST_P(DamagedWorkFile, AddsTheEntriesBeforeTheDamageAndSaysSo) {
  WriteWork(GetParam().bytes());
  Paste(100, 0);
  EXPECT_EQ(d().Elements.size(), GetParam().added);
  for (const auto& e : d().Elements) EXPECT_EQ(e.Type, jv::kLine);
  // A damaged hatching must not leave an orphaned segment list in the drawing either.
  EXPECT_TRUE(d().Hatches.empty());
  // The elements read before the damage still form one group, so a single undo can remove them.
  EXPECT_EQ(d().UndoGroup, 1);
  const std::vector<std::string> stop = {"ClipBord Read Erroe..."}, damaged = {"T0A62"};
  EXPECT_EQ(Texts(), GetParam().stopBox ? stop : damaged);
  ExpectResumed();
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedWorkFile, testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClipboardTest, CurveOfMoreThanAHundredPointsKeepsItsFirstHundred) {
  std::vector<uint8_t> points;
  for (int k = 0; k < 150; ++k) {
    const double xy[2] = {double(k), 1};
    points.insert(points.end(), reinterpret_cast<const uint8_t*>(xy), reinterpret_cast<const uint8_t*>(xy) + 16);
  }
  // The line after the curve is the real check: the reader has to skip the 50 surplus points, 50 x
  // 16 = 800 bytes, or it would take them for the next head.
  WriteWork(Counted(jv::kCurve, 150) + points + LineBytes());
  Paste(0, 0);
  ASSERT_EQ(d().Elements.size(), 2u);
  EXPECT_EQ(E(0).Type, jv::kCurve);
  EXPECT_EQ(E(0).Int(jv::kCurveCountOffset), 100);
  // Point k was written with x = k and the paste is at the origin, so the last point kept, index
  // 99, has x = 99.
  EXPECT_EQ(d().CurvePoints[E(0).Int(jv::kCurveBlockOffset)].P[99].x, 99);
  EXPECT_EQ(E(1).Type, jv::kLine);
  EXPECT_EQ(E(1).R(2), 10);
}

}  // namespace
