// Candidate figures and the paste preview: both are XOR drawings that a
// second drawing removes.
#include "core/display/draw_fixture.h"
#include "core/geometry/geometry_helpers.h"
#include "core/interaction/candidate_figures.h"
#include "core/interaction/paste_preview.h"
#include "core/interaction/rubber_band.h"

#include <cstring>
#include <fstream>
#include <numbers>
#include <vector>

namespace {

// Each test gets a new fixture and so an empty list, drawn on the fixture's own image.
struct Candidates : DrawFixture {
  CandidateList list;
};

TEST_F(Candidates, NineAreCutToEight) {
  // Line i stands upright at x = -30 + 6 * i, so the eighth (i = 7) is at 12 mm and the ninth (i =
  // 8) at 18 mm.
  for (int i = 0; i < 9; ++i) list.AddCandidate(1, -30 + 6 * i, -10, -30 + 6 * i, 10, 0);
  EXPECT_EQ(list.Count, 8);
  EXPECT_DOUBLE_EQ(list.Items[7].R1, 12);
  list.DrawCandidates(dc);
  // the ninth line would stand at x = 18 mm: column 100 + 18 / 0.28
  const int ninth = 100 + int(18 / 0.28);
  // One pixel is 0.28 mm and x = 0 is column 100, so the lines fall at columns 142 and 164. Two
  // columns either side allow for rounding.
  const int eighth = 100 + int(12 / 0.28);
  EXPECT_NE(RowText(image, 60, eighth - 2, eighth + 2).find('#'), std::string::npos);
  EXPECT_EQ(RowText(image, 60, ninth - 2, ninth + 2), ".....");
}

TEST_F(Candidates, DrawnTwiceLeaveTheImageUnchanged) {
  // An ordinary line goes in first, so that the candidates cross existing ink: the second drawing
  // must bring back that ink as well as the blank ground.
  dc.SelectPen(3, 0, 1);
  dc.DrawLine(-20, 0, 20, 0);
  const QImage before = image;
  list.AddCandidate(1, -10, -10, 10, 10, 0);
  list.AddCandidate(2, 0, 0, 5, 0, 0);
  list.AddCandidate(3, 0, 0, 9, 0, std::numbers::pi);
  list.AddCandidate(7, 0, 0, 9, 0, 0);  // stored, never drawn
  list.DrawCandidates(dc);
  EXPECT_NE(image, before);
  // The pen must be back in copy mode, or whatever is drawn next would be inverted too.
  EXPECT_EQ(canvas.Pen.Mode, CanvasPenMode::Copy);
  list.DrawCandidates(dc);
  EXPECT_EQ(image, before);
  list.ClearCandidates(dc);
  EXPECT_EQ(list.Count, 0);
  list.DrawCandidates(dc);  // an empty list draws nothing
  // This also fails if clearing drew the figures again, as they were already removed before it.
  EXPECT_EQ(image, before);
}

// Work-file records written by hand: 24-byte head (type at 0, line type at 8,
// width at 10, text lengths at 12, 14, 16), texts with a zero byte, payload.
struct WorkFileWriter {
  std::vector<uint8_t> bytes;
  // The stored length leaves out the zero byte: "ABC" is written as 3 but takes 4 bytes, and with
  // a payload of 40 the record is 24 + 4 + 40 = 68 bytes. An empty text adds no byte at all. The
  // lengths at 14 and 16 stay zero.
  void Record(int16_t type, int16_t lineType, int16_t width, const std::string& text, std::vector<double> reals,
              std::size_t payload) {
    std::vector<uint8_t> head(24, 0);
    std::memcpy(&head[0], &type, 2);
    std::memcpy(&head[8], &lineType, 2);
    std::memcpy(&head[10], &width, 2);
    const int16_t len = int16_t(text.size());
    std::memcpy(&head[12], &len, 2);
    bytes.insert(bytes.end(), head.begin(), head.end());
    if (!text.empty()) {
      bytes.insert(bytes.end(), text.begin(), text.end());
      bytes.push_back(0);
    }
    std::vector<uint8_t> body(payload, 0);
    // Reals fill the payload from its start, 8 bytes each. Missing ones stay zero and those past
    // the payload are cut off.
    std::memcpy(body.data(), reals.data(), std::min(payload, reals.size() * 8));
    bytes.insert(bytes.end(), body.begin(), body.end());
  }
  std::filesystem::path Save(const char* name) const {
    const auto path = std::filesystem::path(testing::TempDir()) / name;
    // Binary mode keeps bytes equal to a newline as they are. The temporary stream closes at the
    // end of the statement, so the file is complete before its path is returned.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return path;
  }
};

struct Paste : DrawFixture {
  // The base class is built before this member, so dc exists when the band takes it.
  RubberBand band{dc};
};

TEST_F(Paste, DashedLineIsPreviewedDashedInTheXorColourAtTheCursor) {
  WorkFileWriter w;
  w.Record(1, 1, 1, "", {0, 0, 20, 0}, 32);  // a dashed line of 20 mm from the base point
  band.WorkFile = w.Save("WORP_dashed.DAT");
  const QImage clean = image;
  band.PreviewPaste(-14, 0, 9);  // the base point at (-14, 0): columns 50 .. 121
  const std::string row = RowText(image, 60, 50, 121);
  EXPECT_NE(row.find('#'), std::string::npos);
  EXPECT_NE(row.find('.'), std::string::npos) << "dashed: " << row;
  // The mask drops the alpha byte, so only the colour is compared.
  EXPECT_EQ(image.pixel(50, 60) & 0xFFFFFF, dc.ColorTable[kColorXor] & 0xFFFFFF);
  EXPECT_FALSE(IsInk(image, 50, 57, kScreen));
  // Both flags together take the figure from its old place and draw it at the new one.
  band.RedrawPreview({0, 5}, kPreviewRemove | kPreviewDraw);
  EXPECT_FALSE(IsInk(image, 50, 60, kScreen)) << "moved away completely";
  // The position is the one last drawn at, since XOR cancels a figure only on the pixels where it
  // stands.
  band.EndPreview({0, 5});
  EXPECT_EQ(image, clean);
  EXPECT_EQ(canvas.Pen.Mode, CanvasPenMode::Copy);
}

// Skipped records stand before kept ones, so a wrong step over a text or payload would misread the
// next head. The circle starts at byte 68, the dimension at 132 and the arc at 223.
TEST(PasteFigures, OnlyLinesCirclesAndArcsAreShown) {
  WorkFileWriter w;
  w.Record(32, 0, 0, "ABC", {1, 2, 0, 3.5}, 40);  // a note: passed over with its text
  w.Record(2, 0, 2, "", {5, 6, 7, 0, jv::kTwoPi}, 40);
  w.Record(16, 0, 1, "12", {}, 64);  // a dimension
  w.Record(3, 3, 1, "", {1, 1, 2, 0.5, 1.5}, 40);
  const std::vector<PasteFigure> f = PasteFigures(w.Save("WORP_mixed.DAT"));
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(f[0].Type, 2);
  EXPECT_EQ(f[0].LineWidth, 2);
  EXPECT_DOUBLE_EQ(f[0].Values[2], 7);
  EXPECT_EQ(f[1].Type, 3);
  EXPECT_EQ(f[1].LineType, 3);
  EXPECT_DOUBLE_EQ(f[1].Values[4], 1.5);
}

TEST(PasteFigures, EmptyMissingAndCutFilesAreQuiet) {
  WorkFileWriter empty;
  EXPECT_TRUE(PasteFigures(empty.Save("WORP_empty.DAT")).empty());
  EXPECT_TRUE(PasteFigures(std::filesystem::path(testing::TempDir()) / "no_such_WORP.DAT").empty());
  WorkFileWriter cut;
  cut.Record(1, 0, 1, "", {0, 0, 1, 1}, 32);
  cut.Record(1, 0, 1, "", {0, 0, 2, 2}, 32);
  // Each record is 24 + 32 = 56 bytes. Cutting 112 to 107 leaves the second with 27 of its 32
  // payload bytes, so only the first is returned.
  cut.bytes.resize(cut.bytes.size() - 5);  // the second record is cut
  const std::vector<PasteFigure> f = PasteFigures(cut.Save("WORP_cut.DAT"));
  ASSERT_EQ(f.size(), 1u);
  EXPECT_DOUBLE_EQ(f[0].Values[2], 1);
}

}  // namespace
