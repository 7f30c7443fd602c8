/*
 * Joins two or three of the program's language texts into one message; the block name passes
 * through ReadableCp932, so a line break in it cannot split the message.
 */
#include "platform/text/copies_cut_text.h"

#include "platform/text/cp932.h"
#include "platform/text/language_texts.h"
#include "platform/text/read_text_ids.h"

namespace jv {

std::string CopiesCutText(const std::string& block, int64_t line) {
  const LanguageTexts& texts = ProgramTexts();
  std::string text = texts.TextById(read_text::kTooManyCopies);
  text += "\n" + texts.TextById(read_text::kCopiesCutIn) + ReadableCp932(block);
  if (line > 0) text += "\n" + texts.TextById(read_text::kCopiesCutAtLine) + std::to_string(line);
  return text;
}

}  // namespace jv
