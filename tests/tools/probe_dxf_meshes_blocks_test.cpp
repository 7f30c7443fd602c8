// The DXF-read item and File ▸ Open side by side over meshes and over
// references to blocks the file lacks. A polyface mesh comes in as the
// visible edges of its faces, each once, and a polygon mesh as its rows and
// columns, open or closed in M and N, never as a chain through its records
// (once a line to the face records' (0,0)); a mesh whose numbers name
// vertices it lacks is named as left out, and what was sound of it comes
// in. An INSERT or DIMENSION of a block the file does not define is named;
// one of a block defined empty draws nothing and needs no word.
#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "probe_open_drawing.h"
#include "probe_runner.h"
#include "probe_shapes.h"
#include "temp_folder.h"

// Named: the probe's test files are also built as one unit.
namespace dxf_meshes_blocks {

using probe_open::LeftOutSaying;
using probe_shapes::LineShape;
using probe_shapes::Listed;
using probe_shapes::Shapes;
using probe_test::LinesStartingWith;
using probe_test::ProbeOutput;
using probe_test::Shell;

struct Point {
  double x, y;
};
using Edges = std::vector<std::pair<int, int>>;  // by 1-based vertex numbers

std::string Number(double v) {
  std::ostringstream s;
  s.precision(17);
  s << v;
  return s.str();
}

std::string Vertex(const Point& p, int flags, const char* subclass) {
  return "0\nVERTEX\n5\n1\n100\nAcDbEntity\n8\n0\n100\nAcDbVertex\n100\n" + std::string(subclass) + "\n10\n" +
         Number(p.x) + "\n20\n" + Number(p.y) + "\n30\n1.5\n70\n" + std::to_string(flags) + "\n";
}

// A polyface mesh: its vertices, then its face records (at 0,0 as writers
// put them), each corner by vertex number, negative for a hidden edge.
std::string Polyface(const std::vector<Point>& points, const std::vector<std::vector<int>>& faces) {
  std::string s = "0\nPOLYLINE\n5\n1\n100\nAcDbEntity\n8\n0\n100\nAcDbPolyFaceMesh\n66\n1\n10\n0\n20\n0\n30\n0\n"
                  "70\n64\n71\n" + std::to_string(points.size()) + "\n72\n" + std::to_string(faces.size()) + "\n";
  for (const Point& p : points) s += Vertex(p, 192, "AcDbPolyFaceMeshVertex");
  for (const auto& face : faces) {
    s += "0\nVERTEX\n5\n1\n100\nAcDbEntity\n8\n0\n100\nAcDbFaceRecord\n10\n0\n20\n0\n30\n0\n70\n128\n";
    for (size_t k = 0; k < face.size(); ++k) s += std::to_string(71 + k) + "\n" + std::to_string(face[k]) + "\n";
  }
  return s + "0\nSEQEND\n5\n1\n100\nAcDbEntity\n8\n0\n";
}

// A polygon mesh of `m` rows of `n` vertices, given row by row; `counts`
// adds groups of its own (smooth densities), `frame` vertices go first as
// a smoothed mesh's control points.
std::string PolygonMesh(int flags, int m, int n, const std::vector<Point>& points, const std::string& counts = "",
                        const std::vector<Point>& frame = {}) {
  std::string s = "0\nPOLYLINE\n5\n1\n100\nAcDbEntity\n8\n0\n100\nAcDbPolygonMesh\n66\n1\n10\n0\n20\n0\n30\n0\n70\n" +
                  std::to_string(16 | flags) + "\n71\n" + std::to_string(m) + "\n72\n" + std::to_string(n) + "\n" +
                  counts;
  for (const Point& p : frame) s += Vertex(p, 16 | 64, "AcDbPolygonMeshVertex");
  for (const Point& p : points) s += Vertex(p, 64, "AcDbPolygonMeshVertex");
  return s + "0\nSEQEND\n5\n1\n100\nAcDbEntity\n8\n0\n";
}

// Rows of vertices leaning so that no edge lies on another.
std::vector<Point> Grid(int m, int n) {
  std::vector<Point> points;
  for (int i = 0; i < m; ++i)
    for (int j = 0; j < n; ++j) points.push_back({10.0 * j + 3 * i, 10.0 * i + j * j});
  return points;
}

const std::vector<Point> kSquare = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
const std::vector<Point> kSquareAndTip = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {20, 5}};
const std::string kLine = "0\nLINE\n8\n0\n10\n0\n20\n-20\n11\n50\n21\n-20\n";

std::string Dxf(const std::string& entities, const std::string& blocks = "") {
  return "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n" +
         (blocks.empty() ? "" : "0\nSECTION\n2\nBLOCKS\n" + blocks + "0\nENDSEC\n") + "0\nSECTION\n2\nENTITIES\n" +
         entities + "0\nENDSEC\n0\nEOF\n";
}

std::string Block(const std::string& name, const std::string& entities) {
  return "0\nBLOCK\n8\n0\n2\n" + name + "\n70\n0\n10\n0\n20\n0\n" + entities + "0\nENDBLK\n8\n0\n";
}

std::string Insert(const std::string& block, double x, double y, const std::string& more = "") {
  return "0\nINSERT\n8\n0\n2\n" + block + "\n10\n" + Number(x) + "\n20\n" + Number(y) + "\n" + more;
}

struct Shift {
  double dx = 0, dy = 0;
};

// The lines of `edges` between `points`, at each shift.
std::multiset<std::string> LinesOf(const std::vector<Point>& points, const Edges& edges,
                                   const std::vector<Shift>& shifts = {Shift{}}) {
  std::multiset<std::string> lines;
  for (const Shift& s : shifts)
    for (const auto& [a, b] : edges) {
      const Point &p = points[a - 1], &q = points[b - 1];
      lines.insert(LineShape(p.x + s.dx, p.y + s.dy, q.x + s.dx, q.y + s.dy));
    }
  return lines;
}

std::multiset<std::string> WithLine(std::multiset<std::string> shapes) {
  shapes.insert(LineShape(0, -20, 50, -20));
  return shapes;
}

struct Row {
  const char* name;
  std::string dxf;
  std::multiset<std::string> shapes;  // what both roads bring in
  const char* leftOut;                // the kinds the box names; "" for no box
};

void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }

const Row kRows[] = {
    // The square of two triangles whose shared diagonal both hide.
    {"polyface_hidden_diagonal", Dxf(Polyface(kSquare, {{1, 2, -3}, {3, 4, -1}})),
     LinesOf(kSquare, {{1, 2}, {2, 3}, {3, 4}, {4, 1}}), ""},
    {"polyface_shared_edge_once", Dxf(Polyface(kSquare, {{1, 2, 3}, {1, 3, 4}})),
     LinesOf(kSquare, {{1, 2}, {2, 3}, {3, 1}, {3, 4}, {4, 1}}), ""},
    // A quadrilateral face beside a triangle, their shared edge hidden by
    // both.
    {"polyface_quad_and_triangle", Dxf(Polyface(kSquareAndTip, {{1, -2, 3, 4}, {2, 5, -3}})),
     LinesOf(kSquareAndTip, {{1, 2}, {3, 4}, {4, 1}, {2, 5}, {5, 3}}), ""},
    {"polyface_face_of_two_corners", Dxf(Polyface(kSquare, {{2, 4}})), LinesOf(kSquare, {{2, 4}}), ""},
    // A file of the old kind, without subclass markers or a header.
    {"polyface_r12",
     "0\nSECTION\n2\nENTITIES\n0\nPOLYLINE\n8\n0\n66\n1\n70\n64\n71\n4\n72\n1\n"
     "0\nVERTEX\n8\n0\n10\n0\n20\n0\n70\n192\n0\nVERTEX\n8\n0\n10\n10\n20\n0\n70\n192\n"
     "0\nVERTEX\n8\n0\n10\n10\n20\n10\n70\n192\n0\nVERTEX\n8\n0\n10\n0\n20\n10\n70\n192\n"
     "0\nVERTEX\n8\n0\n10\n0\n20\n0\n70\n128\n71\n1\n72\n2\n73\n3\n74\n-4\n0\nSEQEND\n8\n0\n0\nENDSEC\n0\nEOF\n",
     LinesOf(kSquare, {{1, 2}, {2, 3}, {3, 4}}), ""},
    // In a block placed twice: the edges with every copy.
    {"polyface_in_a_block",
     Dxf(Insert("MESH", 100, 0) + Insert("MESH", 200, 50), Block("MESH", Polyface(kSquare, {{1, 2, 3}, {1, 3, 4}}))),
     LinesOf(kSquare, {{1, 2}, {2, 3}, {3, 1}, {3, 4}, {4, 1}}, {{100, 0}, {200, 50}}), ""},
    {"polygon_mesh_open", Dxf(PolygonMesh(0, 2, 3, Grid(2, 3))),
     LinesOf(Grid(2, 3), {{1, 2}, {2, 3}, {4, 5}, {5, 6}, {1, 4}, {2, 5}, {3, 6}}), ""},
    {"polygon_mesh_closed_in_n", Dxf(PolygonMesh(32, 2, 3, Grid(2, 3))),
     LinesOf(Grid(2, 3), {{1, 2}, {2, 3}, {3, 1}, {4, 5}, {5, 6}, {6, 4}, {1, 4}, {2, 5}, {3, 6}}), ""},
    {"polygon_mesh_closed_in_m", Dxf(PolygonMesh(1, 3, 2, Grid(3, 2))),
     LinesOf(Grid(3, 2), {{1, 2}, {3, 4}, {5, 6}, {1, 3}, {3, 5}, {5, 1}, {2, 4}, {4, 6}, {6, 2}}), ""},
    {"polygon_mesh_closed_in_m_and_n", Dxf(PolygonMesh(33, 3, 3, Grid(3, 3))),
     LinesOf(Grid(3, 3), {{1, 2}, {2, 3}, {3, 1}, {4, 5}, {5, 6}, {6, 4}, {7, 8}, {8, 9}, {9, 7},
                          {1, 4}, {4, 7}, {7, 1}, {2, 5}, {5, 8}, {8, 2}, {3, 6}, {6, 9}, {9, 3}}),
     ""},
    // Two rows closed in M: the way back is the edge already drawn.
    {"polygon_mesh_two_rows_closed_in_m", Dxf(PolygonMesh(1, 2, 2, Grid(2, 2))),
     LinesOf(Grid(2, 2), {{1, 2}, {3, 4}, {1, 3}, {2, 4}}), ""},
    // Smoothed: the surface's vertices by the densities, its control
    // points off the drawn surface.
    {"polygon_mesh_smoothed",
     Dxf(PolygonMesh(4, 2, 2, Grid(2, 3), "73\n2\n74\n3\n75\n6\n", {{-50, -50}, {-40, -50}, {-50, -40}, {-40, -40}})),
     LinesOf(Grid(2, 3), {{1, 2}, {2, 3}, {4, 5}, {5, 6}, {1, 4}, {2, 5}, {3, 6}}), ""},
    // A spline-fit polyline's frame points are off its path.
    {"splined_polyline_frame_points",
     Dxf("0\nPOLYLINE\n8\n0\n66\n1\n70\n4\n0\nVERTEX\n8\n0\n10\n0\n20\n30\n70\n16\n"
         "0\nVERTEX\n8\n0\n10\n10\n20\n0\n70\n8\n0\nVERTEX\n8\n0\n10\n20\n20\n5\n70\n8\n"
         "0\nVERTEX\n8\n0\n10\n50\n20\n30\n70\n16\n0\nVERTEX\n8\n0\n10\n30\n20\n0\n70\n8\n0\nSEQEND\n8\n0\n"),
     {LineShape(10, 0, 20, 5), LineShape(20, 5, 30, 0)}, ""},
    // Damage: counts that do not make the vertices give no grid to draw.
    {"polygon_mesh_counts_past_its_vertices", Dxf(PolygonMesh(0, 2, 3, Grid(2, 2)) + kLine), WithLine({}),
     "POLYLINE 1"},
    // Damage: a face naming vertex 9 of 4 is left out; the sound one stays.
    {"polyface_face_past_its_vertices", Dxf(Polyface(kSquare, {{1, 2, 3}, {1, 3, 9}}) + kLine),
     WithLine(LinesOf(kSquare, {{1, 2}, {2, 3}, {3, 1}})), "POLYLINE 1"},
    {"polyface_lowest_integer_corner", Dxf(Polyface(kSquare, {{1, 2, 3}, {-2147483648, 3, 4}}) + kLine),
     WithLine(LinesOf(kSquare, {{1, 2}, {2, 3}, {3, 1}})), "POLYLINE 1"},
    // References to blocks the file lacks.
    {"insert_of_a_missing_block", Dxf(Insert("NONE", 5, 5) + kLine), WithLine({}), "INSERT 1"},
    {"insert_array_of_a_missing_block", Dxf(Insert("NONE", 5, 5, "70\n3\n71\n2\n44\n10\n45\n10\n") + kLine),
     WithLine({}), "INSERT 1"},
    {"dimension_of_a_missing_block", Dxf("0\nDIMENSION\n8\n0\n2\n*D7\n10\n0\n20\n0\n70\n0\n" + kLine),
     WithLine({}), "DIMENSION 1"},
    {"insert_of_an_empty_block", Dxf(Insert("EMPTY", 5, 5) + kLine, Block("EMPTY", "")), WithLine({}), ""},
};

enum class Road { Open, DxfReadItem };

ProbeOutput ReadOn(Road road, const std::string& path) {
  if (road == Road::Open) return probe_test::Probe("--no-early-read --open " + Shell(path) + " --dump --log");
  return probe_test::ProbeScript("file " + path + "\naction DXFReadItem\n");
}

class DxfMeshesBlocks : public testing::TestWithParam<Row> {};

TEST_P(DxfMeshesBlocks, BothRoadsBringInTheSameAndNameTheSame) {
  const Row& row = GetParam();
  TempFolder temp("jv_probe_dxf_meshes_blocks");
  temp.Write("m.dxf", row.dxf);
  for (const Road road : {Road::Open, Road::DxfReadItem}) {
    SCOPED_TRACE(road == Road::Open ? "File > Open" : "DXF-read item");
    const ProbeOutput r = ReadOn(road, temp.File("m.dxf"));
    ASSERT_EQ(r.status, 0) << r.out.substr(0, 3000);
    EXPECT_EQ(Shapes(r.out), row.shapes) << Listed(Shapes(r.out));
    const auto messages = LinesStartingWith(r.out, "message ");
    if (*row.leftOut == '\0') {
      EXPECT_TRUE(messages.empty()) << r.out.substr(0, 3000);
      continue;
    }
    ASSERT_EQ(messages.size(), 1u) << r.out.substr(0, 3000);
    EXPECT_NE(messages[0].find(LeftOutSaying(row.leftOut)), std::string::npos)
        << messages[0];
  }
}

INSTANTIATE_TEST_SUITE_P(Probe, DxfMeshesBlocks, testing::ValuesIn(kRows),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace dxf_meshes_blocks
