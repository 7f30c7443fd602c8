// Polylines of other programs' drawings come in with every side on every
// road (File ▸ Open, the early read at start, the DWG- and DXF-read items):
// LWPOLYLINE and the old POLYLINE, 2-D and 3-D, closed and open, with and
// without thickness, width and bulges, from R12 and R2000 DXF and DWG
// files. A thickness adds nothing in plan, and a pocket on a thick closed
// polyline read from a file cuts it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "probe_runner.h"
#include "probe_shapes.h"
#include "temp_folder.h"
#include "tests/cam/commands/pocket_nc_reading.h"
#include "tests/import/dwg/readers/dwg12_fixture.h"
#include "tests/import/dwg/readers/dwg_object_fixture.h"
#include "tests/import/dwg/readers/r2000_fixture.h"

// Named: the probe's test files are also built as one unit.
namespace polyline_sides {

using probe_shapes::At;
using probe_shapes::LineShape;
using probe_shapes::Listed;
using probe_shapes::Round;
using probe_shapes::Shapes;
using probe_test::LinesStartingWith;
using probe_test::ProbeOutput;
using probe_test::Shell;

enum class Kind { Light, Old2D, Old3D };

// The quarter circle's bulge.
const double kQuarter = std::tan(std::numbers::pi / 8);

// The triangle (0,0), (10,0), (10,10) of the fault's drawing, moved to a
// band of its own; a 3-D one rises to Z 2 along it.
struct PolyCase {
  const char* name;
  Kind kind;
  bool closed;
  double thickness;
  double width = 0;           // of the whole polyline
  bool vertexWidths = false;  // 0.5 to 1.5 at each vertex
  std::array<double, 3> bulges{};  // of the side that starts at each vertex
};

const PolyCase kCases[] = {
    {"light closed", Kind::Light, true, 0},
    // the drawing of the fault
    {"light closed thick", Kind::Light, true, 2},
    {"light open thick", Kind::Light, false, 2},
    {"light closed thick wide", Kind::Light, true, 2, 1},
    {"light closed thick, vertex widths", Kind::Light, true, 2, 0, true},
    {"light closed thick, bulges", Kind::Light, true, 2, 0, false, {kQuarter, 0, 1}},
    // the last vertex's bulge has no side to bend
    {"light open thick, bulges", Kind::Light, false, 2, 0, false, {kQuarter, 0, 1}},
    {"old 2-D closed", Kind::Old2D, true, 0},
    {"old 2-D closed thick", Kind::Old2D, true, 2},
    {"old 2-D open thick", Kind::Old2D, false, 2},
    {"old 2-D closed thick, widths and bulges", Kind::Old2D, true, 2, 1, true, {0, -kQuarter, -1}},
    // a DWG keeps no thickness for a 3-D polyline: there it is written without
    {"old 3-D closed", Kind::Old3D, true, 0},
    {"old 3-D closed thick", Kind::Old3D, true, 2},
    {"old 3-D open thick", Kind::Old3D, false, 2},
};

constexpr double kBand = 100;

struct Vertex {
  double x, y, z;
};

std::array<Vertex, 3> VerticesOf(size_t k) {
  const double dx = kBand * double(k);
  const bool rises = kCases[k].kind == Kind::Old3D;
  return {Vertex{dx, 0, 0}, {dx + 10, 0, rises ? 1.0 : 0}, {dx + 10, 10, rises ? 2.0 : 0}};
}

// The case's sides as the dump shows them: a line, or for a bulge the
// arc by its centre, radius and ends in counter-clockwise order.
std::multiset<std::string> SidesOf(size_t k) {
  const PolyCase& c = kCases[k];
  const auto v = VerticesOf(k);
  std::multiset<std::string> sides;
  for (size_t i = 0; i < (c.closed ? 3u : 2u); ++i) {
    const Vertex& p = v[i];
    const Vertex& q = v[(i + 1) % 3];
    const double b = c.bulges[i];
    if (b == 0) {
      sides.insert(LineShape(p.x, p.y, q.x, q.y));
      continue;
    }
    const double mx = (p.x + q.x) / 2, my = (p.y + q.y) / 2, u = (1 - b * b) / 2 / b;
    const double cx = mx + (p.y - my) * u, cy = my - (p.x - mx) * u;
    const Vertex& from = b > 0 ? p : q;
    const Vertex& to = b > 0 ? q : p;
    sides.insert("arc " + At(cx, cy) + " r" + Round(std::hypot(p.x - cx, p.y - cy)) + " " + At(from.x, from.y) +
                 " " + At(to.x, to.y));
  }
  return sides;
}

std::string Number(double v) {
  std::ostringstream s;
  s.precision(17);
  s << v;
  return s.str();
}

std::string Group(int code, double v) { return std::to_string(code) + "\n" + Number(v) + "\n"; }

// ---- the files ------------------------------------------------------------------

std::string DxfPolyline(size_t k) {
  const PolyCase& c = kCases[k];
  const auto v = VerticesOf(k);
  std::string s;
  if (c.kind == Kind::Light) {
    s = "0\nLWPOLYLINE\n8\n0\n90\n3\n70\n" + std::string(c.closed ? "1" : "0") + "\n";
    if (c.thickness != 0) s += Group(39, c.thickness);
    if (c.width != 0) s += Group(43, c.width);
    for (size_t i = 0; i < 3; ++i) {
      s += Group(10, v[i].x) + Group(20, v[i].y);
      if (c.vertexWidths) s += Group(40, 0.5) + Group(41, 1.5);
      if (c.bulges[i] != 0) s += Group(42, c.bulges[i]);
    }
    return s;
  }
  const bool threeD = c.kind == Kind::Old3D;
  s = "0\nPOLYLINE\n8\n0\n66\n1\n10\n0\n20\n0\n30\n0\n70\n" + std::to_string((c.closed ? 1 : 0) | (threeD ? 8 : 0)) +
      "\n";
  if (c.thickness != 0) s += Group(39, c.thickness);
  if (c.width != 0) s += Group(40, c.width) + Group(41, c.width);
  for (size_t i = 0; i < 3; ++i) {
    s += "0\nVERTEX\n8\n0\n" + Group(10, v[i].x) + Group(20, v[i].y) + Group(30, v[i].z);
    if (threeD) s += "70\n32\n";
    if (c.vertexWidths) s += Group(40, 0.5) + Group(41, 1.5);
    if (c.bulges[i] != 0) s += Group(42, c.bulges[i]);
  }
  return s + "0\nSEQEND\n8\n0\n";
}

bool HasLight(const std::vector<size_t>& cases) {
  return std::any_of(cases.begin(), cases.end(), [](size_t k) { return kCases[k].kind == Kind::Light; });
}

std::string DxfFile(const char* version, const std::vector<size_t>& cases) {
  std::string s = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\n" + std::string(version) + "\n0\nENDSEC\n";
  s += "0\nSECTION\n2\nENTITIES\n";
  for (size_t k : cases) s += DxfPolyline(k);
  return s + "0\nENDSEC\n0\nEOF\n";
}

// An AC1015 drawing: a light polyline is one object; an old one is the
// polyline object, its vertex objects after it (owned by it) and no end
// object.
std::vector<uint8_t> R2000Dwg(const std::vector<size_t>& cases) {
  using namespace dwgtest;
  R15File file;
  file.checkSums = true;
  std::vector<std::pair<uint32_t, int64_t>> map;
  const auto add = [&](uint32_t handle, const DwgWriter& w) {
    map.emplace_back(handle, static_cast<int64_t>(file.objects.size()));
    file.objects.emplace_back(handle, w.Pack());
  };
  const DwgWriter::Common common;
  for (size_t k : cases) {
    const PolyCase& c = kCases[k];
    const auto v = VerticesOf(k);
    const auto handle = static_cast<uint32_t>(0x100 + 0x10 * k);
    DwgWriter w(kR2000);
    if (c.kind == Kind::Light) {
      const bool bulged = std::any_of(c.bulges.begin(), c.bulges.end(), [](double b) { return b != 0; });
      const int flags = (c.closed ? 0x200 : 0) | (c.width != 0 ? 4 : 0) | (c.thickness != 0 ? 2 : 0) |
                        (bulged ? 0x10 : 0) | (c.vertexWidths ? 0x20 : 0);
      w.BS(77).Frame(handle).CommonHead(common).BS(flags);
      if (flags & 4) w.BD(c.width);
      if (flags & 2) w.BD(c.thickness);
      w.BL(3);
      if (flags & 0x10) w.BL(3);
      if (flags & 0x20) w.BL(3);
      w.Pt2RD(v[0].x, v[0].y);
      for (size_t i = 1; i < 3; ++i) w.DD(v[i - 1].x, v[i].x).DD(v[i - 1].y, v[i].y);
      if (flags & 0x10)
        for (double b : c.bulges) w.BD(b);
      if (flags & 0x20)
        for (int i = 0; i < 3; ++i) w.BD(0.5).BD(1.5);
      add(handle, w.CommonHandles(common, 0, 0));
      continue;
    }
    const bool threeD = c.kind == Kind::Old3D;
    w.BS(threeD ? 16 : 15).Frame(handle).CommonHead(common);
    if (threeD)
      w.RC(0).RC(c.closed ? 1 : 0);
    else
      w.BS(c.closed ? 1 : 0).BS(0).BD(c.width).BD(c.width).BT(c.thickness).BD(0).BE();
    add(handle, w.CommonHandles(common, 0, 0).H(4, handle + 1).H(4, handle + 3).H(3, 0));
    DwgWriter::Common owned;
    owned.entityMode = 0;
    owned.owner = handle;
    for (uint32_t i = 0; i < 3; ++i) {
      DwgWriter vertex(kR2000);
      vertex.BS(threeD ? 11 : 10).Frame(handle + 1 + i).CommonHead(owned).RC(threeD ? 32 : 0);
      vertex.Pt3BD(v[i].x, v[i].y, v[i].z);
      if (!threeD) vertex.BD(c.vertexWidths ? 0.5 : 0).BD(c.vertexWidths ? 1.5 : 0).BD(c.bulges[i]).BD(0);
      add(handle + 1 + i, vertex.CommonHandles(owned, 0, 0));
    }
  }
  file.blocks = {map};
  return file.Build();
}

// An AC1009 drawing of old polylines: the polyline record with its
// thickness in the head, the vertex records (a 3-D one at its elevation)
// and the end record.
std::vector<uint8_t> R12Dwg(const std::vector<size_t>& cases) {
  using dwg12_fixture::Dwg12Bytes;
  using dwg12_fixture::Record;
  constexpr int kElevation = 0x04, kThickness = 0x08;
  dwg12_fixture::R12File file;
  for (size_t k : cases) {
    const PolyCase& c = kCases[k];
    const auto v = VerticesOf(k);
    const bool threeD = c.kind == Kind::Old3D;
    Dwg12Bytes head;
    if (c.thickness != 0) head.F64(c.thickness);
    head.U8((c.closed ? 1 : 0) | (threeD ? 8 : 0));
    if (c.width != 0) head.F64(c.width).F64(c.width);
    file.entities.push_back(
        Record(19, 1 | (c.width != 0 ? 6 : 0), head, -1, c.thickness != 0 ? kThickness : 0));
    for (size_t i = 0; i < 3; ++i) {
      Dwg12Bytes fields;
      if (threeD) fields.F64(v[i].z);
      fields.F64(v[i].x).F64(v[i].y);
      int options = 0;
      if (c.vertexWidths) {
        fields.F64(0.5).F64(1.5);
        options |= 3;
      }
      if (c.bulges[i] != 0) {
        fields.F64(c.bulges[i]);
        options |= 4;
      }
      if (threeD) {
        fields.U8(32);
        options |= 8;
      }
      file.entities.push_back(Record(20, options, fields, -1, threeD ? kElevation : 0));
    }
    file.entities.push_back(Record(17, 0, {}));
  }
  return file.Build();
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// ---- every road ------------------------------------------------------------------

enum class Road { EarlyOpen, Open, DwgReadItem, DxfReadItem };

enum class File { R12Dxf, R2000Dxf, R2000Dwg, R12Dwg };

struct SidesRow {
  const char* name;
  File file;
  Road road;
};

void PrintTo(const SidesRow& row, std::ostream* os) { *os << row.name; }

// The cases a file of that kind holds: R12 has no light polylines.
std::vector<size_t> CasesOf(File file) {
  std::vector<size_t> cases;
  for (size_t k = 0; k < std::size(kCases); ++k)
    if (kCases[k].kind != Kind::Light || file == File::R2000Dxf || file == File::R2000Dwg) cases.push_back(k);
  return cases;
}

std::string Written(const TempFolder& temp, File file) {
  const std::vector<size_t> cases = CasesOf(file);
  switch (file) {
    case File::R12Dxf:
      temp.Write("r12.dxf", DxfFile("AC1009", cases));
      return temp.File("r12.dxf");
    case File::R2000Dxf:
      temp.Write("r2000.dxf", DxfFile("AC1015", cases));
      return temp.File("r2000.dxf");
    case File::R2000Dwg:
      WriteBytes(temp.File("r2000.dwg"), R2000Dwg(cases));
      return temp.File("r2000.dwg");
    case File::R12Dwg:
      WriteBytes(temp.File("r12.dwg"), R12Dwg(cases));
      return temp.File("r12.dwg");
  }
  return {};
}

ProbeOutput ReadOn(Road road, const std::string& path) {
  switch (road) {
    case Road::EarlyOpen: return probe_test::Probe("--open " + Shell(path) + " --tell-early-read --dump --log");
    case Road::Open: return probe_test::Probe("--no-early-read --open " + Shell(path) + " --dump --log");
    case Road::DwgReadItem: return probe_test::ProbeScript("file " + path + "\naction DWGReadItem\n");
    case Road::DxfReadItem: return probe_test::ProbeScript("file " + path + "\naction DXFReadItem\n");
  }
  return {};
}

// The band, and so the case, of a dump line: by its first number, a
// line's start or an arc's centre.
size_t BandOf(const std::string& line) {
  return static_cast<size_t>(std::floor((probe_import::Geom(line)[0] + kBand / 2) / kBand));
}

class PolylineSides : public testing::TestWithParam<SidesRow> {};

TEST_P(PolylineSides, EveryCaseGivesEverySideAndNothingMore) {
  const SidesRow& row = GetParam();
  TempFolder temp("jv_probe_polyline_sides");
  const ProbeOutput r = ReadOn(row.road, Written(temp, row.file));
  ASSERT_EQ(r.status, 0) << r.out.substr(0, 3000);
  if (row.road == Road::EarlyOpen) {
    EXPECT_NE(r.out.find("early-read taken"), std::string::npos) << r.out.substr(0, 3000);
  }
  EXPECT_TRUE(LinesStartingWith(r.out, "message ").empty()) << r.out.substr(0, 3000);
  std::vector<std::string> bands(std::size(kCases));
  for (const std::string& line : LinesStartingWith(r.out, "element ")) {
    const size_t k = BandOf(line);
    ASSERT_LT(k, std::size(kCases)) << line;
    bands[k] += line + "\n";
  }
  for (size_t k : CasesOf(row.file)) {
    SCOPED_TRACE(kCases[k].name);
    EXPECT_EQ(Shapes(bands[k]), SidesOf(k)) << Listed(Shapes(bands[k]));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Probe, PolylineSides,
    testing::Values(SidesRow{"R12DxfEarlyOpen", File::R12Dxf, Road::EarlyOpen},
                    SidesRow{"R12DxfOpen", File::R12Dxf, Road::Open},
                    SidesRow{"R12DxfDwgReadItem", File::R12Dxf, Road::DwgReadItem},
                    SidesRow{"R12DxfDxfReadItem", File::R12Dxf, Road::DxfReadItem},
                    SidesRow{"R2000DxfEarlyOpen", File::R2000Dxf, Road::EarlyOpen},
                    SidesRow{"R2000DxfOpen", File::R2000Dxf, Road::Open},
                    SidesRow{"R2000DxfDwgReadItem", File::R2000Dxf, Road::DwgReadItem},
                    SidesRow{"R2000DxfDxfReadItem", File::R2000Dxf, Road::DxfReadItem},
                    SidesRow{"R2000DwgEarlyOpen", File::R2000Dwg, Road::EarlyOpen},
                    SidesRow{"R2000DwgOpen", File::R2000Dwg, Road::Open},
                    SidesRow{"R2000DwgDwgReadItem", File::R2000Dwg, Road::DwgReadItem},
                    SidesRow{"R12DwgEarlyOpen", File::R12Dwg, Road::EarlyOpen},
                    SidesRow{"R12DwgOpen", File::R12Dwg, Road::Open},
                    SidesRow{"R12DwgDwgReadItem", File::R12Dwg, Road::DwgReadItem}),
    [](const testing::TestParamInfo<SidesRow>& i) { return std::string(i.param.name); });

// ---- a spline with a thickness --------------------------------------------------

class ThickSpline : public testing::TestWithParam<Road> {};

// A spline has no thickness of its own, but a file may give it one: it
// comes in as the same lines as without, not drawn twice with a line from
// its end to the raised copy's start. (The DXF-read item reads no splines.)
TEST_P(ThickSpline, ComesInOnceInPlan) {
  TempFolder temp("jv_probe_thick_spline");
  std::multiset<std::string> shapes[2];
  for (const bool thick : {false, true}) {
    const std::string name = thick ? "thick.dxf" : "flat.dxf";
    temp.Write(name, "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
                     "0\nSPLINE\n8\n0\n" + std::string(thick ? "39\n2\n" : "") +
                         "70\n8\n71\n3\n72\n8\n73\n4\n40\n0\n40\n0\n40\n0\n40\n0\n40\n1\n40\n1\n40\n1\n40\n1\n"
                         "10\n0\n20\n0\n10\n10\n20\n10\n10\n20\n20\n0\n10\n30\n20\n10\n0\nENDSEC\n0\nEOF\n");
    const ProbeOutput r = ReadOn(GetParam(), temp.File(name));
    ASSERT_EQ(r.status, 0) << r.out.substr(0, 3000);
    EXPECT_TRUE(LinesStartingWith(r.out, "message ").empty()) << r.out.substr(0, 3000);
    shapes[thick] = Shapes(r.out);
  }
  EXPECT_GT(shapes[0].size(), 10u);
  EXPECT_EQ(shapes[1], shapes[0]) << Listed(shapes[1]);
}

INSTANTIATE_TEST_SUITE_P(Probe, ThickSpline, testing::Values(Road::EarlyOpen, Road::Open, Road::DwgReadItem),
                         [](const testing::TestParamInfo<Road>& i) {
                           return i.param == Road::EarlyOpen ? "EarlyOpen" : i.param == Road::Open ? "Open" : "DwgReadItem";
                         });

// ---- a pocket on the thick triangle -----------------------------------------------

struct PocketRow {
  const char* name;
  File file;
  const char* command;
  const char* picks;  // after the outline's: no island, the start point (in the band from x = 100)
};

void PrintTo(const PocketRow& row, std::ostream* os) { *os << row.name; }

class PocketOnThickPolyline : public testing::TestWithParam<PocketRow> {};

// The drawing of the fault (one closed LWPOLYLINE of thickness 2) opened
// from the file, pocketed with a tool of 2 from inside: the pocket is made
// and keeps the tool's radius from all three walls, the closing one too.
TEST_P(PocketOnThickPolyline, CutsTheTriangle) {
  const PocketRow& row = GetParam();
  TempFolder temp("jv_probe_thick_pocket");
  constexpr size_t kFault = 1;  // its case, in the band from x = 100
  const std::vector<size_t> fault = {kFault};
  const double x0 = kBand * kFault;
  std::string path;
  if (row.file == File::R2000Dwg) {
    path = temp.File("fault.dwg");
    WriteBytes(path, R2000Dwg(fault));
  } else {
    path = temp.File("fault.dxf");
    temp.Write("fault.dxf", DxfFile("AC1015", fault));
  }
  const std::filesystem::path home = probe_test::ProgramFolderWithTexts(temp);
  std::ofstream(home / "Jorvak.ini", std::ios::binary)
      << "[CAM]\r\nDiameter=2\r\nS=1000\r\nF=200\r\nZF=50\r\nAZF=0\r\nIZ=10\r\nR=2\r\nBZ=0\r\nEZ=-3\r\nQ=3\r\nFA=0\r\n"
         "XY=0.8\r\nRout=0\r\n";
  temp.Write("s.probe", "view 20 " + Number(x0 + 5) + " 5\ncommand " + row.command + "\naction SetCamButton\nclick " +
                            Number(x0 + 5) + " 0.05\n" + row.picks + "answer ok\naction MillStopButton\n");
  const ProbeOutput r = probe_test::Probe("--home " + Shell(home.string() + "/") + " --open " + Shell(path) +
                                          " --log --nc " + Shell(temp.File("out.nc")) + " " +
                                          Shell(temp.File("s.probe")));
  ASSERT_EQ(r.status, 0) << r.out.substr(0, 3000);
  EXPECT_EQ(r.out.find("beep"), std::string::npos) << r.out.substr(0, 3000);
  std::vector<std::string> nc;
  std::istringstream in(temp.Read("out.nc"));
  for (std::string line; std::getline(in, line);) nc.push_back(line);
  ASSERT_NE(std::find(nc.begin(), nc.end(), "(MILL-2)"), nc.end()) << r.out.substr(0, 3000);
  // Inside the triangle 0 <= y <= x - x0 <= 10: the distance to its walls.
  const auto wallDistance = [&](double x, double y) {
    x -= x0;
    return std::min({y, 10 - x, (x - y) / std::sqrt(2.0)});
  };
  double nearest = 1e9;
  int samples = 0;
  pocket_test::SampleCuts(nc, 0.01, [&](double x, double y) {
    ++samples;
    nearest = std::min(nearest, wallDistance(x, y));
  });
  ASSERT_GT(samples, 0);
  EXPECT_GE(nearest, 1 - 0.002);
  // The outermost ring runs along the walls.
  EXPECT_LT(nearest, 1.1);
}

INSTANTIATE_TEST_SUITE_P(Probe, PocketOnThickPolyline,
                         testing::Values(PocketRow{"DxfContourParallel", File::R2000Dxf, "0xB080", "type 107,3\n"},
                                         PocketRow{"DxfZigzag", File::R2000Dxf, "0xB090", "type 107,3\n"},
                                         PocketRow{"DxfIsland", File::R2000Dxf, "0xB100", "key n\ntype 107,3\n"},
                                         PocketRow{"DwgContourParallel", File::R2000Dwg, "0xB080", "type 107,3\n"},
                                         PocketRow{"DwgZigzag", File::R2000Dwg, "0xB090", "type 107,3\n"},
                                         PocketRow{"DwgIsland", File::R2000Dwg, "0xB100", "key n\ntype 107,3\n"}),
                         [](const testing::TestParamInfo<PocketRow>& i) { return std::string(i.param.name); });

}  // namespace polyline_sides
