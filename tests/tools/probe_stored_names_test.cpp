// Page-frame and layer names through the real dialogs and menus, and what
// the drawing files then hold. A name lives in a 256-byte field of the .jv1
// and QX7 files (255 bytes and a zero): a longer one typed is refused with
// the limit, one made longer by a command is cut between characters and
// said. A name of 130 full-width characters (260 bytes) was once saved cut
// at 255 bytes, inside its last character, without a word.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/text/cp932.h"
#include "platform/ui/named_files_boxes.h"
#include "probe_runner.h"
#include "temp_folder.h"

namespace {

using probe_test::JapaneseText;
using probe_test::LinesStartingWith;
using probe_test::Probe;
using probe_test::ProbeOutput;
using probe_test::Shell;

std::string Times(int n, const std::string& s) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// What the page and layer records of a drawing file hold, read by the
// format: the magic (10 bytes), the header block (1248), then a page record
// (a head of `head` bytes and 552 bytes: the page name and the frame name
// in 256-byte fields first), its layer records (a head, whose first two
// bytes are the type 1001, and 264 bytes: the name's field first), and an
// end record.
struct PageFields {
  std::string frameField;                // the 256 bytes of the frame name
  std::vector<std::string> layerFields;  // the 256 bytes of each layer name
};

PageFields ReadPageFields(const std::string& file, size_t head) {
  PageFields f;
  size_t at = 10 + 1248 + head;
  if (file.size() < at + 552) return f;
  f.frameField = file.substr(at + 256, 256);
  at += 552;
  while (file.size() >= at + head + 264) {
    int16_t type = 0;
    std::memcpy(&type, file.data() + at, 2);
    if (type != 1001) break;
    f.layerFields.push_back(file.substr(at + head, 256));
    at += head + 264;
  }
  return f;
}

// A name as its field holds it: the bytes, then zeros to 256.
std::string Field(const std::string& cp932) { return cp932 + std::string(256 - cp932.size(), '\0'); }

struct NameCase {
  const char* name;
  std::string script;
  int message;                      // the text id said, 0 for none
  std::vector<std::string> layers;  // the saved layers' names (UTF-8)
  std::string frame;                // the saved frame name (UTF-8)
};

const std::string k130Full = Times(130, "図"), k128Full = Times(128, "図"), k127Full = Times(127, "図");
const std::string k255Half = Times(255, "a"), k256Half = Times(256, "a");

std::vector<NameCase> NameCases() {
  return {
      // 260 bytes: refused, the layer keeps its name
      {"layer_rename_130_full_width", "input " + k130Full + "\naction LayerRenItem\n", 0x0407, {"Layer0"}, ""},
      // 256 bytes, one past the field
      {"layer_rename_128_full_width", "input " + k128Full + "\naction LayerRenItem\n", 0x0407, {"Layer0"}, ""},
      {"layer_rename_256_half_width", "input " + k256Half + "\naction LayerRenItem\n", 0x0407, {"Layer0"}, ""},
      // 254 and 255 bytes fit whole
      {"layer_rename_127_full_width", "input " + k127Full + "\naction LayerRenItem\n", 0, {k127Full}, ""},
      {"layer_rename_255_half_width", "input " + k255Half + "\naction LayerRenItem\n", 0, {k255Half}, ""},
      // a new layer of that name is not made
      {"layer_add_130_full_width", "input " + k130Full + "\naction LayerAddItem\n", 0x0407, {"Layer0"}, ""},
      // the copy's name, the source's with "1", would pass the field: it is
      // shortened to the whole characters that fit, and said
      {"layer_copy_of_255_bytes",
       "input " + k255Half + "\naction LayerRenItem\nanswer ok\naction LayerCopyItem\n", 0x0408,
       {k255Half, k255Half}, ""},
      {"layer_copy_of_254_bytes",
       "input " + k127Full + "\naction LayerRenItem\nanswer ok\naction LayerCopyItem\n", 0,
       {k127Full, k127Full + "1"}, ""},
      // the page dialog stays open on the frame name, and the page keeps its frame
      {"frame_130_full_width", "fill WakuNameCombo " + Times(130, "枠") + "\naction AcPageSetting\n", 0x0407,
       {"Layer0"}, ""},
      {"frame_127_full_width", "fill WakuNameCombo " + Times(127, "枠") + "\naction AcPageSetting\n", 0,
       {"Layer0"}, Times(127, "枠")},
  };
}

class ProbeStoredNames : public testing::TestWithParam<NameCase> {};

TEST_P(ProbeStoredNames, AreRefusedOrKeptWhole) {
  const NameCase& c = GetParam();
  TempFolder temp("jv_probe_stored_names");
  temp.Write("s.probe", c.script + "command 2000\ntype 0,0\ntype 5,5\n");
  const ProbeOutput r = Probe("--log --save " + Shell(temp.File("d.jv1")) + " --qx7 " + Shell(temp.File("d.qx7")) +
                              " --dxf " + Shell(temp.File("d.dxf")) + " " + Shell(temp.File("s.probe")));
  ASSERT_EQ(r.status, 0) << r.out;

  // In the box, or inside the layer name's query, which stays open (and
  // is cancelled, no other name being queued); the export's naming of a
  // frame file the frame folder lacks apart.
  std::vector<std::string> said;
  for (const std::string& text : probe_test::SaidTexts(r.out))
    if (text.find(JapaneseText(jv::kFramesNotFound)) == std::string::npos) said.push_back(text);
  if (c.message == 0) {
    EXPECT_TRUE(said.empty()) << r.out;
  } else {
    ASSERT_EQ(said.size(), 1u) << r.out;
    EXPECT_EQ(said[0], JapaneseText(c.message)) << r.out;
  }

  std::vector<std::string> fields;
  for (const std::string& name : c.layers) fields.push_back(Field(jv::Cp932FromUtf8(name).value()));
  const std::string frame = Field(jv::Cp932FromUtf8(c.frame).value());
  for (const auto& [file, head] : {std::pair{"d.jv1", size_t(24)}, std::pair{"d.qx7", size_t(20)}}) {
    const PageFields saved = ReadPageFields(temp.Read(file), head);
    EXPECT_EQ(saved.layerFields, fields) << file;
    EXPECT_EQ(saved.frameField, frame) << file;
  }
  // The DXF export's layer table names each layer whole.
  const std::string dxf = temp.Read("d.dxf");
  for (const std::string& name : c.layers)
    EXPECT_NE(dxf.find("\r\n" + jv::Cp932FromUtf8(name).value() + "\r\n"), std::string::npos) << name;
}

INSTANTIATE_TEST_SUITE_P(Probe, ProbeStoredNames, testing::ValuesIn(NameCases()),
                         [](const auto& i) { return std::string(i.param.name); });

// A DXF whose layer has a name of 150 full-width characters (300 bytes):
// both roads that read DXF into the drawing cut it between characters to
// what a drawing keeps, and say so with the file's name.
struct ReadRoad {
  const char* name;
  bool item;  // the DXF-read item, else File > Open
};

class ProbeLongLayerNamesRead : public testing::TestWithParam<ReadRoad> {};

TEST_P(ProbeLongLayerNamesRead, AreCutBetweenCharactersAndSaid) {
  TempFolder temp("jv_probe_long_layer_read");
  const std::string name = jv::Cp932FromUtf8(Times(150, "層")).value();
  temp.Write("layer.dxf", "0\nSECTION\n2\nHEADER\n9\n$DWGCODEPAGE\n3\nANSI_932\n0\nENDSEC\n"
                          "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n70\n1\n0\nLAYER\n2\n" + name +
                          "\n70\n0\n62\n7\n6\nCONTINUOUS\n0\nENDTAB\n0\nENDSEC\n"
                          "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n" + name +
                          "\n10\n0\n20\n0\n11\n10\n21\n10\n0\nENDSEC\n0\nEOF\n");
  temp.Write("s.probe", GetParam().item ? "file " + temp.File("layer.dxf") + "\naction DXFReadItem\n" : "");
  const std::string open = GetParam().item ? "" : " --open " + Shell(temp.File("layer.dxf"));
  const ProbeOutput r = Probe("--log --dump" + open + " " + Shell(temp.File("s.probe")));
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find(temp.File("layer.dxf") + "\n" + JapaneseText(0x0340)), std::string::npos) << r.out;
  EXPECT_EQ(LinesStartingWith(r.out, "layer "),
            (std::vector<std::string>{"layer 0.0 name=\"" + Times(127, "層") + "\" visible=1"}));
}

INSTANTIATE_TEST_SUITE_P(Probe, ProbeLongLayerNamesRead,
                         testing::Values(ReadRoad{"FileOpen", false}, ReadRoad{"DxfReadItem", true}),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
