// The edges a mesh shows, from its flags, counts and faces: what every
// reader of meshes draws (the probe tests take them through the files).
#include "geometry/base/mesh_edges.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

// Named: the unity build puts this file beside others of the same words.
namespace mesh_edges_test {

using jv::MeshFace;

struct MeshCase {
  const char* name;
  int32_t flags;
  int64_t m, n;
  std::vector<MeshFace> faces;
  size_t vertices;
  bool mesh;
  std::vector<std::pair<size_t, size_t>> edges;  // 0-based, in order
  bool damaged = false;
};

void PrintTo(const MeshCase& c, std::ostream* os) { *os << c.name; }

constexpr int32_t kLowest = INT32_MIN;

const MeshCase kCases[] = {
    // a plain polyline: drawn along its vertices by the reader
    {"plain_polyline", 0, 0, 0, {}, 3, false, {}},
    {"plain_polyline_with_stray_counts", 1, 2, 3, {}, 5, false, {}},
    // a face record makes a polyface whatever the flags say
    {"face_without_polyface_flag", 0, 0, 0, {{1, 2, 3, 0}}, 3, true, {{0, 1}, {1, 2}, {2, 0}}},
    {"polyface_without_faces", jv::kPolyfaceMesh, 0, 0, {}, 4, true, {}},
    // an edge two faces share comes once, whichever way round
    {"shared_edge_once", jv::kPolyfaceMesh, 4, 2, {{1, 2, 3, 0}, {3, 1, 4, 0}}, 4, true,
     {{0, 1}, {1, 2}, {2, 0}, {0, 3}, {3, 2}}},
    // a negative corner hides the edge that starts there, not the one
    // that ends there
    {"hidden_edge", jv::kPolyfaceMesh, 4, 1, {{1, -2, 3, 4}}, 4, true, {{0, 1}, {2, 3}, {3, 0}}},
    {"two_corners_one_edge", jv::kPolyfaceMesh, 2, 1, {{2, 0, 1, 0}}, 2, true, {{1, 0}}},
    {"one_corner_no_edge", jv::kPolyfaceMesh, 2, 1, {{0, 0, 2, 0}}, 2, true, {}},
    {"repeated_corner_no_edge_to_itself", jv::kPolyfaceMesh, 2, 1, {{1, 1, 2, 0}}, 2, true, {{0, 1}}},
    // a face naming a vertex the mesh lacks is left out whole, not drawn
    // as the triangle of its other corners
    {"corner_past_the_vertices", jv::kPolyfaceMesh, 4, 2, {{1, 2, 3, 5}, {1, 3, 4, 0}}, 4, true,
     {{0, 2}, {2, 3}, {3, 0}}, true},
    {"hidden_corner_past_the_vertices", jv::kPolyfaceMesh, 4, 1, {{1, 2, -5, 0}}, 4, true, {}, true},
    {"lowest_integer_corner", jv::kPolyfaceMesh, 4, 1, {{kLowest, 1, 2, 0}}, 4, true, {}, true},
    {"polygon_mesh_open", jv::kPolygonMesh, 2, 2, {}, 4, true, {{0, 1}, {0, 2}, {1, 3}, {2, 3}}},
    // two rows closed in M: the way back is the edge already given
    {"polygon_mesh_two_rows_closed_both", jv::kPolygonMesh | jv::kMeshClosedM | jv::kMeshClosedN, 2, 2, {}, 4, true,
     {{0, 1}, {0, 2}, {1, 3}, {2, 3}}},
    {"polygon_mesh_closed_in_n", jv::kPolygonMesh | jv::kMeshClosedN, 2, 3, {}, 6, true,
     {{0, 1}, {0, 3}, {1, 2}, {1, 4}, {2, 0}, {2, 5}, {3, 4}, {4, 5}, {5, 3}}},
    // counts that make the vertices make a mesh without the flag
    {"grid_without_the_flag", 0, 2, 2, {}, 4, true, {{0, 1}, {0, 2}, {1, 3}, {2, 3}}},
    {"polygon_mesh_counts_short", jv::kPolygonMesh, 2, 3, {}, 5, true, {}, true},
    {"polygon_mesh_of_one_row", jv::kPolygonMesh, 1, 4, {}, 4, true, {}, true},
    {"polygon_mesh_negative_counts", jv::kPolygonMesh, -2, -2, {}, 4, true, {}, true},
    // a product past 64 bits must not wrap round to the vertex count
    {"polygon_mesh_counts_past_int32", jv::kPolygonMesh, int64_t{1} << 32, int64_t{1} << 32, {}, 0, true, {}, true},
};

class MeshEdges : public testing::TestWithParam<MeshCase> {};

TEST_P(MeshEdges, GivesTheVisibleEdgesOnceOrSaysDamage) {
  const MeshCase& c = GetParam();
  const jv::MeshEdgeList got = jv::MeshEdgesOf(c.flags, c.m, c.n, c.faces, c.vertices);
  EXPECT_EQ(got.mesh, c.mesh);
  EXPECT_EQ(got.damaged, c.damaged);
  std::vector<std::pair<size_t, size_t>> edges;
  for (const jv::MeshEdge& e : got.edges) {
    EXPECT_LT(e.from, c.vertices);
    EXPECT_LT(e.to, c.vertices);
    edges.emplace_back(e.from, e.to);
  }
  EXPECT_EQ(edges, c.edges);
}

INSTANTIATE_TEST_SUITE_P(Meshes, MeshEdges, testing::ValuesIn(kCases),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace mesh_edges_test
