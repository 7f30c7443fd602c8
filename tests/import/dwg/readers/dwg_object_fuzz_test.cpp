// Random bit strings fed to every reader of the class table: no reader may
// crash, read outside its object or loop without end, whatever counts and
// handles the bits announce.

#include <gtest/gtest.h>

#include <random>

#include "dwg_object_fixture.h"
#include "import/dwg/readers/dwg_class_table.h"
#include "import/dwg/readers/dwg_polyline.h"

namespace {

using namespace dwgtest;

TEST(ObjectReaders, RandomBitsNeverCrash) {
  FakeSource source;
  TcdDXFLayer layer;
  TcdDXFLineType lineType;
  TcdDXFBlock block;
  TcdDXFStyle style;
  // Small handles resolve to objects of every kind, wrong classes included.
  for (std::int32_t h = 0; h < 64; h += 4) {
    source.objects[h] = &layer;
    source.objects[h + 1] = &lineType;
    source.objects[h + 2] = &block;
    source.objects[h + 3] = &style;
  }
  std::mt19937 random(67);
  int read = 0;
  for (int type = 0; type <= kDwgLastType; ++type) {
    for (int round = 0; round < 1000; ++round) {
      std::unique_ptr<TdwgObject> object = NewObject(type, true, source.converter);
      if (!object) break;
      const std::uint8_t version = static_cast<std::uint8_t>(kR13 + random() % 4);
      // Every other object starts with a sound frame and common data, so
      // that the random part reaches the type's own fields.
      std::vector<std::uint8_t> bytes;
      if (round % 2 == 1) {
        DwgWriter w(version);
        w.Frame(0x20);
        const bool entity = dynamic_cast<TdwgEntity*>(object.get()) && type != 53 && type != 55 && type != 82;
        if (entity) w.CommonHead(DwgWriter::Common{});
        bytes = w.Pack();
        bytes.pop_back();  // its last bits run on into the random part
      }
      const std::size_t size = bytes.size() + random() % 160;
      // Mostly small values, so that counts and codes look plausible.
      while (bytes.size() < size)
        bytes.push_back(static_cast<std::uint8_t>(random() % 4 == 0 ? random() : random() % 3));
      if (ReadObject(*object, bytes, version, static_cast<std::int32_t>(random() % 32))) {
        ++read;
        object->References(source);
        object->GetOwner(source);
      }
    }
  }
  EXPECT_GT(read, 0);
}

TEST(ObjectReaders, ClassTable) {
  TcdDXFConverter converter;
  EXPECT_EQ(NewObject(4, false, converter), nullptr);   // BLOCK
  EXPECT_EQ(NewObject(5, false, converter), nullptr);   // ENDBLK
  EXPECT_EQ(NewObject(54, false, converter), nullptr);  // IMAGE only through the class map
  EXPECT_EQ(NewObject(83, true, converter), nullptr);
  EXPECT_EQ(NewObject(-1, true, converter), nullptr);
  ASSERT_NE(NewObject(54, true, converter), nullptr);
  EXPECT_TRUE(IsExactly<TcdDXFImageEnt>(NewObject(54, true, converter)->entity.get()));
  EXPECT_TRUE(IsExactly<TcdDXFDimension>(NewObject(26, false, converter)->entity.get()));
  EXPECT_TRUE(IsExactly<TcdDWGPolyline>(NewObject(77, false, converter)->entity.get()));
  EXPECT_TRUE(IsExactly<TcdDXFSolid>(NewObject(32, false, converter)->entity.get()));
  EXPECT_TRUE(IsExactly<TcdDXFAttrib>(NewObject(2, false, converter)->entity.get()));

  int created = 0;
  converter.OnCreate = {[](void* data, TcdDXFEntity*) { ++*static_cast<int*>(data); }, &created};
  NewObject(19, false, converter);
  EXPECT_EQ(created, 1);
}

}  // namespace
