// Both language files must hold every text the shell shows: a missing line
// leaves a caption, hint or message box empty. The ids are grouped by the
// window or dialog that shows them.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/text/language_texts.h"

namespace {

// Holds the ids of the shell's texts in named groups and checks them against the two shipped
// language files. Groups() builds the lists once from Range and Join, and the parameterised test
// runs once per group, loading both files and looking up the group's ids. The last test reads the
// raw lines instead, because a lookup by id gives back one text and cannot show that a second line
// has the same id. A group's name ends up in its test's name, so it has to be unique and made of
// letters, digits and underscores.
struct TextGroup {
  const char* name;
  std::vector<int> ids;
};

// Both ends are included when `last` lies a whole number of steps from `first`: Range(0x1000,
// 0x1060, 0x10) gives the seven ids 0x1000, 0x1010 and so on to 0x1060. The step must be positive,
// or the loop does not end.
std::vector<int> Range(int first, int last, int step = 1) {
  std::vector<int> v;
  for (int id = first; id <= last; id += step) v.push_back(id);
  return v;
}

// Keeps the order of the parts and drops no duplicates; an id listed twice is merely looked up
// twice.
std::vector<int> Join(std::initializer_list<std::vector<int>> parts) {
  std::vector<int> v;
  for (const auto& p : parts) v.insert(v.end(), p.begin(), p.end());
  return v;
}

const std::vector<TextGroup>& Groups() {
  static const std::vector<TextGroup> groups = {
      {"menus", Join({Range(0x0001, 0x0007), Range(0x0010, 0x0015), Range(0x0020, 0x0023), Range(0x0030, 0x0033)})},
      {"tool_bar_hints", Join({Range(0x0100, 0x0109), Range(0x0110, 0x0119), Range(0x0120, 0x0122)})},
      {"pen_menus", Join({Range(0x0200, 0x0206), Range(0x0210, 0x0212), {0x0219}, Range(0x0220, 0x022F),
                          Range(0x0230, 0x0237)})},
      {"key_bar_and_layers", Join({Range(0x0240, 0x0243), Range(0x0250, 0x025A), Range(0x0260, 0x0263), {0x026A},
                                   Range(0x0270, 0x0272)})},
      // command numbers' decimal digits read as hexadecimal; no command 2110
      {"drawing_command_hints",
       Join({Range(0x1000, 0x1060, 0x10), Range(0x2000, 0x2090, 0x10), {0x2100}, Range(0x2120, 0x2160, 0x10),
             Range(0x3000, 0x3090, 0x10), {0x3100}, Range(0x4000, 0x4080, 0x10), Range(0x5000, 0x5090, 0x10),
             Range(0x5100, 0x5120, 0x10), Range(0x5150, 0x5190, 0x10), Range(0x6000, 0x6090, 0x10),
             {0x6100, 0x6120, 0x6130, 0x6150}, Range(0x7000, 0x7090, 0x10), Range(0x7100, 0x7170, 0x10),
             Range(0x8000, 0x8090, 0x10), Range(0x8100, 0x8170, 0x10), Range(0x9000, 0x9060, 0x10),
             {0x5900, 0x5901, 0x8200}})},
      {"cam_page", Join({{0xB000}, Range(0xB010, 0xB090, 0x10), Range(0xB100, 0xB130, 0x10), {0xB03A},
                         Range(0xB1F0, 0xB1F8), {0xB200, 0xB201}, Range(0xA000, 0xA00B)})},
      {"nc_tool_bar", Join({Range(0xC000, 0xC009), Range(0xC010, 0xC019), Range(0xC020, 0xC023)})},
      {"title_and_boxes", Join({{0x0000, 0x0032}, Range(0x0280, 0x0288), Range(0x0300, 0x0305),
                                {0x0306, 0x0308, 0x0309, 0x030C, 0x030D, 0x0310, 0x0311, 0x0312, 0x0313, 0x0314, 0x0316, 0x0317}, Range(0x0400, 0x0406)})},
      {"file_kinds_and_dropped_names", Range(0x03C0, 0x03CB)},
      {"names_of_no_regular_file", Range(0x03CC, 0x03CF)},
      {"saves_left_alone", Range(0x0460, 0x0467)},
      {"cam_messages", Join({Range(0x0900, 0x0909), Range(0xB300, 0xB304), {0xB03B}})},
      {"nc_view_messages", Range(0xB307, 0xB30A)},
      {"contour_refusals", Join({Range(0xB04A, 0xB04C), {0xB10B, 0xB11C, 0x0450}})},
      {"settings_dialog",
       Join({Range(0x0500, 0x0509), Range(0x0510, 0x0515), {0x051F}, Range(0x0520, 0x052D), Range(0x0530, 0x053A),
             Range(0x0540, 0x0548), Range(0x0254, 0x0259), Range(0x0550, 0x0555), Range(0x0560, 0x0565),
             Range(0x0570, 0x0579), {0x0580, 0x0581}, Range(0x0590, 0x0593), {0x05A0, 0x05A1}})},
      {"print_preview", Range(0x0750, 0x075D)},
      {"page_dialog", Join({{0x0103}, Range(0x0740, 0x0749)})},
  };
  return groups;
}

class ShellTextsTest : public testing::TestWithParam<TextGroup> {};

TEST_P(ShellTextsTest, BothLanguageFilesHoldTheGroup) {
  const std::string root = JORVAK_SOURCE_DIR;
  for (const char* file : {"/Lang/Japanese.txt", "/Lang/English.txt"}) {
    // A fresh object for each file, so that a text loaded from the Japanese file cannot cover for
    // a line the English one lacks.
    jv::LanguageTexts texts;
    ASSERT_TRUE(texts.LoadFile(root + file)) << file;
    // EXPECT goes on after a failure, so one run names all the missing ids of the group, in
    // hexadecimal as the language files write them.
    for (int id : GetParam().ids) EXPECT_FALSE(texts.TextById(id).empty()) << file << " lacks " << std::hex << id;
  }
}

INSTANTIATE_TEST_SUITE_P(Groups, ShellTextsTest, testing::ValuesIn(Groups()),
                         [](const auto& i) { return std::string(i.param.name); });

// Of two lines with one id only the first is ever shown: two texts added
// apart under the same id would lose one of them unseen.
TEST(ShellTexts, NoIdStandsTwiceInALanguageFile) {
  for (const char* file : {"/Lang/Japanese.txt", "/Lang/English.txt"}) {
    std::ifstream in(std::string(JORVAK_SOURCE_DIR) + file, std::ios::binary);
    ASSERT_TRUE(in) << file;
    std::set<std::string> seen;
    for (std::string line; std::getline(in, line);) {
      // An id line starts with six bytes such as "(0300)": the size is tested first so that index
      // 5 exists, and substr(1, 4) then takes "0300". Other lines are passed over.
      if (line.size() < 6 || line[0] != '(' || line[5] != ')') continue;
      // insert() reports false in `second` when the id is already in the set. Ids are compared as
      // text, so "b040" and "B040" count as two.
      EXPECT_TRUE(seen.insert(line.substr(1, 4)).second) << file << " holds " << line.substr(0, 6) << " twice";
    }
  }
}

}  // namespace
