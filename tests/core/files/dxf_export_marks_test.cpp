/*
 * Checks two decisions made when a DXF text is read: which kind of export its start shows, and how
 * a TEXT entity turns into a note's place and size. The first suite gets its inputs from the
 * current writer and from a rebuilt old export, then alters them with small edits so that each row
 * tests one difference. The second suite feeds an export kind, width factor and text into
 * DxfTextRuleOf and passes the resulting rule to NoteOfDxfText.
 */
#include "core/files/dxf_export_marks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "core/files/dxf_writer.h"
#include "core/model/drawing.h"
#include "core/model/element_constructors.h"
#include "core/model/pages_layers.h"
#include "tests/core/files/dxf_test_support.h"

namespace jv {
namespace {

// Changes the first match only and returns the text unaltered when there is none. A pattern that
// no longer matches still shows up, because each row using this expects a kind other than that of
// the unaltered text.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

std::string WithoutCarriageReturns(std::string text) {
  std::erase(text, '\r');
  return text;
}

// Built by the real writer rather than from a stored sample, so "export_now" fails if the writer's
// opening and its recognition drift apart.
std::string NewExport() {
  Drawing d;
  NewDrawing(d, "a.jv1", ModelSettings{});
  AddLineElement(d, 1, 1, 1, 0, 0, 10, 0);
  return DxfText(d, {}, {});
}

// Exports before the comment are known by their whole opening only: a file
// that differs from it anywhere is read as any other program's.
struct KindRow {
  // Becomes part of the test's name, so it must be unique within the table and hold only letters,
  // digits and underscores.
  const char* name;
  std::string text;
  DxfExportKind kind;
};
class ExportKinds : public ::testing::TestWithParam<KindRow> {};
TEST_P(ExportKinds, AreKnownByTheFilesStart) { EXPECT_EQ(DxfExportKindOf(GetParam().text), GetParam().kind); }

const std::string kOld = test::OldDxfExport({"0", "Walls"}, test::OldDxfLine("Walls", "DASHED", 1, 0, 0, 10, 0));
const std::string kSectionHeader = "  0\r\nSECTION\r\n  2\r\nHEADER\r\n";
// First matches matter here: "NULL" hits the first layer's name, and " 49/3.0" the first dash of
// DASHED. Cutting at the first "LAYER" keeps the whole line type table but no layer.
INSTANTIATE_TEST_SUITE_P(
    Files, ExportKinds,
    ::testing::Values(
        KindRow{"export_now", NewExport(), DxfExportKind::Own},
        KindRow{"comment_in_header",
                Replaced(NewExport(), "999\r\nJorvak DXF export\r\n" + kSectionHeader,
                         kSectionHeader + "999\r\nJorvak DXF export\r\n"),
                DxfExportKind::OwnCommentInHeader},
        KindRow{"old_empty_header", kOld, DxfExportKind::OwnBeforeComment},
        KindRow{"old_with_version_and_code_page",
                test::OldDxfExport({}, test::OldDxfText("NULL", 8, 0, 0, 3.5, 0, "A"), true),
                DxfExportKind::OwnBeforeComment},
        KindRow{"old_with_line_feeds_only", WithoutCarriageReturns(kOld), DxfExportKind::OwnBeforeComment},
        KindRow{"old_with_extents", Replaced(kOld, "HEADER\r\n", "HEADER\r\n  9\r\n$EXTMIN\r\n 10\r\n0.0\r\n 20\r\n0.0\r\n"),
                DxfExportKind::Foreign},
        KindRow{"other_dashes", Replaced(kOld, " 49\r\n3.0\r\n", " 49\r\n2.0\r\n"), DxfExportKind::Foreign},
        KindRow{"no_null_layer_first", Replaced(kOld, "NULL", "0"), DxfExportKind::Foreign},
        KindRow{"codes_not_aligned", Replaced(kOld, "  0\r\nENDTAB", "0\r\nENDTAB"), DxfExportKind::Foreign},
        KindRow{"cut_before_the_layers", kOld.substr(0, kOld.find("LAYER")), DxfExportKind::Foreign},
        KindRow{"other_comment", Replaced(NewExport(), kDxfExportComment, "Other DXF export"),
                DxfExportKind::Foreign},
        KindRow{"empty", "", DxfExportKind::Foreign}),
    [](const auto& i) { return std::string(i.param.name); });

// A TEXT becomes a note by its capitals, by its full-width cell (a text
// holding a two-byte character) or, in an old export, as it was written.
struct RuleRow {
  const char* name;
  DxfExportKind kind;
  double widthFactor;
  const char* text;
  // By capitals, 6.5 is 0.65 of the size, giving 10, and y drops by 2.3 to 17.7. By cell, the size
  // is height times width factor, 6.5 * 0.6 = 3.9, and y stays 20.
  double size, y;  // of the note of a TEXT of height 6.5 at (10, 20), level
};
class TextRules : public ::testing::TestWithParam<RuleRow> {};
TEST_P(TextRules, GiveTheNote) {
  const RuleRow& r = GetParam();
  const TextPlace note = NoteOfDxfText(DxfTextRuleOf(r.kind, r.widthFactor, r.text), 10, 20, 0, 6.5, r.widthFactor);
  EXPECT_NEAR(note.Height, r.size, 1e-12);
  EXPECT_NEAR(note.X, 10, 1e-12);
  EXPECT_NEAR(note.Y, r.y, 1e-12);
}
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// The blank also ends the escape \xea; without it, A, B and C would be read as further hex digits.
const char* const kJapanese = "\x93\xfa\x96\x7b\x8c\xea ABC";  // 日本語 ABC
// A width factor of 0 or NaN counts as 1, so the size stays 6.5. In an old export, 0.7 marks a
// text kept as written, not narrowed to 4.55; with factor 1 the same file's text goes by its
// capitals. Half-width kana are single bytes in CP932, so they don't make a text full-width.
INSTANTIATE_TEST_SUITE_P(
    Texts, TextRules,
    ::testing::Values(RuleRow{"latin_by_capitals", DxfExportKind::Foreign, 1, "ABC", 10, 17.7},
                      RuleRow{"full_width_by_cell", DxfExportKind::Foreign, 1, kJapanese, 6.5, 20},
                      RuleRow{"full_width_narrowed", DxfExportKind::Foreign, 0.6, kJapanese, 3.9, 20},
                      RuleRow{"full_width_without_width", DxfExportKind::Foreign, 0, kJapanese, 6.5, 20},
                      RuleRow{"full_width_width_not_a_number", DxfExportKind::Foreign, kNaN, kJapanese, 6.5, 20},
                      RuleRow{"half_width_kana_by_capitals", DxfExportKind::Foreign, 1, "\xb1\xb2\xb3", 10, 17.7},
                      RuleRow{"export_now_full_width", DxfExportKind::Own, 1, kJapanese, 6.5, 20},
                      RuleRow{"comment_in_header_by_capitals", DxfExportKind::OwnCommentInHeader, 1, kJapanese, 10,
                              17.7},
                      RuleRow{"old_latin_as_written", DxfExportKind::OwnBeforeComment, 0.7, "ABC", 6.5, 20},
                      RuleRow{"old_full_width_as_written", DxfExportKind::OwnBeforeComment, 0.7, kJapanese, 6.5, 20},
                      RuleRow{"old_file_other_width", DxfExportKind::OwnBeforeComment, 1, "ABC", 10, 17.7}),
    [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace jv
