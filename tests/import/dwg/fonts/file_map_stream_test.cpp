/*
 * Tests a stream whose memory is a mapping of a file, comparing what the stream reports while open
 * with what the file holds afterwards. Put writes the starting bytes, the stream lives in an inner
 * block, and Slurp reads the file once that block has ended. The block matters because the file
 * can be longer than the stream while it is open, and closing the stream cuts it to size. Errors
 * are checked both from growing an open stream and from the constructor.
 */
#include "import/dwg/fonts/file_map_stream.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/temp_folder.h"

namespace jv::dwg {
namespace {

// A file that cannot be opened gives an empty string, so a missing file shows up as a failed
// comparison.
std::string Slurp(const std::filesystem::path& P) {
  std::ifstream in(P, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The temporary closes at the end of the statement, so the bytes are in the file before a stream
// maps it.
void Put(const std::filesystem::path& P, const std::string& Bytes) {
  std::ofstream(P, std::ios::binary) << Bytes;
}

TEST(FileMapStream, CreatedFileEndsWhereTheStreamEnds) {
  TempFolder dir;
  const auto path = dir / "new.bin";
  Put(path, std::string(500, 'x'));  // replaced
  {
    TFileMapStream s(path.string(), fmCreate);
    EXPECT_FALSE(s.ReadOnly);
    EXPECT_EQ(s.Size(), 0);
    EXPECT_EQ(s.Write("hello", 5), 5);
    // Growth maps whole steps of Delta, not the bytes asked for.
    EXPECT_EQ(std::filesystem::file_size(path), 65536u);
  }
  EXPECT_EQ(Slurp(path), "hello");
}

TEST(FileMapStream, OpenedFileIsReadInPlaceAndWrittenBack) {
  TempFolder dir;
  const auto path = dir / "old.bin";
  Put(path, "0123456789");
  {
    TFileMapStream s(path.string(), fmOpenReadWrite);
    EXPECT_EQ(s.FileSize, 10);
    ASSERT_EQ(s.Size(), 10);
    char buf[4] = {};
    EXPECT_EQ(s.Read(buf, 4), 4);
    EXPECT_EQ(std::string(buf, 4), "0123");
    // The read left the position at 4, so AB replaces bytes 4 and 5. Flush must make them visible
    // to a separate reader while the stream is still open.
    s.Write("AB", 2);
    s.Flush();
    EXPECT_EQ(Slurp(path).substr(0, 6), "0123AB");
    s.Seek(0, TMemoryStream::soEnd);
    s.Write("tail", 4);
  }
  EXPECT_EQ(Slurp(path), "0123AB6789tail");
}

TEST(FileMapStream, ShorterStreamCutsTheFile) {
  TempFolder dir;
  const auto path = dir / "cut.bin";
  Put(path, "0123456789");
  {
    TFileMapStream s(path.string(), fmOpenReadWrite);
    s.SetSize(3);
  }
  EXPECT_EQ(Slurp(path), "012");
}

TEST(FileMapStream, GrowthBackToTheOldSizeLeavesTheFileAsItWas) {
  TempFolder dir;
  const auto path = dir / "same.bin";
  Put(path, "abc");
  {
    TFileMapStream s(path.string(), fmOpenReadWrite);
    // 100000 bytes need more than one step of 65536, so the file really grows before it is cut
    // back to 3.
    s.SetSize(100000);
    s.SetSize(3);
  }
  EXPECT_EQ(Slurp(path), "abc");
}

TEST(FileMapStream, ReadOnlyStreamNeverChangesTheFile) {
  TempFolder dir;
  const auto path = dir / "ro.bin";
  Put(path, "abcdef");
  {
    TFileMapStream s(path.string(), fmOpenRead);
    EXPECT_TRUE(s.ReadOnly);
    s.Write("XY", 2);  // inside the mapping: memory only
    EXPECT_EQ(s.Memory()[0], 'X');
    s.Seek(0, TMemoryStream::soEnd);
    EXPECT_THROW(s.Write("more", 4), EFileMapError);
  }
  EXPECT_EQ(Slurp(path), "abcdef");
}

TEST(FileMapStream, GrowthThatFailsKeepsTheFileAndTheStream) {
  TempFolder dir;
  const auto path = dir / "big.bin";
  Put(path, "keep me");
  {
    TFileMapStream s(path.string(), fmOpenReadWrite);
    // 2 to the power 62 bytes cannot be mapped. The failure must leave the old size, readable
    // memory and file length, not a half-grown stream.
    EXPECT_THROW(s.SetSize(int64_t(1) << 62), EFileMapError);
    ASSERT_EQ(s.Size(), 7);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(s.Memory()), 7), "keep me");
    EXPECT_EQ(std::filesystem::file_size(path), 7u);
  }
  EXPECT_EQ(Slurp(path), "keep me");
}

TEST(FileMapStream, DeltaIsAPowerOfTwo) {
  TempFolder dir;
  TFileMapStream s((dir / "d.bin").string(), fmCreate);
  // The step is rounded up to the next power of two: 5000 lies between 4096 and 8192. One written
  // byte then takes a whole step of file.
  s.SetDelta(5000);
  EXPECT_EQ(s.Delta, 8192);
  s.Write("x", 1);
  EXPECT_EQ(std::filesystem::file_size(dir / "d.bin"), 8192u);
}

struct FailCase {
  const char* name;
  uint16_t mode;
  const char* file;  // relative to the folder
  const char* message;
};
void PrintTo(const FailCase& c, std::ostream* os) { *os << c.name; }
class FileMapFailTest : public testing::TestWithParam<FailCase> {};
TEST_P(FileMapFailTest, RaisesTheFileError) {
  TempFolder dir;
  std::filesystem::create_directories(dir / "sub");
  const std::string name = (dir / GetParam().file).string();
  // Either exception type is accepted; the message is what tells opening from creating. Any other
  // type escapes and fails the test.
  try {
    TFileMapStream s(name, GetParam().mode);
    FAIL() << "no error";
  } catch (const EFOpenError& e) {
    EXPECT_EQ(e.what(), "\"" + name + "\" file " + GetParam().message);
  } catch (const EFCreateError& e) {
    EXPECT_EQ(e.what(), "\"" + name + "\" file " + GetParam().message);
  }
}
const FailCase kFails[] = {
    {"missing_file", fmOpenRead, "none.bin", "opening failure"},
    {"folder_opened", fmOpenReadWrite, "sub", "opening failure"},
    {"create_in_missing_folder", fmCreate, "nowhere/new.bin", "creating failure"},
};
INSTANTIATE_TEST_SUITE_P(Streams, FileMapFailTest, testing::ValuesIn(kFails),
                         [](const auto& i) { return std::string(i.param.name); });

// There are no bytes to map in an empty file, yet opening it works and a refused write leaves the
// size at 0.
TEST(FileMapStream, EmptyReadOnlyFileCannotGrow) {
  TempFolder dir;
  Put(dir / "empty.bin", "");
  TFileMapStream s((dir / "empty.bin").string(), fmOpenRead);
  EXPECT_EQ(s.Size(), 0);
  EXPECT_THROW(s.Write("x", 1), EFileMapError);
  EXPECT_EQ(s.Size(), 0);
}

}  // namespace
}  // namespace jv::dwg
