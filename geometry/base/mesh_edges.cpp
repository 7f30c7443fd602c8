/*
 * Turns the faces or the row and column counts of a mesh into a list of vertex pairs. MeshEdgesOf
 * chooses the road: faces first, then a grid whose counts match the vertices, then damage. Both
 * builders add through an EdgeSet, which drops repeats.
 */
#include "geometry/base/mesh_edges.h"

#include <algorithm>
#include <set>
#include <utility>

namespace jv {

namespace {

// Keeps each edge once, whichever way round it is given.
class EdgeSet {
 public:
  explicit EdgeSet(std::vector<MeshEdge>& out) : out_(out) {}
  void Add(size_t i, size_t j) {
    // Compared by sorted pair but stored as given, so the first direction seen is the one kept.
    if (i == j || !seen_.insert({std::min(i, j), std::max(i, j)}).second) return;
    out_.push_back({i, j});
  }

 private:
  std::vector<MeshEdge>& out_;
  std::set<std::pair<size_t, size_t>> seen_;
};

void AddFaceEdges(MeshEdgeList& list, const std::vector<MeshFace>& faces, size_t vertices) {
  EdgeSet edges(list.edges);
  for (const MeshFace& face : faces) {
    // Widened first: the lowest int32 has no magnitude in an int32.
    int64_t corners[4];
    size_t count = 0;
    bool sound = true;
    for (const int32_t given : face) {
      if (given == 0) continue;
      const int64_t magnitude = given < 0 ? -int64_t{given} : int64_t{given};
      sound = sound && static_cast<uint64_t>(magnitude) <= vertices;
      corners[count++] = given;
    }
    if (!sound) {
      list.damaged = true;
      continue;
    }
    // Two corners make one edge, not the same edge there and back.
    const size_t sides = count == 2 ? 1 : count;
    for (size_t k = 0; count >= 2 && k < sides; ++k) {
      const int64_t from = corners[k], to = corners[(k + 1) % count];
      // The sign of the starting corner alone decides. Face (1, 0, 2, -3) closes up to 1, 2, -3
      // and gives edges 0-1 and 1-2, while 3 back to 1 is hidden; a neighbouring face may still
      // add it.
      if (from > 0) edges.Add(static_cast<size_t>(from) - 1, static_cast<size_t>(to < 0 ? -to : to) - 1);
    }
  }
}

// Counts of 16-bit or 32-bit fields: once bounded, their product fits.
bool GridOf(int64_t m, int64_t n, size_t vertices) {
  // The bounds must be tested before the product, which then stays below 2^62.
  return m >= 2 && n >= 2 && m <= INT32_MAX && n <= INT32_MAX && static_cast<uint64_t>(m * n) == vertices;
}

void AddGridEdges(MeshEdgeList& list, size_t rows, size_t columns, bool closedM, bool closedN) {
  EdgeSet edges(list.edges);
  for (size_t i = 0; i < rows; ++i) {
    for (size_t j = 0; j < columns; ++j) {
      // Closing a direction of only two vertices gives the same edge again, which EdgeSet drops.
      if (j + 1 < columns || closedN) edges.Add(i * columns + j, i * columns + (j + 1) % columns);
      if (i + 1 < rows || closedM) edges.Add(i * columns + j, ((i + 1) % rows) * columns + j);
    }
  }
}

}  // namespace

MeshEdgeList MeshEdgesOf(int32_t flags, int64_t m, int64_t n, const std::vector<MeshFace>& faces, size_t vertices) {
  MeshEdgeList list;
  if ((flags & kPolyfaceMesh) || !faces.empty()) {
    list.mesh = true;
    AddFaceEdges(list, faces, vertices);
  } else if (GridOf(m, n, vertices)) {
    list.mesh = true;
    AddGridEdges(list, static_cast<size_t>(m), static_cast<size_t>(n), (flags & kMeshClosedM) != 0,
                 (flags & kMeshClosedN) != 0);
  } else if (flags & kPolygonMesh) {
    list.mesh = list.damaged = true;
  }
  return list;
}

}  // namespace jv
