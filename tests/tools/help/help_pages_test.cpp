// The help pages the build writes beside the program: every built command
// with its picture and its hint in the page's own language, nothing of the
// commands still to come, and no link or picture that leads nowhere.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <vector>

#include "platform/text/language_texts.h"
#include "app/main/command_buttons.h"
#include "app/main/command_table.h"
#include "app/main/help_page.h"
#include "platform/text/cp932.h"
#include "platform/text/xml_escape.h"

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty string, not an error, so SetUp's check for an empty
// page also catches a missing one.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The number goes out in upper-case hexadecimal, with an "m" in place of a minus sign: 4000 gives
// "cmdFA0" and -16 gives "cmdm10". The page must spell its ids the same way or the lookups below
// miss them.
std::string Anchor(int number) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "cmd%s%X", number < 0 ? "m" : "", number < 0 ? -number : number);
  return buf;
}

// Collects the first capture group of each match, so a pattern needs one pair of parentheses;
// repeated values fall together in the set.
std::set<std::string> Matches(const std::string& page, const std::string& pattern) {
  std::set<std::string> found;
  const std::regex re(pattern);
  for (auto it = std::sregex_iterator(page.begin(), page.end(), re); it != std::sregex_iterator(); ++it)
    found.insert((*it)[1].str());
  return found;
}

class HelpPages : public testing::TestWithParam<const char*> {
 protected:
  // A fatal failure here keeps the test body from running, so the tests can rely on a page with
  // content.
  void SetUp() override {
    texts_.LoadFile(std::string(JORVAK_SOURCE_DIR) + "/Lang/" + GetParam());
    page_ = ReadAll(fs::path(HELP_DIR) / HelpPageName(GetParam()));
    ASSERT_FALSE(page_.empty()) << "the build writes " << HelpPageName(GetParam());
  }
  jv::LanguageTexts texts_;
  std::string page_;
};

TEST_P(HelpPages, NameEveryBuiltCommandWithItsPictureAndHint) {
  std::vector<CommandButtonRow> rows = DrawingCommandButtons();
  for (const CommandButtonRow& m : MachiningButtons()) rows.push_back(m);
  int built = 0;
  for (const CommandButtonRow& row : rows) {
    if (row.tag == 0) continue;
    // The closing quote belongs to the search: without it "cmdFA" would also be found in "cmdFA0".
    const std::string anchor = "id=\"" + Anchor(row.tag) + "\"";
    if (!IsCommandBuilt(row.tag)) {
      EXPECT_EQ(page_.find(anchor), std::string::npos) << row.name << " is not built yet";
      continue;
    }
    ++built;
    EXPECT_NE(page_.find(anchor), std::string::npos) << row.name;
    const std::string hint = jv::Utf8FromCp932(texts_.TextById(row.textId));
    // Searching for an empty string succeeds at position 0, so an empty hint would pass the next
    // check unnoticed.
    ASSERT_FALSE(hint.empty()) << row.name;
    EXPECT_NE(page_.find(jv::XmlEscaped(hint)), std::string::npos) << row.name << ": " << hint;
    // Drops the last six characters, the length of "Button": a row named "LineButton" would want
    // "Line.svg".
    const std::string picture = row.name.substr(0, row.name.size() - 6) + ".svg";
    EXPECT_NE(page_.find(std::string(kHelpImageFolder) + "/" + picture), std::string::npos) << row.name;
  }
  // Keeps the test from passing on tables that yield few or no built commands.
  EXPECT_GT(built, 40);
}

TEST_P(HelpPages, EveryPictureAndInPageLinkResolves) {
  const std::set<std::string> ids = Matches(page_, R"re(id="([^"]+)")re");
  EXPECT_TRUE(ids.count(kHelpContentsAnchor));
  EXPECT_TRUE(ids.count(kHelpCommandsAnchor));
  for (const std::string& link : Matches(page_, R"re(href="#([^"]+)")re")) EXPECT_TRUE(ids.count(link)) << link;
  const std::set<std::string> pictures = Matches(page_, R"re(<img src="([^"]+)")re");
  // Without a picture the loop below would check nothing and still pass.
  EXPECT_FALSE(pictures.empty());
  for (const std::string& src : pictures) EXPECT_TRUE(fs::exists(fs::path(HELP_DIR) / src)) << src;
}

// A command's entry names its steps' prompts, never the filter of its file
// dialog nor its error texts.
TEST_P(HelpPages, ACommandsEntryListsItsPromptsOnly) {
  struct Row {
    int command;
    std::vector<int> prompts, others;
  };
  // Commands are in decimal, as the button tags are compared, and text ids in hexadecimal, as the
  // failure messages print them.
  const Row rows[] = {
      {4000, {0x4001, 0x4005, 0x4007}, {0x4002, 0x4003, 0x4004, 0x4006, 0x4008}},
      {4050, {0x4051, 0x4052}, {0x4053, 0x4054, 0x4055}},
      {4080, {0x4081, 0x4082, 0x4083, 0x4085}, {0x4084, 0x4086, 0x4087, 0x4088, 0x4089, 0x408E}},
  };
  for (const Row& r : rows) {
    const std::string anchor = "<tr id=\"" + Anchor(r.command) + "\">";
    const size_t at = page_.find(anchor);
    ASSERT_NE(at, std::string::npos) << r.command;
    // Cut at the row's end so that another command's prompts cannot count for this one.
    const std::string entry = page_.substr(at, page_.find("</tr>", at) - at);
    // The list tags enclose the whole text, so a prompt that is merely part of a longer item does
    // not match.
    for (int id : r.prompts)
      EXPECT_NE(entry.find("<li>" + jv::XmlEscaped(jv::Utf8FromCp932(texts_.TextById(id))) + "</li>"),
                std::string::npos)
          << std::hex << id;
    for (int id : r.others)
      EXPECT_EQ(entry.find("<li>" + jv::XmlEscaped(jv::Utf8FromCp932(texts_.TextById(id))) + "</li>"),
                std::string::npos)
          << std::hex << id;
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, HelpPages, testing::Values("Japanese.txt", "English.txt"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           // "English.txt" becomes "English", since GoogleTest does not accept a
                           // dot in a parameter's name.
                           return std::string(info.param).substr(0, std::string(info.param).find('.'));
                         });

}  // namespace
