// Blocks that insert each other, on every road that reads blocks: the
// inserts that close a ring are left out and named, the rest is placed as
// ezdxf places it (0.18.1 `virtual_entities`, level by level, an insert of
// a block already on the way in left out; frozen). Met from the middle of
// the ring (cycle_three_blocks.dxf: A inserts B, B inserts C, C inserts B),
// the CAD engine's roads put C's line on B's, without a word: the insert
// of C inside B was never placed. The DXF-read item expands one level and
// names what a block inserts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "platform/text/read_text_ids.h"
#include "probe_open_drawing.h"
#include "probe_runner.h"
#include "probe_shapes.h"
#include "temp_folder.h"
#include "tests/import/dwg/readers/dwg12_fixture.h"
#include "tests/import/dwg/readers/dwg_object_fixture.h"
#include "tests/import/dwg/readers/r2000_fixture.h"

// Named: the probe's test files are also built as one unit.
namespace probe_block_cycles {

using dwg12_fixture::Dwg12Bytes;
using dwg12_fixture::R12File;
using dwg12_fixture::Record;
using probe_import::Geom;
using probe_open::kDxfWays;
using probe_open::kEngineWays;
using probe_open::OpenDrawing;
using probe_open::ReadBy;
using probe_open::Text;
using probe_open::Way;
using probe_open::WayRow;
using probe_shapes::Listed;
using probe_shapes::Shapes;
using probe_test::LinesStartingWith;
using probe_test::ProbeOutput;

// A line, or an insert of a block of the row turned by `turn` degrees and
// scaled by `scale`, or seen from below (extrusion (0, 0, -1)).
struct Entity {
  bool insert;
  std::string block;
  double x1, y1, x2 = 0, y2 = 0;
  double turn = 0, scale = 1;
  bool below = false;
};
Entity Line(double x1, double y1, double x2, double y2) { return {false, "", x1, y1, x2, y2}; }
Entity Insert(const std::string& block, double x, double y, double turn = 0, double scale = 1) {
  return {true, block, x, y, 0, 0, turn, scale};
}
Entity InsertBelow(const std::string& block, double x, double y) { return {true, block, x, y, 0, 0, 0, 1, true}; }

struct Block {
  std::string name;
  std::vector<Entity> entities;
};

struct RingRow {
  const char* name;
  std::vector<Block> blocks;  // in the order the file defines them
  std::vector<Entity> placed;  // in the drawing, the row's strip x taken off
  std::multiset<std::string> shapes;  // ezdxf's
  std::multiset<std::string> oneLevel;  // the DXF-read item's
};

void PrintTo(const RingRow& row, std::ostream* os) { *os << row.name; }

const Block kA = {"A", {Line(0, 0, 1, 1), Insert("B", 10, 0)}};
const Block kB = {"B", {Line(0, 0, 1, 1), Insert("C", 0, 10)}};
const Block kC = {"C", {Line(0, 0, 1, 1), Insert("B", 5, 5)}};

// Each row's entities lie within 500 of x = 1000 (k + 1); its blocks are
// named after it.
const RingRow kRows[] = {
    // cycle_three_blocks.dxf of the cases.
    {"ring_entered_from_its_middle", {kA, kB, kC}, {Insert("A", 0, 0), Line(0, 0, 1, 1)},
     {"line 1000.000,0.000 1001.000,1.000", "line 1000.000,0.000 1001.000,1.000", "line 1010.000,0.000 1011.000,1.000",
      "line 1010.000,10.000 1011.000,11.000"},
     {"line 1000.000,0.000 1001.000,1.000", "line 1000.000,0.000 1001.000,1.000"}},
    // The blocks are loaded in another order.
    {"ring_defined_backwards", {kC, kB, kA}, {Insert("A", 0, 0)},
     {"line 2000.000,0.000 2001.000,1.000", "line 2010.000,0.000 2011.000,1.000", "line 2010.000,10.000 2011.000,11.000"},
     {"line 2000.000,0.000 2001.000,1.000"}},
    {"block_inserting_itself", {{"A", {Line(0, 0, 1, 1), Insert("A", 3, 0)}}}, {Insert("A", 0, 0)},
     {"line 3000.000,0.000 3001.000,1.000"}, {"line 3000.000,0.000 3001.000,1.000"}},
    // B turned 90 degrees and doubled: C lies through B's turn.
    {"ring_turned_and_scaled",
     {{"A", {Line(0, 0, 1, 1), Insert("B", 10, 0, 90, 2)}},
      {"B", {Line(0, 0, 1, 0), Insert("C", 0, 10)}},
      {"C", {Line(0, 0, 1, 0), Insert("B", 5, 5)}}},
     {Insert("A", 0, 0)},
     {"line 3990.000,0.000 3990.000,2.000", "line 4000.000,0.000 4001.000,1.000", "line 4010.000,0.000 4010.000,2.000"},
     {"line 4000.000,0.000 4001.000,1.000"}},
    {"ring_placed_twice", {kA, kB, kC}, {Insert("A", 0, 0), Insert("A", 50, 0)},
     {"line 5000.000,0.000 5001.000,1.000", "line 5010.000,0.000 5011.000,1.000", "line 5010.000,10.000 5011.000,11.000",
      "line 5050.000,0.000 5051.000,1.000", "line 5060.000,0.000 5061.000,1.000", "line 5060.000,10.000 5061.000,11.000"},
     {"line 5000.000,0.000 5001.000,1.000", "line 5050.000,0.000 5051.000,1.000"}},
    // nested_no_cycle.dxf of the cases: nothing is left out.
    {"nested_without_a_ring", {{"A", {Line(0, 0, 1, 1), Insert("B", 1, 0)}}, {"B", {Line(0, 0, 1, 1)}}},
     {Insert("A", 0, 0), Line(0, 0, 1, 1)},
     {"line 6000.000,0.000 6001.000,1.000", "line 6000.000,0.000 6001.000,1.000", "line 6001.000,0.000 6002.000,1.000"},
     {"line 6000.000,0.000 6001.000,1.000", "line 6000.000,0.000 6001.000,1.000"}},
    // B and C seen from below: each insert's point is carried out of its
    // plane once, however the ring is loaded.
    {"ring_seen_from_below",
     {{"A", {Line(0, 0, 1, 1), InsertBelow("B", 10, 0)}},
      {"B", {Line(0, 0, 1, 0), InsertBelow("C", 0, 10)}},
      {"C", {Line(0, 0, 1, 0), Insert("B", 5, 5)}}},
     {Insert("A", 0, 0)},
     {"line 6989.000,0.000 6990.000,0.000", "line 6990.000,10.000 6991.000,10.000", "line 7000.000,0.000 7001.000,1.000"},
     {"line 7000.000,0.000 7001.000,1.000"}},
};

// The inserts left out on the engine's roads (those that close a ring)
// and on the DXF-read item (every insert inside a block).
constexpr int kRingInserts = 1 + 1 + 1 + 1 + 2 + 1;
constexpr int kInsertsInBlocks = kRingInserts + 1;

double RowX(size_t k) { return 1000.0 * static_cast<double>(k + 1); }

std::string Groups(const Entity& e, const std::string& prefix, double dx) {
  auto n = [](double v) { return std::to_string(v); };
  if (!e.insert)
    return "0\nLINE\n8\n0\n10\n" + n(e.x1 + dx) + "\n20\n" + n(e.y1) + "\n11\n" + n(e.x2 + dx) + "\n21\n" + n(e.y2) + "\n";
  // A point seen from below is given in its plane, where x runs the other way.
  const double x = e.below ? e.x1 - dx : e.x1 + dx;
  return "0\nINSERT\n8\n0\n2\n" + prefix + e.block + "\n10\n" + n(x) + "\n20\n" + n(e.y1) + "\n41\n" +
         n(e.scale) + "\n42\n" + n(e.scale) + "\n50\n" + n(e.turn) + "\n" +
         (e.below ? "210\n0\n220\n0\n230\n-1\n" : "");
}

std::string RingsDxf() {
  std::string blocks, entities;
  for (size_t k = 0; k < std::size(kRows); ++k) {
    const std::string prefix = "R" + std::to_string(k);
    for (const Block& b : kRows[k].blocks) {
      blocks += "0\nBLOCK\n8\n0\n2\n" + prefix + b.name + "\n70\n0\n10\n0\n20\n0\n";
      for (const Entity& e : b.entities) blocks += Groups(e, prefix, 0);
      blocks += "0\nENDBLK\n8\n0\n";
    }
    for (const Entity& e : kRows[k].placed) entities += Groups(e, prefix, RowX(k));
  }
  return "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n0\nENDSEC\n0\nSECTION\n2\nBLOCKS\n" + blocks +
         "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" + entities + "0\nENDSEC\n0\nEOF\n";
}

const ProbeOutput& RunOn(const WayRow& way) { return probe_open::ReadOnceBy(way.way, "rings.dxf", RingsDxf); }

class BlockRings : public testing::TestWithParam<RingRow> {};

TEST_P(BlockRings, EveryRoadPlacesWhatNoRingClosesAsEzdxf) {
  const RingRow& row = GetParam();
  size_t k = 0;
  while (kRows[k].name != std::string(row.name)) ++k;
  for (const WayRow& way : kDxfWays) {
    SCOPED_TRACE(way.name);
    const ProbeOutput& r = RunOn(way);
    ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
    const std::multiset<std::string> shapes = Shapes(probe_shapes::ElementsNearX(r.out, RowX(k)));
    EXPECT_EQ(shapes, way.way == Way::DxfReadItem ? row.oneLevel : row.shapes) << Listed(shapes);
  }
}

INSTANTIATE_TEST_SUITE_P(Probe, BlockRings, testing::ValuesIn(kRows),
                         [](const auto& i) { return std::string(i.param.name); });

// The one message, naming the inserts left out.
void ExpectInsertsNamed(const ProbeOutput& r, int count) {
  const auto messages = LinesStartingWith(r.out, "message ");
  ASSERT_EQ(messages.size(), 1u) << r.out.substr(0, 3000);
  EXPECT_NE(messages[0].find(Text(jv::read_text::kLeftOut)), std::string::npos) << messages[0];
  EXPECT_NE(messages[0].find("INSERT " + std::to_string(count) + "\""), std::string::npos) << messages[0];
}

TEST(BlockRings, EveryRoadNamesTheInsertsLeftOut) {
  for (const WayRow& way : kDxfWays) {
    SCOPED_TRACE(way.name);
    ExpectInsertsNamed(RunOn(way), way.way == Way::DxfReadItem ? kInsertsInBlocks : kRingInserts);
  }
}

// The ring of cycle_three_blocks.dxf in an R12 drawing, B and C seen from
// below, read by the CAD engine's roads (ezdxf places the DXF of it so).
// The block table puts *U5 at the start of the blocks section, B0 at 1000
// and B1 at 2000: A, B and C. This reader loads a block as soon as an
// insert of it is read: the ring is loaded again from inside itself.
std::vector<std::uint8_t> RingDwg() {
  const auto line = [] {
    Dwg12Bytes p;
    p.F64(0).F64(0).F64(0).F64(1).F64(1).F64(0);
    return Record(1, 0, p);
  };
  // Seen from below: extrusion (0, 0, -1), option 0x100.
  const auto insert = [](int block, double x, double y, bool below = false) {
    Dwg12Bytes p;
    p.U16(block).F64(x).F64(y);
    if (below) p.F64(0).F64(0).F64(-1);
    return Record(14, below ? 0x100 : 0, p);
  };
  R12File file;
  size_t at = 0;
  // Each block's records; its ENDBLK fills up to where the next one starts.
  const auto block = [&](const Dwg12Bytes& inner, size_t next) {
    const Dwg12Bytes begin = Record(12, 0, Dwg12Bytes().F64(0).F64(0));
    file.blocks.push_back(begin);
    file.blocks.push_back(line());
    file.blocks.push_back(inner);
    at += begin.b.size() + line().b.size() + inner.b.size();
    const size_t endblk = 8 + 2;
    file.blocks.push_back(Record(13, 0, Dwg12Bytes().Pad(next > at + endblk ? next - at - endblk : 0)));
    at += file.blocks.back().b.size();
  };
  block(insert(0, 10, 0, true), 1000);  // A inserts B, seen from below
  block(insert(1, 0, 10, true), 2000);  // B inserts C, seen from below
  block(insert(0, 5, 5), 0);      // C inserts B
  file.blocksEndZero = false;
  file.entities = {insert(5, 0, 0), line()};
  return file.Build();
}

TEST(BlockRings, TheEngineRoadsPlaceAnR12RingAsTheDxfOne) {
  TempFolder temp("jv_probe_block_cycles_dwg");
  const std::vector<std::uint8_t> bytes = RingDwg();
  temp.Write("ring.dwg", std::string(bytes.begin(), bytes.end()));
  const OpenDrawing open(temp);
  for (const WayRow& way : kEngineWays) {
    SCOPED_TRACE(way.name);
    const ProbeOutput r = ReadBy(way.way, open, temp.File("ring.dwg"));
    ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
    const std::multiset<std::string> shapes = Shapes(r.out);
    EXPECT_EQ(shapes, (std::multiset<std::string>{"line 0.000,0.000 1.000,1.000", "line 0.000,0.000 1.000,1.000",
                                                  "line -10.000,0.000 -11.000,1.000",
                                                  "line -10.000,10.000 -9.000,11.000"}))
        << Listed(shapes);
    ExpectInsertsNamed(r, 1);
  }
}

// Rings of 1 to 5 blocks entered at their start: block k holds a line, an
// insert of block k + 1 at (10, 0) (the last one of the first) and a line
// after it; the first is placed at (0, 0). As the DXF of it reads: two
// lines a level, each level 10 farther, and the insert that closes the ring
// named. The DWG roads placed the first level alone, unsaid, and an R12
// block that inserts itself lost what follows that insert.
std::multiset<std::string> RingLevels(int blocks) {
  std::multiset<std::string> lines;
  for (int k = 0; k < blocks; ++k) {
    for (int y : {0, 2}) {
      char line[64];
      std::snprintf(line, sizeof line, "line %d.000,%d.000 %d.000,%d.000", 10 * k, y, 10 * k + 1, y + 1);
      lines.insert(line);
    }
  }
  return lines;
}

// The R12 ring: the first block is the anonymous one at the start of the
// blocks section (index 5), block k > 0 is B(k - 1) at 1000 k.
std::vector<std::uint8_t> RingR12(int blocks) {
  const auto line = [](double y) { return Record(1, 0, Dwg12Bytes().F64(0).F64(y).F64(0).F64(1).F64(y + 1).F64(0)); };
  const auto insert = [](int block, double x) { return Record(14, 0, Dwg12Bytes().U16(block).F64(x).F64(0)); };
  const auto index = [](int k) { return k == 0 ? 5 : k - 1; };
  R12File file;
  size_t at = 0;
  for (int k = 0; k < blocks; ++k) {
    const Dwg12Bytes records[] = {Record(12, 0, Dwg12Bytes().F64(0).F64(0)), line(0),
                                  insert(index((k + 1) % blocks), 10), line(2)};
    for (const Dwg12Bytes& r : records) {
      file.blocks.push_back(r);
      at += r.b.size();
    }
    const size_t next = 1000 * static_cast<size_t>(k + 1), endblk = 8 + 2;
    file.blocks.push_back(Record(13, 0, Dwg12Bytes().Pad(k + 1 < blocks && next > at + endblk ? next - at - endblk : 0)));
    at += file.blocks.back().b.size();
  }
  file.blocksEndZero = false;
  file.entities = {insert(5, 0)};
  return file.Build();
}

// The R2000 ring: block header k at 0x100 (k + 1) owns its lines and its
// insert, the three handles from 0x10 past it; the placing insert lies in
// the model at 0x1000.
std::vector<std::uint8_t> RingR2000(int blocks) {
  using namespace dwgtest;
  R15File file;
  file.checkSums = true;
  std::vector<std::pair<std::uint32_t, std::int64_t>> map;
  const auto add = [&](std::uint32_t handle, const DwgWriter& w) {
    map.emplace_back(handle, static_cast<std::int64_t>(file.objects.size()));
    file.objects.emplace_back(handle, w.Pack());
  };
  const auto header = [](int k) { return static_cast<std::uint32_t>(0x100 * (k + 1)); };
  const auto insert = [&](std::uint32_t handle, const DwgWriter::Common& c, int block, double x) {
    DwgWriter w(kR2000);
    w.BS(7).Frame(handle).CommonHead(c).Pt3BD(x, 0, 0).BB(3).BD(0).Pt3BD(0, 0, 1).B(0);
    add(handle, w.CommonHandles(c, 0, 0).H(5, header(block)));
  };
  for (int k = 0; k < blocks; ++k) {
    const std::uint32_t h = header(k);
    DwgWriter w(kR2000);
    // Entry: reactors, name, flags; no attributes, no reference; base
    // point, no path, no insert counts, description or preview.
    w.BS(49).Frame(h).BL(0).T("R" + std::to_string(k)).B(0).BS(0).B(0).B(0).B(0).B(0).B(0).B(0);
    w.Pt3BD(0, 0, 0).T("").RC(0).T("").BL(0);
    add(h, w.H(4, 1).H(3, 0).H(5, 0).H(3, 0).H(4, h + 0x10).H(4, h + 0x12).H(3, 0));
    DwgWriter::Common owned;
    owned.entityMode = 0;
    owned.owner = h;
    const auto line = [&](std::uint32_t handle, double y) {
      DwgWriter l(kR2000);
      l.BS(19).Frame(handle).CommonHead(owned).B(1).RD(0).DD(0, 1).RD(y).DD(y, y + 1).BT(0).BE();
      add(handle, l.CommonHandles(owned, 0, 0));
    };
    line(h + 0x10, 0);
    insert(h + 0x11, owned, (k + 1) % blocks, 10);
    line(h + 0x12, 2);
  }
  insert(0x1000, DwgWriter::Common{}, 0, 0);
  file.blocks = {map};
  return file.Build();
}

struct DwgRingRow {
  const char* name;
  std::vector<std::uint8_t> (*file)(int blocks);
  int blocks;
};

void PrintTo(const DwgRingRow& row, std::ostream* os) { *os << row.name; }

const DwgRingRow kDwgRings[] = {
    {"r12_of_1", RingR12, 1},     {"r12_of_2", RingR12, 2},     {"r12_of_5", RingR12, 5},
    {"r2000_of_1", RingR2000, 1}, {"r2000_of_2", RingR2000, 2}, {"r2000_of_3", RingR2000, 3},
    {"r2000_of_4", RingR2000, 4}, {"r2000_of_5", RingR2000, 5},
};

class DwgBlockRings : public testing::TestWithParam<std::tuple<DwgRingRow, WayRow>> {};

TEST_P(DwgBlockRings, PlaceEveryLevelAndNameTheClosingInsert) {
  const auto& [row, way] = GetParam();
  TempFolder temp("jv_probe_dwg_rings");
  const std::vector<std::uint8_t> bytes = row.file(row.blocks);
  temp.Write("ring.dwg", std::string(bytes.begin(), bytes.end()));
  const OpenDrawing open(temp);
  const ProbeOutput r = ReadBy(way.way, open, temp.File("ring.dwg"));
  ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
  const std::multiset<std::string> shapes = Shapes(r.out);
  EXPECT_EQ(shapes, RingLevels(row.blocks)) << Listed(shapes);
  ExpectInsertsNamed(r, 1);
}

INSTANTIATE_TEST_SUITE_P(Probe, DwgBlockRings,
                         testing::Combine(testing::ValuesIn(kDwgRings), testing::ValuesIn(kEngineWays)),
                         probe_open::RowOnWayName);

}  // namespace probe_block_cycles
