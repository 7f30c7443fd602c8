// The box of the bound on block copies, in both shipped languages: it names
// the bound the program keeps (the texts and the constant must not drift
// apart), the block whose copies were cut (only what of its name reads as
// text) and, where given, the line that places it.
#include "platform/text/copies_cut_text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/memory/copy_budget.h"
#include "platform/text/language_texts.h"
#include "platform/text/read_text_ids.h"
#include "required_inputs.h"

namespace jv {
namespace {

class CopiesCutTextTest : public testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    saved_ = ProgramTexts().Lines();
    const char* source = std::getenv("JORVAK_SOURCE");
    JV_REQUIRE_INPUT(source, "JORVAK_SOURCE");
    ASSERT_TRUE(ProgramTexts().LoadFile(std::string(source) + "/Lang/" + GetParam()));
  }
  void TearDown() override { ProgramTexts().SetLines(saved_); }
  static std::string T(int id) { return ProgramTexts().TextById(id); }
  std::vector<std::string> saved_;
};

TEST_P(CopiesCutTextTest, NamesTheBoundTheBlockAndTheLine) {
  const std::string bound = T(read_text::kTooManyCopies);
  EXPECT_NE(bound.find(std::to_string(CopyBudget::kBound.elements)), std::string::npos) << bound;
  EXPECT_NE(bound.find(std::to_string(CopyBudget::kBound.textBytes)), std::string::npos) << bound;
  EXPECT_EQ(CopiesCutText("DOOR", 0), bound + "\n" + T(read_text::kCopiesCutIn) + "DOOR");
  EXPECT_EQ(CopiesCutText("DOOR", 1234),
            bound + "\n" + T(read_text::kCopiesCutIn) + "DOOR\n" + T(read_text::kCopiesCutAtLine) + "1234");
  // A name from a damaged file: its control bytes are not shown.
  EXPECT_EQ(CopiesCutText("D\x01\nOOR", 0), bound + "\n" + T(read_text::kCopiesCutIn) + "DOOR");
  for (const int id : {read_text::kCopiesCutIn, read_text::kCopiesCutAtLine}) EXPECT_FALSE(T(id).empty()) << id;
}

INSTANTIATE_TEST_SUITE_P(Languages, CopiesCutTextTest, testing::Values("Japanese.txt", "English.txt"),
                         [](const auto& i) { return std::string(i.param).substr(0, std::string(i.param).find('.')); });

}  // namespace
}  // namespace jv
