// The R13-R2004 file reader on hand-built AC1015 files: the object map's
// blocks, references to objects later in the map, owned runs, and offsets
// that point outside the file.

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <span>

#include "dwg_object_fixture.h"
#include "r2000_fixture.h"
#include "import/dwg/model/drawn_entities.h"
#include "import/dwg/model/groups.h"
#include "import/dwg/readers/dwg_file_reader.h"

namespace {

using namespace dwgtest;

Object CraftedLine(std::uint32_t handle, std::uint32_t layer) {
  DwgWriter w(kR2000);
  const DwgWriter::Common c;
  w.BS(19).Frame(handle).CommonHead(c);
  w.B(1).RD(1).DD(1, 5).RD(2).DD(2, 6).BT(0).BE();
  return w.CommonHandles(c, layer, 0).Pack();
}

Object CraftedLayer(std::uint32_t handle, std::string_view name) {
  DwgWriter w(kR2000);
  w.BS(51).Frame(handle).BL(0).T(name).B(1).BS(0).B(0);
  return w.BS(0).BS(3).H(4, 1).H(4, 7).H(3, 0).H(5, 0).H(5, 0).H(5, 0).Pack();
}

Object PolylineObject(std::uint32_t handle, std::uint32_t first, std::uint32_t last) {
  DwgWriter w(kR2000);
  const DwgWriter::Common c;
  w.BS(15).Frame(handle).CommonHead(c);
  w.BS(0).BS(0).Pt2BD(0, 0).BT(0).BD(0).BE();
  return w.CommonHandles(c, 0, 0).H(4, first).H(4, last).H(3, 0).Pack();
}

// A vertex owned by the polyline at 0x40.
Object VertexObject(std::uint32_t handle, double x) {
  DwgWriter w(kR2000);
  DwgWriter::Common c;
  c.entityMode = 0;
  w.BS(10).Frame(handle).CommonHead(c);
  w.RC(0).Pt3BD(x, 0, 0).BD(0).BD(0).BD(0).BD(0);
  return w.CommonHandles(c, 0, 0).Pack();
}

struct CraftedLoaded {
  TcdDWGConverter converter;
  std::vector<std::uint8_t> bytes;
  std::map<std::int32_t, int> reads;  // by handle
  std::vector<std::int32_t> order;
  explicit CraftedLoaded(std::vector<std::uint8_t> b) : bytes(std::move(b)) {
    auto reader = CreateDwgReader(converter, bytes);
    reader->OnObject = [this](int, TcdDXFEntity* e) {
      ++reads[e->GetHandle()];
      order.push_back(e->GetHandle());
    };
    reader->ReadFile();
  }
};

TEST(DwgFileMap, BlocksRestartAndLaterLayersAreReadOnDemand) {
  R15File file;
  file.objects = {{0x10, CraftedLine(0x10, 0x30)}, {0x30, CraftedLayer(0x30, "WALLS")}};
  // The second block restarts from handle 0 and offset 0; the pair after
  // the layer points past the end of the file.
  file.blocks = {{{0x10, 0}}, {{0x30, 1}, {0x31, -1 - 1000000}}};
  // Nothing after the block of size 2 counts.
  file.after = {{{0x50, 0}}};
  CraftedLoaded l(file.Build());
  ASSERT_EQ(l.converter.GetCount(csEntities), 1);
  auto* line = As<TcdDXFLine>(l.converter.GetEntity(0));
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->Point2.X, 5);
  ASSERT_NE(line->GetLayer(), nullptr);
  EXPECT_EQ(line->GetLayer()->Name, "WALLS");
  EXPECT_EQ(l.reads[0x30], 1);
  EXPECT_EQ(l.reads.count(0x50), 0u);
}

// The x of each vertex of the one polyline read.
std::vector<double> VertexXs(const TcdDWGConverter& Converter) {
  std::vector<double> xs;
  if (Converter.GetCount(csEntities) != 1) return xs;
  if (auto* poly = As<TcdDXFPolyline>(Converter.GetEntity(0)))
    for (const auto& v : poly->Vertexes) xs.push_back(static_cast<TcdDXFVertex&>(*v).Point.X);
  return xs;
}

TEST(DwgFileMap, VerticesAreReadAsTheirPolylinesRun) {
  R15File file;
  // The vertices come first in the map: the first one reads its owner,
  // whose run reads the second; the sequential pass skips both.
  file.objects = {{0x10, VertexObject(0x10, 1)}, {0x11, VertexObject(0x11, 2)},
                  {0x40, PolylineObject(0x40, 0x10, 0x11)}};
  file.blocks = {{{0x10, 0}, {0x11, 1}, {0x40, 2}}};
  CraftedLoaded l(file.Build());
  EXPECT_EQ(VertexXs(l.converter), (std::vector<double>{1, 2}));
  // Vertices keep no handle of their own.
  EXPECT_EQ(l.reads[-1], 2);
  EXPECT_EQ(l.reads[0x40], 1);
}

Object LayoutObject(std::uint32_t handle) {
  DwgWriter w(kR2000);
  w.BS(82).Frame(handle);
  w.BL(0).T("setup").T("printer").BS(0);
  for (int i = 0; i < 6; ++i) w.BD(0);
  w.T("A4").Pt2BD(0, 0).BS(0).BS(0).BS(0).Pt2BD(0, 0).Pt2BD(0, 0).T("").Pt2BD(1, 1).T("").BS(0);
  w.Pt3BD(0, 0, 0);
  w.T("Sheet 7").BS(3).BS(0).Pt3BD(0, 0, 0).Pt2RD(0, 0).Pt2RD(297, 210).Pt3BD(0, 0, 0).Pt3BD(1, 0, 0);
  w.Pt3BD(0, 1, 0).BD(0).BS(0).Pt3BD(0, 0, 0).Pt3BD(0, 0, 0);
  return w.H(4, 1).H(4, 2).H(3, 0).H(5, 0).H(4, 0).Pack();
}

TEST(DwgFileMap, LayoutsInAnOwnedRunWaitForTheSequentialPass) {
  R15File file;
  file.objects = {{0x10, VertexObject(0x10, 1)}, {0x11, LayoutObject(0x11)}, {0x12, VertexObject(0x12, 3)},
                  {0x40, PolylineObject(0x40, 0x10, 0x12)}};
  file.blocks = {{{0x10, 0}, {0x11, 1}, {0x12, 2}, {0x40, 3}}};
  CraftedLoaded l(file.Build());
  EXPECT_EQ(VertexXs(l.converter), (std::vector<double>{1, 3}));
  // Vertices keep no handle: -1.
  EXPECT_EQ(l.order, (std::vector<std::int32_t>{-1, 0x40, -1, 0x11}));
  int sheets = 0;
  for (int i = 0; i < l.converter.GetLayoutsCount(); ++i) sheets += l.converter.GetLayout(i)->Name == "Sheet 7";
  EXPECT_EQ(sheets, 1);
}

// The bytes placed at the end of readable memory, with a page that cannot
// be read after them: a read past their end faults and ends the test.
class GuardedCopy {
 public:
  explicit GuardedCopy(const std::vector<std::uint8_t>& bytes) {
    const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const std::size_t body = std::max<std::size_t>(1, (bytes.size() + page - 1) / page) * page;
    size_ = body + page;
    void* base = mmap(nullptr, size_, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base == MAP_FAILED) return;
    base_ = static_cast<std::uint8_t*>(base);
    if (mprotect(base_, body, PROT_READ | PROT_WRITE) != 0) return;
    data_ = base_ + body - bytes.size();
    std::copy(bytes.begin(), bytes.end(), data_);
    n_ = bytes.size();
  }
  ~GuardedCopy() {
    if (base_) munmap(base_, size_);
  }
  bool Ready() const { return data_ != nullptr; }
  std::span<const std::uint8_t> Bytes() const { return {data_, n_}; }

 private:
  std::uint8_t* base_ = nullptr;
  std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0, n_ = 0;
};

TEST(DwgFileMap, CutCopiesNeverReadOutside) {
  R15File file;
  file.objects = {{0x10, VertexObject(0x10, 1)}, {0x11, VertexObject(0x11, 2)},
                  {0x40, PolylineObject(0x40, 0x10, 0x11)}, {0x41, CraftedLine(0x41, 0x30)},
                  {0x30, CraftedLayer(0x30, "WALLS")}};
  file.blocks = {{{0x10, 0}, {0x11, 1}}, {{0x30, 4}, {0x40, 2}, {0x41, 3}}};
  const auto bytes = file.Build();
  // The whole file gives the polyline and the line.
  {
    GuardedCopy whole(bytes);
    ASSERT_TRUE(whole.Ready());
    TcdDWGConverter converter;
    auto reader = CreateDwgReader(converter, whole.Bytes());
    ASSERT_NO_THROW(reader->ReadFile());
    ASSERT_EQ(converter.GetCount(csEntities), 2);
  }
  // Every cut copy is refused or read short, within its bytes.
  int refused = 0;
  for (std::size_t n = 0; n < bytes.size(); ++n) {
    GuardedCopy part(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n)));
    ASSERT_TRUE(part.Ready());
    TcdDWGConverter converter;
    try {
      auto reader = CreateDwgReader(converter, part.Bytes());
      reader->ReadFile();
      EXPECT_LE(converter.GetCount(csEntities), 2) << n;
    } catch (const EdwgError&) {
      ++refused;
    }
  }
  EXPECT_GT(refused, 0) << "a copy cut inside the header is refused";
}

}  // namespace
