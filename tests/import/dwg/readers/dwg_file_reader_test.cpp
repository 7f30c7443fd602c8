// The DWG file readers on the shared sample drawings: versions, refusals,
// entity counts, values against the property dumps, header values, and
// damaged copies.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "import/dwg/model/drawn_entities.h"
#include "import/dwg/model/groups.h"
#include "import/dwg/readers/dwg12_reader.h"
#include "import/dwg/readers/dwg_class_table.h"
#include "import/dwg/readers/dwg_file_reader.h"
#include "seed_files.h"
#include "required_inputs.h"

namespace {

using namespace jv::dwg;
namespace fs = std::filesystem;

// The tests name their drawings relative to this folder, as in "libredwg/2000/Line.dwg".
fs::path Samples() { return fs::path(TestFolder("JORVAK_TESTDATA", JORVAK_TESTDATA_FALLBACK)) / "dwg"; }

// A macro rather than a function, so that the requirement is expanded inside the body of the test
// that states it. The message names the folder that was looked in.
#define NEED_SAMPLES()                                                                    \
  JV_REQUIRE_INPUT(fs::exists(Samples() / "libredwg"), "samples under " + Samples().string())

using Counts = std::map<std::string, int>;

// What one read leaves behind, kept after its reader is gone. The converter is held by pointer so
// that moving a Loaded leaves the converter where it is, and the entity pointers used as keys in
// types still match.
struct Loaded {
  std::unique_ptr<TcdDWGConverter> converter = std::make_unique<TcdDWGConverter>();
  std::vector<std::uint8_t> bytes;
  std::map<TcdDXFEntity*, int> types;
  // Stays 0 when the bytes were empty and no reader was made.
  std::uint8_t version = 0;
  int measurement = 0;
  float arrowSize = 0;
  std::string damage;  // what the reader noted as cut off, one note a line

  // Top-level entities of one space by type name.
  Counts Count(int PaperSpace = 0) const {
    Counts c;
    TcdDXFTable* s = converter->GetSection(csEntities);
    for (int i = 0; i < s->GetCount(); ++i) {
      TcdDXFEntity* e = s->GetEntity(i);
      if (e->GetPaperSpace() != PaperSpace) continue;
      // Looked up with find because the method is const, and so that an entity the reader never
      // reported counts under type -1 instead of passing for type 0.
      const auto it = types.find(e);
      const int t = it == types.end() ? -1 : it->second;
      // The same type number means different things before and after R12, so the version picks the
      // table that turns it into a name.
      ++c[version > kDwgLastR12 ? DwgEntityKind(t) : Dwg12EntityKind(t)];
    }
    return c;
  }
  // Gives the first entity in section order that is a T or derived from it, in whichever space it
  // lies, or null when there is none. The converter keeps the entity, so the Loaded must outlive
  // the pointer.
  template <class T> T* First() const {
    TcdDXFTable* s = converter->GetSection(csEntities);
    for (int i = 0; i < s->GetCount(); ++i)
      if (auto* e = dynamic_cast<T*>(s->GetEntity(i))) return e;
    return nullptr;
  }
};

// Runs one complete read and copies out what the tests compare. An EdwgError from choosing the
// reader or from reading passes through to the caller, and the partly filled result is lost with
// it.
Loaded LoadBytes(std::vector<std::uint8_t> Bytes) {
  Loaded l;
  // Moved into the result first, because the reader is handed l.bytes and not the parameter.
  l.bytes = std::move(Bytes);
  // Empty input comes back before a reader is made: no entities, version 0 and no damage note.
  // Callers that take an empty damage text to mean a whole read must rule out empty input
  // themselves.
  if (l.bytes.empty()) return l;
  auto reader = CreateDwgReader(*l.converter, l.bytes);
  l.version = reader->version;
  // Has to be set before ReadFile, which is when objects are reported. It writes into the local
  // result, so the reader must not run again after this function returns.
  reader->OnObject = [&l](int Type, TcdDXFEntity* E) { l.types[E] = Type; };
  reader->ReadFile();
  // These three are known only once the file is read, and they must be taken here because the
  // reader ends with this function.
  l.measurement = reader->Measurement();
  l.arrowSize = reader->ArrowSize();
  for (const DwgNote& n : reader->Damage()) l.damage += std::to_string(n.offset) + ": " + n.text + "\n";
  return l;
}

Loaded Load(const std::string& Name) { return LoadBytes(ReadWholeFile(Samples() / Name)); }

// Gives the message of the EdwgError that stopped the load, or an empty text when the load went
// through. An exception of another type is not caught and fails the test.
std::string RefusalOf(const std::vector<std::uint8_t>& Bytes) {
  try {
    LoadBytes(Bytes);
  } catch (const EdwgError& e) {
    return e.what();
  }
  return "";
}

// The messages are compared in full. XX1015 is refused although AC1015 is accepted, so the letters
// count as well as the digits.
TEST(DwgFileReader, VersionIndexesAndRefusals) {
  EXPECT_EQ(DWGVersion("AC1015"), 6);
  EXPECT_EQ(DWGVersion("AC1006"), 1);
  const struct {
    const char* text;
    const char* message;
  } refused[] = {
      {"AC1007", "Unsupported old DWG version ID: \"AC1007\""},
      {"AC1024", "Unsupported new DWG version ID: \"AC1024\""},
      {"XX1015", "Unsupported old DWG version ID: \"XX1015\""},
      {"AC1021", "Unsupported new DWG version ID: \"AC1021\""},
  };
  for (const auto& r : refused) {
    try {
      DWGVersion(r.text);
      // Reached only if the version was accepted. It records the failure without leaving the loop,
      // so the remaining versions are still tried.
      ADD_FAILURE() << r.text;
    } catch (const EdwgError& e) {
      EXPECT_EQ(std::string(e.what()), r.message);
    }
  }
  TcdDWGConverter c;
  // Six bytes are enough here: the kind of reader is chosen from the version text, and ReadFile is
  // never called on these.
  const std::vector<std::uint8_t> r15{'A', 'C', '1', '0', '1', '5'}, r10{'A', 'C', '1', '0', '0', '6'};
  EXPECT_EQ(dynamic_cast<Tdwg12Reader*>(CreateDwgReader(c, r15).get()), nullptr);
  EXPECT_NE(dynamic_cast<Tdwg12Reader*>(CreateDwgReader(c, r10).get()), nullptr);
}

TEST(DwgFileReader, SampleFilesOfOtherVersionsAreRefused) {
  NEED_SAMPLES();
  const std::pair<const char*, const char*> cases[] = {
      {"libredwg/r1.4/entities.dwg", "Unsupported old DWG version ID: \"AC1.40\""},
      {"libredwg/r2.10/block.dwg", "Unsupported old DWG version ID: \"AC2.10\""},
      {"libredwg/r2.10/entities.dwg", "Unsupported old DWG version ID: \"AC2.10\""},
      {"libredwg/example_2007.dwg", "Unsupported new DWG version ID: \"AC1021\""},
      {"libredwg/2018/Line.dwg", "Unsupported new DWG version ID: \"AC1032\""},
  };
  for (const auto& [file, message] : cases) EXPECT_EQ(RefusalOf(ReadWholeFile(Samples() / file)), message) << file;
}

TEST(DwgFileReader, PasswordProtectedR2004IsRefusedBeforeReading) {
  NEED_SAMPLES();
  auto bytes = ReadWholeFile(Samples() / "libredwg/2004/Line.dwg");
  // Offset 0x18 is byte 24, so it is still inside the 32 bytes that the resize below keeps.
  bytes[0x18] = 1;
  // Nothing after the header is looked at: cutting it off changes nothing.
  bytes.resize(0x20);
  EXPECT_EQ(RefusalOf(bytes), "Encrypted by password");
}

TEST(DwgFileReader, EmptyFileReadsNothing) {
  Loaded l = LoadBytes({});
  EXPECT_EQ(l.converter->GetCount(csEntities), 0);
}

TEST(DwgFileReader, EveryOtherSampleLoads) {
  NEED_SAMPLES();
  const char* files[] = {
      "libredwg/r2.6/entities.dwg", "libredwg/r2.6/dim.dwg",       "libredwg/r9/entities.dwg",
      "libredwg/r10/entities.dwg",  "libredwg/r10/tmp_line.dwg",   "libredwg/r11/entities-2d.dwg",
      "libredwg/r11/entities-3d.dwg", "libredwg/example_r13.dwg",  "libredwg/example_r14.dwg",
      "libredwg/r14/Leader.dwg",    "libredwg/r14/Constraints.dwg", "libredwg/sample_2000.dwg",
      "acadsharp/sample_AC1014.dwg", "acadsharp/sample_AC1015.dwg", "acadsharp/sample_AC1018.dwg"};
  // A whole file is read whole: nothing noted as cut off.
  for (const char* f : files) {
    SCOPED_TRACE(f);
    EXPECT_EQ(Load(f).damage, "");
  }
  // These two folders are taken as they are found, so a drawing added to either is covered without
  // being listed.
  for (const char* folder : {"libredwg/2000", "libredwg/2004"})
    for (const auto& entry : fs::directory_iterator(Samples() / folder)) {
      if (entry.path().extension() != ".dwg") continue;
      SCOPED_TRACE(entry.path().string());
      // Load puts the samples folder in front of the name, so the path is first made relative to
      // it.
      EXPECT_EQ(Load(fs::relative(entry.path(), Samples()).string()).damage, "");
    }
}

TEST(DwgFileReader, TopLevelEntitiesByType) {
  NEED_SAMPLES();
  const Counts r12Entities{{"3DFACE", 1}, {"ARC", 1},   {"ATTDEF", 1}, {"CIRCLE", 1}, {"DIMENSION", 1},
                           {"INSERT", 2}, {"LINE", 1},  {"POINT", 1},  {"POLYLINE", 2}, {"SOLID", 1},
                           {"SHAPE", 1},  {"TEXT", 1},   {"TRACE", 1}};
  // The closed polyline of r9 and r10 has its head in the extra entity
  // section, reached through a jump record; r2.6 has no such polyline.
  Counts r26 = r12Entities, r11 = r12Entities;
  r26["POLYLINE"] = 1;
  r11["POLYLINE"] = 1;
  // Erased rather than set to 0: the maps are compared whole, and an entry with a count of 0 would
  // differ from a map without that key.
  r11.erase("3DFACE");
  Counts r11_3d = r11;
  r11_3d["3DFACE"] = 1;
  const Counts oneLw{{"LWPOLYLINE", 1}};
  const std::vector<std::pair<std::string, Counts>> cases{
      {"libredwg/sample_2000.dwg", {{"CIRCLE", 1}, {"LINE", 3}, {"LWPOLYLINE", 1}, {"TEXT", 1}}},
      {"libredwg/2000/entities-2d.dwg",
       {{"ARC", 1}, {"ATTDEF", 1}, {"CIRCLE", 1}, {"DIMENSION", 1}, {"INSERT", 2}, {"LINE", 1},
        {"LWPOLYLINE", 1}, {"POINT", 1}, {"SOLID", 1}, {"TEXT", 1}, {"TRACE", 1}}},
      {"libredwg/2004/HatchG.dwg", {{"HATCH", 2}, {"LWPOLYLINE", 2}}},
      {"libredwg/r2.6/entities.dwg", r26},
      {"libredwg/r2.6/dim.dwg", {{"ARC", 1}, {"CIRCLE", 1}, {"DIMENSION", 5}, {"LINE", 2}}},
      {"libredwg/r9/entities.dwg", r12Entities},
      {"libredwg/r10/entities.dwg", r12Entities},
      {"libredwg/r10/tmp_line.dwg", {{"INSERT", 1}}},
      {"libredwg/r11/entities-2d.dwg", r11},
      {"libredwg/r11/entities-3d.dwg", r11_3d},
  };
  for (const auto& [file, expected] : cases) EXPECT_EQ(Load(file).Count(), expected) << file;

  // Each of these drawings must hold exactly one model space entity of the given kind. The kind
  // can differ from the file's name: Text holds an MTEXT, Polygon and Donut an LWPOLYLINE.
  const std::pair<const char*, const char*> single[] = {
      {"Arc", "ARC"},     {"circle", "CIRCLE"},      {"Line", "LINE"},         {"Ellipse", "ELLIPSE"},
      {"Point", "POINT"}, {"Polyline", "LWPOLYLINE"}, {"Polygon", "LWPOLYLINE"}, {"Donut", "LWPOLYLINE"},
      {"PolyLine3D", "POLYLINE"}, {"Spline", "SPLINE"}, {"Text", "MTEXT"}};
  for (const char* folder : {"libredwg/2000/", "libredwg/2004/"})
    for (const auto& [file, type] : single) {
      const std::string name = std::string(folder) + file + ".dwg";
      EXPECT_EQ(Load(name).Count(), (Counts{{type, 1}})) << name;
    }

  // The kinds the independent readers agree on.
  const Counts reliable{{"LINE", 26}, {"ARC", 1},       {"CIRCLE", 8}, {"TEXT", 29}, {"POLYLINE", 2},
                        {"INSERT", 6}, {"DIMENSION", 11}, {"HATCH", 8}, {"SOLID", 1}};
  for (const char* file : {"acadsharp/sample_AC1014.dwg", "acadsharp/sample_AC1015.dwg", "acadsharp/sample_AC1018.dwg"}) {
    const Counts all = Load(file).Count();
    Counts got;
    // Keeps only the agreed kinds and ignores the others in the drawing. A kind that is missing is
    // entered as 0, so both maps have the same keys and a failure shows the zero.
    for (const auto& [type, n] : reliable) got[type] = all.count(type) ? all.at(type) : 0;
    EXPECT_EQ(got, reliable) << file;
    // The viewports of the sheets, read in full in every version.
    EXPECT_EQ(Load(file).Count(1), (Counts{{"VIEWPORT", 2}})) << file;
  }
}

TEST(DwgFileReader, AcisBodiesLoadWithEdges) {
  NEED_SAMPLES();
  const std::pair<const char*, Counts> cases[] = {
      {"acadsharp/sample_AC1015.dwg", {{"3DSOLID", 2}, {"REGION", 1}}},
      {"libredwg/2000/TS1.dwg", {{"3DSOLID", 1}, {"REGION", 1}}},
  };
  for (const auto& [file, expected] : cases) {
    SCOPED_TRACE(file);
    Loaded l = Load(file);
    Counts bodies;
    TcdDXFTable* s = l.converter->GetSection(csEntities);
    for (int i = 0; i < s->GetCount(); ++i) {
      auto* body = As<TcdDXFACISEntity>(s->GetEntity(i));
      if (!body) continue;
      // The table for R13 and later is used without asking the version, which holds because both
      // samples are of that age. Unlike Count, this loop takes in both spaces.
      ++bodies[DwgEntityKind(l.types[body])];
      EXPECT_FALSE(body->SATText.empty());
      EXPECT_GT(body->GetCount(), 0) << body->ClassName();
    }
    EXPECT_EQ(bodies, expected);
  }
}

// The tolerance has a relative and a fixed part. For 21.6078 it is about 0.000226, wider than the
// 0.00005 that rounding to four decimals can cost; the fixed part keeps it above zero for values
// near 0. Z is not compared.
void ExpectPoint(const TFPoint& P, double X, double Y) {
  EXPECT_NEAR(P.X, X, std::abs(X) * 1e-5 + 1e-5);
  EXPECT_NEAR(P.Y, Y, std::abs(Y) * 1e-5 + 1e-5);
}

TEST(DwgFileReader, ValuesMatchThePropertyDumps) {
  NEED_SAMPLES();
  // One set of expected numbers serves both folders, so the R2000 and R2004 readers are held to
  // the same values.
  for (const char* folder : {"libredwg/2000/", "libredwg/2004/"}) {
    SCOPED_TRACE(folder);
    const std::string f = folder;
    {
      Loaded l = Load(f + "Line.dwg");
      auto* e = l.First<TcdDXFLine>();
      ASSERT_NE(e, nullptr);
      ExpectPoint(e->Point1, 21.6078, 2.81192);
      ExpectPoint(e->Point2, 11.0307, 16.6375);
      ASSERT_NE(e->GetLayer(), nullptr);
      EXPECT_EQ(e->GetLayer()->Name, "0");
    }
    {
      Loaded l = Load(f + "circle.dwg");
      auto* e = l.First<TcdDXFCircle>();
      ASSERT_NE(e, nullptr);
      ExpectPoint(e->Point1, 23.4493, -1.09239);
      EXPECT_NEAR(e->Radius, 13.5304, 1e-4);
      EXPECT_EQ(e->GetLayer()->Name, "0");
    }
    {
      Loaded l = Load(f + "Arc.dwg");
      auto* e = l.First<TcdDXFArc>();
      ASSERT_NE(e, nullptr);
      ExpectPoint(e->Point1, -18.1933, 6.68652);
      EXPECT_NEAR(e->Radius, 8.2931, 1e-4);
      // The expected angles are written in radians while the entity holds degrees: 2.00242 becomes
      // about 114.73. Rounding at the fifth decimal costs at most 0.0003 degrees, which the
      // tolerance of 0.001 covers.
      EXPECT_NEAR(e->StartAngle, 2.00242 * 180 / M_PI, 1e-3);
      EXPECT_NEAR(e->EndAngle, 1.51876 * 180 / M_PI, 1e-3);
      EXPECT_EQ(e->GetLayer()->Name, "0");
    }
    {
      Loaded l = Load(f + "Ellipse.dwg");
      auto* e = l.First<TcdDXFEllipse>();
      ASSERT_NE(e, nullptr);
      ExpectPoint(e->Point1, 11.1433, 9.5374);
      ExpectPoint(e->MajorAxis, -8.7508, -8.03465);
      EXPECT_NEAR(e->Ratio, 0.336109, 1e-6);
      EXPECT_EQ(e->GetLayer()->Name, "0");
    }
    {
      Loaded l = Load(f + "Text.dwg");
      auto* e = l.First<TcdDXFMText>();
      ASSERT_NE(e, nullptr);
      ExpectPoint(e->Point, 7.33298, 14.1158);
      EXPECT_NEAR(e->Height, 0.2, 1e-9);
      EXPECT_NEAR(e->ReferenceWidth, 13.0319, 1e-4);
      EXPECT_EQ(e->Attachment, 1);
      EXPECT_EQ(e->Text,
                "This a multiline text to check if libredwg is able to read this in the current file format version");
      EXPECT_EQ(e->GetLayer()->Name, "0");
    }
  }
}

// One drawing saved in three versions: the header values of its DXF twins
// ($EXTMIN, $EXTMAX, $LTSCALE, $DIMSCALE 1 times $DIMASZ 0.18). The R2004
// read stopped after $LTSCALE: leaders drew arrows 1 long.
class DwgHeaderValues : public testing::TestWithParam<const char*> {};

// The parameter is the version part of the sample's file name. The rectangle holds the smaller
// corner in Left, Top and Z1 and the larger in Right, Bottom and Z2, so Top is the lower Y here.
TEST_P(DwgHeaderValues, AsTheDxfTwinGivesThem) {
  NEED_SAMPLES();
  Loaded l = Load(std::string("acadsharp/sample_") + GetParam() + ".dwg");
  EXPECT_EQ(l.damage, "");
  const TFRect& r = l.converter->HeaderExtents;
  EXPECT_NEAR(r.Left, 0, 1e-9);
  EXPECT_NEAR(r.Top, -566.1685822008871, 1e-9);
  EXPECT_NEAR(r.Z1, -5.091688756873281, 1e-9);
  EXPECT_NEAR(r.Right, 1852.185633549592, 1e-9);
  EXPECT_NEAR(r.Bottom, 111.2354950897658, 1e-9);
  EXPECT_NEAR(r.Z2, 5.478600204237469, 1e-9);
  EXPECT_EQ(l.converter->GetLScale(), 1);
  // The size is a float, so it is compared with the float nearest 0.18 and not with the double.
  EXPECT_FLOAT_EQ(l.arrowSize, 0.18f);
}

INSTANTIATE_TEST_SUITE_P(DwgFileReader, DwgHeaderValues, testing::Values("AC1014", "AC1015", "AC1018"));

// What a read kept of a drawing: its top-level entities and its blocks.
std::pair<int, int> Kept(const Loaded& L) {
  // Two counts only: a read that keeps every entity but gets a value wrong compares equal.
  return {L.converter->GetCount(csEntities), L.converter->GetCount(csBlocks)};
}

// Cut and flipped copies of every supported sample either load or fail
// with a message; the sanitizer build checks that nothing is read outside.
// A cut copy that loads and keeps less than the whole file says it was cut.
TEST(DwgFileReader, DamagedCopiesNeverCrash) {
  NEED_SAMPLES();
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(Samples())) {
    if (entry.path().extension() != ".dwg") continue;
    const auto bytes = ReadWholeFile(entry.path());
    try {
      // Only the first six bytes decide whether a sample is supported. The min keeps a file
      // shorter than that from being read past its end.
      DWGVersion(std::string(bytes.begin(), bytes.begin() + std::min<std::size_t>(6, bytes.size())));
    } catch (const EdwgError&) {
      continue;
    }
    // The big drawings take long in a sanitizer build; a few stand for them.
    if (bytes.size() < 300000 || entry.path().filename() == "sample_AC1015.dwg") files.push_back(entry.path());
  }
  // The fixed seed lets a failure be repeated, as long as the files come in the same order: one
  // stream of numbers serves all of them in turn.
  std::mt19937 random(68);
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.string());
    const auto sound = ReadWholeFile(file);
    // Outside any try block on purpose of the check: a supported sample that is refused undamaged
    // fails the test here.
    const auto whole = Kept(LoadBytes(sound));
    const int tries = sound.size() > 100000 ? 8 : 100;
    for (int i = 0; i < tries; ++i) {
      // Each try starts from the sound bytes, so damage does not add up from one try to the next.
      auto bytes = sound;
      bytes.resize(std::uniform_int_distribution<std::size_t>(0, sound.size())(random));
      try {
        const Loaded cut = LoadBytes(bytes);
        // A copy with a damage note may have lost anything. Without a note the counts must match
        // the whole file's; an empty copy is left out because LoadBytes returns it without a note.
        if (!bytes.empty() && cut.damage.empty()) EXPECT_EQ(Kept(cut), whole) << "cut at " << bytes.size();
      } catch (const EdwgError&) {
      }
      // Twenty random positions are changed by XOR with 1 to 255, never 0, so each hit alters its
      // byte. The counts are not compared here: the copy has only to load or fail with an
      // EdwgError.
      bytes = sound;
      for (int k = 0; k < 20; ++k)
        bytes[std::uniform_int_distribution<std::size_t>(0, bytes.size() - 1)(random)] ^=
            static_cast<std::uint8_t>(1 + random() % 255);
      try {
        LoadBytes(bytes);
      } catch (const EdwgError&) {
      }
    }
  }
}

// Runs of zero bytes over every part of the small samples: a read that
// keeps less than the whole file says it is damaged. A zeroed object map
// once read as a map of nothing, a file without entities.
TEST(DwgFileReader, ZeroRunsThatLoseEntitiesAreSaid) {
  NEED_SAMPLES();
  for (const auto& entry : fs::recursive_directory_iterator(Samples())) {
    if (entry.path().extension() != ".dwg") continue;
    const auto sound = ReadWholeFile(entry.path());
    if (sound.size() >= 300000) continue;
    std::pair<int, int> whole;
    try {
      // Samples that cannot be read even undamaged have nothing to compare with and are passed
      // over.
      whole = Kept(LoadBytes(sound));
    } catch (const EdwgError&) {
      continue;
    }
    SCOPED_TRACE(entry.path().string());
    // At most a quarter of the file is zeroed at once: 3338 bytes of a 40000 byte file, but 2000
    // of an 8000 byte one.
    const std::size_t run = std::min<std::size_t>(3338, sound.size() / 4);
    // Starting at 6 leaves the version text alone, so the copy still reaches the same reader. The
    // step is half a run or a fortieth of the file, whichever is larger: 1669 for 40000 bytes,
    // 5000 for 200000, which keeps the number of reads to about forty for larger files.
    for (std::size_t at = 6; at + run <= sound.size(); at += std::max<std::size_t>(run / 2, sound.size() / 40)) {
      auto bytes = sound;
      const auto from = bytes.begin() + static_cast<std::ptrdiff_t>(at);
      std::fill(from, from + static_cast<std::ptrdiff_t>(run), 0);
      try {
        const Loaded zeroed = LoadBytes(bytes);
        // The reader has two ways to say that something is wrong, a damage note or the converter's
        // DamagedValues. Either one excuses a smaller count.
        if (zeroed.damage.empty() && !zeroed.converter->DamagedValues) {
          EXPECT_EQ(Kept(zeroed), whole) << "zeros at " << at;
        }
      } catch (const EdwgError&) {
      }
    }
  }
}

// Zeros over a part of a section the reader takes whole: each is said.
struct ZeroedSectionRow {
  // Becomes the last part of the test's name, so it must be unique and made of letters, digits and
  // underscores.
  const char* name;
  const char* sample;
  int record;         // the locator's record: 0 header, 1 classes
  std::size_t from;   // the zeros, from the section's start
  std::size_t count;  // 0: to the section's end
};

class ZeroedSection : public testing::TestWithParam<ZeroedSectionRow> {};

TEST_P(ZeroedSection, IsSaid) {
  NEED_SAMPLES();
  const ZeroedSectionRow& row = GetParam();
  auto bytes = ReadWholeFile(Samples() / row.sample);
  ASSERT_GT(bytes.size(), 0x19u);
  // The byte at 0x15 gives the number of locator records. They start at 0x19 and take 9 bytes
  // each: a record number, a four byte offset and a four byte size, low byte first. Record 1 in
  // second place thus starts at 0x22.
  const auto locators = static_cast<std::size_t>(bytes[0x15]);
  std::size_t at = 0, size = 0;
  for (std::size_t i = 0; i < locators; ++i) {
    const std::size_t l = 0x19 + 9 * i;
    if (bytes[l] != row.record) continue;
    // The top byte is widened before the shift, since as an int a value of 128 or more would
    // overflow when moved up 24 bits. Bytes 10 02 00 00 in hex give 0x210, or 528.
    at = bytes[l + 1] | bytes[l + 2] << 8 | bytes[l + 3] << 16 | std::size_t{bytes[l + 4]} << 24;
    size = bytes[l + 5] | bytes[l + 6] << 8 | bytes[l + 7] << 16 | std::size_t{bytes[l + 8]} << 24;
  }
  // Also catches a record that was not found, since size is then still 0.
  ASSERT_GT(size, row.from);
  // With a size of 500 and a start of 20, a count of 0 becomes 480, which zeroes the section's
  // bytes 20 to 499.
  const std::size_t count = row.count ? row.count : size - row.from;
  std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(at + row.from), count, 0);
  // The load has to finish and leave a note; an EdwgError would fail the test.
  EXPECT_NE(LoadBytes(bytes).damage, "");
}

// The sentinel rows zero a section's first 16 bytes. The data rows start at 20, so the sentinel
// and the four bytes after it stay whole and the damage lies in the contents alone.
const ZeroedSectionRow kZeroedSections[] = {
    // Its classes lost, an entity and five kinds the import names as not read
    // went without a word.
    {"classes_data_of_a_drawing_with_class_types", "acadsharp/sample_AC1015.dwg", 1, 20, 0},
    {"classes_sentinel", "libredwg/2000/Line.dwg", 1, 0, 16},
    {"header_data", "libredwg/2000/Line.dwg", 0, 20, 0},
    {"header_sentinel", "libredwg/example_r14.dwg", 0, 0, 16},
    {"classes_data_r13", "libredwg/example_r13.dwg", 1, 20, 0},
};
// Names each case after its row instead of its index, so a failure shows which section was zeroed.
INSTANTIATE_TEST_SUITE_P(DwgFileReader, ZeroedSection, testing::ValuesIn(kZeroedSections),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace

// Fontconfig keeps what it parsed of its configuration until the process
// ends; the leak checker of the sanitizer build is not to count that.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
