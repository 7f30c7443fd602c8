// The work file: element records with 24-byte heads and no file header,
// written here by hand.
#include "core/files/work_file.h"

#include <gtest/gtest.h>
#include <cstring>
#include <sys/stat.h>

#include "hand_bytes.h"
#include "temp_folder.h"

namespace jv {
namespace {

using test::Bytes;
using test::Head24;

// One record for each way of storing data: plain reals, a text before the reals, a counted list of
// points and a counted list of segments. Several tests depend on there being six records with the
// hatching last.
Bytes Sample() {
  Bytes b;
  b.add(Head24(1, 0, 0, 1, 2)).reals({0, 0, 10, 5});                          // dashed line
  b.add(Head24(2, 0, 0, 0, 1)).reals({1, 1, 3, 0, 6.283185307179586});        // circle
  b.add(Head24(3, 0, 0, 0, 1)).reals({0, 0, 2, 0, 1.5});                      // arc
  // The 2 in the head is the length of "AB" without its closing zero.
  b.add(Head24(32, 0, 0, 0, 0, 2, 0, 0, 12)).raw("AB").zero(1).reals({4, 4, 0, 3.5, 0});  // note
  // The second 32-bit value is the count: 2 here means two points, so four reals follow. In the
  // hatching below, 1 means one segment, which also takes four.
  b.add(Head24(6)).le32(7).le32(2).u8(1).zero(3).reals({0, 0, 1, 1});         // curve of two points
  b.add(Head24(7)).le32(9).le32(1).reals({0, 0, 5, 5});                       // hatching of one segment
  return b;
}

TEST(WorkFile, ReadsEveryRecord) {
  const WorkFile wf = ParseWorkFile(Sample().b);
  EXPECT_TRUE(wf.result.ok);
  EXPECT_TRUE(wf.complete);
  ASSERT_EQ(wf.records.size(), 6u);
  const ElementRecord& line = wf.records[0];
  EXPECT_EQ(line.head.type, 1);
  EXPECT_EQ(line.head.lineType, 1);
  EXPECT_EQ(line.head.lineWidth, 2);
  tgDrawBase e;
  // A record keeps its reals as raw bytes. Copying them into an element lets R(n) read them,
  // counted from zero, so R(2) is the line's third real.
  e.Geometry = line.geometry;
  EXPECT_EQ(e.R(2), 10);
  EXPECT_EQ(e.R(3), 5);
  e.Geometry = wf.records[2].geometry;
  EXPECT_EQ(e.R(4), 1.5);
  EXPECT_EQ(wf.records[3].texts[0], "AB");
  EXPECT_EQ(wf.records[4].points, (std::vector<tgPoint>{{0, 0}, {1, 1}}));
  EXPECT_EQ(wf.records[5].segments, (tgP2Array{{0, 0, 5, 5}}));
}

TEST(WorkFile, EmptyFileHoldsNothing) {
  const WorkFile wf = ParseWorkFile({});
  EXPECT_TRUE(wf.result.ok);
  EXPECT_TRUE(wf.records.empty());
  EXPECT_TRUE(wf.result.notes.empty());
}

TEST(WorkFile, CutLastRecordEndsQuietly) {
  Bytes b = Sample();
  // Three bytes less leave the hatching's last real incomplete. The five whole records are kept,
  // and complete is what tells the caller of the loss.
  b.b.resize(b.b.size() - 3);
  const WorkFile wf = ParseWorkFile(b.b);
  EXPECT_EQ(wf.records.size(), 5u);
  EXPECT_FALSE(wf.complete);
  EXPECT_TRUE(wf.result.notes.empty());
}

TEST(WorkFile, UnknownTypeStopsWithTheStopBox) {
  Bytes b = Bytes(Head24(1)).reals({0, 0, 1, 1});
  // Type 15 ends the reading, so the valid line after it is not taken and one record remains.
  b.add(Head24(15)).reals({0, 0}).add(Head24(1)).reals({0, 0, 2, 2});
  const WorkFile wf = ParseWorkFile(b.b);
  EXPECT_EQ(wf.records.size(), 1u);
  EXPECT_EQ(wf.result.notes, (UserNotes{{NoteKind::StopBox, "ClipBord Read Erroe..."}}));
}

TEST(WorkFile, MissingFileIsNotOk) {
  test::TempFolder dir;
  EXPECT_FALSE(ReadWorkFile(dir / kWorkFileName).result.ok);
}

TEST(WorkFile, WriteThenRead) {
  test::TempFolder dir;
  const WorkFile first = ParseWorkFile(Sample().b);
  ASSERT_TRUE(WriteWorkFile(dir / kWorkFileName, first.records, {}));
  // Writing back what was parsed has to give the hand-made bytes exactly, so nothing in a record
  // may be lost on the way.
  EXPECT_EQ(test::FileBytes(dir / kWorkFileName), Sample().b);
  const WorkFile again = ReadWorkFile(dir / kWorkFileName);
  EXPECT_EQ(again.records.size(), 6u);
}

// A head holds 16-bit text lengths and readers stop a text at a zero byte,
// so the writer stores what a reader would get back.
TEST(WorkFile, WriterBoundsTexts) {
  ElementRecord rec;
  rec.head.type = 32;
  // The length 5 is needed, as a string built from the literal alone would already end at the
  // zero.
  rec.texts[0] = std::string("ab\0cd", 5);
  rec.texts[1] = std::string(40000, 'x');
  const auto bytes = WorkFileBytes(std::span(&rec, 1));
  const WorkFile back = ParseWorkFile(bytes);
  ASSERT_EQ(back.records.size(), 1u);
  EXPECT_EQ(back.records[0].texts[0], "ab");
  EXPECT_EQ(back.records[0].texts[1].size(), 32767u);
  // The head's 24 bytes, "ab" with its zero, 32767 letters with their zero, and five reals of 8
  // bytes. 32767 is the largest length a signed 16-bit field holds.
  EXPECT_EQ(bytes.size(), 24u + 3 + 32768 + 40);
}

TEST(WorkFile, PipeIsRefusedWithoutWaiting) {
  test::TempFolder dir;
  // Opening a pipe that has no writer normally blocks the reader, so this test would hang if the
  // file's kind were not dealt with first.
  ASSERT_EQ(::mkfifo((dir / kWorkFileName).c_str(), 0600), 0);
  EXPECT_FALSE(ReadWorkFile(dir / kWorkFileName).result.ok);
}

// Exactly the coordinate pairs of each type move: a linear dimension's
// angle, an arrow's code and every real after the points stay.
TEST(WorkFile, OffsetMovesTheCoordinatesOfEachType) {
  const struct {
    int type;
    int pairs;
  } cases[] = {{kPoint, 1},     {kLine, 2},      {kCircle, 1},         {kArc, 1},        {kSymbol, 1},
               {kEllipse, 1},   {kLinearDim, 3}, {kDiameterDim, 2},    {kLeaderDim, 2},  {kRadiusDim, 2},
               {kChamferDim, 3}, {kAngleDim, 2}, {kCoordinateDim, 2},  {kFileDim, 3},    {kNote, 1},
               {kLeaderNote, 2}, {kArrow, 4},    {kTwoLineArrow, 4},   {kThreeLineArrow, 4},
               {kBalloon, 2},   {kFileAnnotation, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    ElementRecord rec;
    rec.head.type = static_cast<int16_t>(c.type);
    // Each real holds its own index, and nine of them reach one past the four pairs of the arrows,
    // so a move too far is seen.
    for (int k = 0; k < 9; ++k) {
      const double v = k;
      std::memcpy(rec.geometry.data() + 8 * k, &v, 8);
    }
    OffsetRecord(rec, 100, 1000);
    for (int k = 0; k < 9; ++k) {
      double v;
      std::memcpy(&v, rec.geometry.data() + 8 * k, 8);
      // Even indexes are x and odd ones y. For a linear dimension with three pairs, real 5 becomes
      // 1005 while real 6, the angle, stays 6.
      const double moved = k >= 2 * c.pairs ? 0 : (k % 2 ? 1000 : 100);
      EXPECT_EQ(v, k + moved) << "real " << k + 1;
    }
  }
  // Curves and hatchings keep their coordinates in lists of their own instead of the geometry
  // bytes, so they are checked apart from the table.
  ElementRecord curve;
  curve.head.type = kCurve;
  curve.points = {{1, 2}};
  OffsetRecord(curve, 10, 20);
  EXPECT_EQ(curve.points[0], (tgPoint{11, 22}));
  ElementRecord hatch;
  hatch.head.type = kHatch;
  hatch.segments = {{1, 2, 3, 4}};
  OffsetRecord(hatch, 10, 20);
  EXPECT_EQ(hatch.segments[0].x2, 13);
  EXPECT_EQ(hatch.segments[0].y2, 24);
}

}  // namespace
}  // namespace jv
