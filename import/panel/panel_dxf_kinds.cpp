/*
 * Decides from a record's name and flags whether leaving it out loses something visible, and turns
 * raw group values into flags. The functions keep no state, and names are compared trimmed but
 * case-sensitively, except for layout block names. A bad number becomes 0 here, where DxfToInt
 * would throw and end the read.
 */
#include "import/panel/panel_dxf_kinds.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <optional>

#include "core/files/dxf_spaces.h"
#include "import/panel/panel_dxf_lines.h"
#include "platform/text/ascii_case.h"

namespace {

// Entity names are short words (ACAD_PROXY_ENTITY is among the longest).
constexpr size_t kMaxKindBytes = 32;

// Attribute flags: hidden, and constant (no ATTRIB carries its value).
constexpr int kAttributeHidden = 1, kAttributeConstant = 2;

// The whole trimmed value must be the number: "12x", "+1", an empty value or one past int all give
// nullopt.
std::optional<int> IntOf(std::string_view value) {
  value = DxfTrimmed(value);
  int v = 0;
  const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
  if (value.empty() || ec != std::errc() || end != value.data() + value.size()) return std::nullopt;
  return v;
}

}  // namespace

bool DxfRecordDrawsNothing(std::string_view name, bool inBlock, int flags) {
  // The records that close another draw nothing wherever they stand.
  constexpr std::string_view kNothing[] = {"SEQEND", "VERTEX",  "VIEWPORT", "BLOCK", "ENDBLK",
                                           "ENDTAB", "ENDSEC", "SECTION",  "EOF"};
  name = DxfTrimmed(name);
  // Only constant without hidden is reported: flags 2 give 2, so false; 0 (plain) and 3 (hidden
  // constant) give true.
  if (inBlock && name == "ATTDEF") return (flags & (kAttributeHidden | kAttributeConstant)) != kAttributeConstant;
  return std::find(std::begin(kNothing), std::end(kNothing), name) != std::end(kNothing);
}

std::string DxfUnreadKindName(std::string_view name) {
  name = DxfTrimmed(name);
  return name.empty() ? "?" : std::string(name.substr(0, kMaxKindBytes));
}

int DxfFlagsValue(std::string_view value) { return IntOf(value).value_or(0); }

bool DxfSaysPaperSpace(std::string_view value) { return jv::DxfPaperSpace(DxfFlagsValue(value)); }

bool DxfLayoutBlockName(std::string_view blockName) {
  return jv::AsciiFindNoCase(blockName, "*PAPER_SPACE") != std::string_view::npos;
}

bool DxfLayoutEntity(std::string_view name) {
  name = DxfTrimmed(name);
  // Passing inBlock as false skips the flag test, so an ATTDEF counts here whatever its flags.
  return name != "ATTRIB" && !DxfRecordDrawsNothing(name, false, 0);
}
