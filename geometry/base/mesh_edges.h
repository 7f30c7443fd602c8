#pragma once

// The edges a polyface or polygon mesh shows in plan, by the numbers of its
// vertices: one rule for every reader that brings meshes in, so that no
// road draws a line to a face record's position or misses an edge.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace jv {

// An edge between two vertices, by their 0-based numbers.
struct MeshEdge {
  size_t from = 0, to = 0;
  bool operator==(const MeshEdge&) const = default;
};

// A face of a polyface mesh: its corners by 1-based vertex numbers, 0 for
// a corner it does not have; a negative number hides the edge that starts
// at that corner.
using MeshFace = std::array<int32_t, 4>;

// The polyline flags (group 70) that say what its vertices make.
inline constexpr int32_t kMeshClosedM = 1, kPolygonMesh = 16, kMeshClosedN = 32, kPolyfaceMesh = 64;

struct MeshEdgeList {
  bool mesh = false;  // false: a plain polyline, drawn along its vertices
  std::vector<MeshEdge> edges;  // each edge once, in the order the mesh gives them
  // Left out as damage, the edges of what was sound kept: a face naming a
  // vertex the mesh does not have (dropping the corner would join two
  // corners no edge joins), or a polygon mesh whose counts are below 2 or
  // do not make its vertices (a chain through its rows would join vertices
  // no edge joins).
  bool damaged = false;
};

// What a polyline of `flags` over `vertices` path vertices makes when it
// is a mesh. A polyface (flag 64, or any face given) shows the visible
// edges of its faces, a face of two corners being one edge. A polygon mesh
// of `m` rows of `n` vertices, given row by row, shows its rows and
// columns, the last row joined to the first when closed in M (flag 1), the
// last column to the first when closed in N (flag 32); counts that make
// its vertices make one without flag 16 too.
MeshEdgeList MeshEdgesOf(int32_t flags, int64_t m, int64_t n, const std::vector<MeshFace>& faces, size_t vertices);

}  // namespace jv
