// What marks a DXF file as the program's own export, and the rules its
// readers take from that. The export opens with a comment naming it;
// exports written before that comment existed are known by their whole
// opening: a HEADER without variables (or with only the version and code
// page), the export's five line types and the "NULL" layer first. Those
// wrote every TEXT with the note's size as height and width factor 0.7,
// and colour indices 8 to 15 as DXF colours 9 to 16.
// Standard library only: the DWG engine's DXF reader includes it as well.
#pragma once

#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <string_view>

#include "core/model/note_text_metrics.h"

namespace jv {

// The comment (group 999) that opens the program's own export.
inline constexpr const char* kDxfExportComment = "Jorvak DXF export";

// The line-type table of every export, in order, and the line type code
// each name stands for.
struct DxfExportLineType {
  const char* name;
  const char* description;
  const char* count;   // group 73 as written
  const char* length;  // group 40 as written
  const char* elements[6];
  int lineType;
};
inline constexpr DxfExportLineType kDxfExportLineTypes[5] = {
    {"CONTINUOUS", "SOLID", "    0", "0.0", {}, 0},
    {"DASHED", "_ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _", "    2", "4.0", {"3.0", "-1.0"}, 1},
    {"DOT", "...............................................", "    2", "2.0", {"1.0", "-1.0"}, 2},
    {"DASHDOT", "____ _ ____ _ ____ _ ____ _ ____ _ ____ _ ____", "    4", "8.0", {"5.0", "-1.0", "1.0", "-1.0"}, 3},
    {"DIVIDE", "_____ _ _ _____ _ _ _____ _ _ _____ _ _ ____", "    6", "10.0",
     {"5.0", "-1.0", "1.0", "-1.0", "1.0", "-1.0"}, 4},
};

// The line type code an export's line-type name stands for; -1 for a
// name the export does not write.
inline int DxfExportLineTypeCode(std::string_view name) {
  for (const DxfExportLineType& t : kDxfExportLineTypes)
    if (name == t.name) return t.lineType;
  return -1;
}

enum class DxfExportKind {
  Foreign,             // another program's file: the general rules
  Own,                 // the export that names itself at its start
  OwnCommentInHeader,  // the one that named itself in the HEADER: every text by its capitals
  OwnBeforeComment,    // an export written before the comment existed
};

// The bytes of a file's start that DxfExportKindOf needs: the opening of an
// old export up to its "NULL" layer is about 1.3 KB.
inline constexpr std::size_t kDxfExportMarksBytes = 4096;

// The width factor the exports before the comment gave every TEXT.
inline constexpr double kOldDxfTextWidthFactor = 0.7;

// How a DXF TEXT becomes a note.
enum class DxfTextRule {
  Capitals,  // the height is the capitals' and the point their foot (NoteOfDxfText)
  Cell,      // height x width factor is the full-width cell, the point its own
  Size,      // the height is the note's size, the point its own (old exports)
};

// The rule for a TEXT of a file of `kind`, by its width factor and text
// (CP932): an old export's own texts as they were written, texts holding
// full-width characters by their cell (as the JWW drawings' own program
// writes them), other texts by their capitals.
// `holdsFullWidth` says it of the whole text: the runs of a multi-line
// text go by the rule of the text they belong to.
inline DxfTextRule DxfTextRuleByFullWidth(DxfExportKind kind, double widthFactor, bool holdsFullWidth) {
  // The engine keeps the width factor as a float.
  if (kind == DxfExportKind::OwnBeforeComment &&
      static_cast<float>(widthFactor) == static_cast<float>(kOldDxfTextWidthFactor))
    return DxfTextRule::Size;
  if (kind != DxfExportKind::OwnCommentInHeader && holdsFullWidth) return DxfTextRule::Cell;
  return DxfTextRule::Capitals;
}
inline DxfTextRule DxfTextRuleOf(DxfExportKind kind, double widthFactor, std::string_view cp932Text) {
  return DxfTextRuleByFullWidth(kind, widthFactor, HoldsFullWidth(cp932Text));
}

// The note of a TEXT of `height` and `widthFactor` at (x, y) turned by
// `angle` (radians), by `rule`. A width factor that is no positive number
// counts as 1, as for other readers.
inline TextPlace NoteOfDxfText(DxfTextRule rule, double x, double y, double angle, double height,
                               double widthFactor) {
  switch (rule) {
    case DxfTextRule::Size: return {x, y, height};
    case DxfTextRule::Cell: return {x, y, height * (std::isfinite(widthFactor) && widthFactor > 0 ? widthFactor : 1.0)};
    case DxfTextRule::Capitals: break;
  }
  return NoteOfDxfText(x, y, angle, height);
}

// The length along its direction of the note a DXF text of `height` and
// `widthFactor` becomes by `rule`: what the drawing window draws it over.
// Multi-line texts are wrapped by it, so that a line breaks where its note
// passes the text's width and not before.
inline double NoteLengthOfDxfText(DxfTextRule rule, double height, double widthFactor, std::string_view cp932Text) {
  return NoteOfDxfText(rule, 0, 0, 0, height, widthFactor).Height * NoteTextLength(cp932Text);
}

// The colour index an old export meant by a DXF colour, or -1 where it
// meant what the DXF colour is.
inline int OldDxfExportColourIndex(int aci) { return aci >= 9 && aci <= 16 ? aci - 1 : -1; }

namespace dxf_marks_detail {

// The lines of a file's start, a CR before the LF dropped.
class Lines {
 public:
  explicit Lines(std::string_view text) : text_(text) {}
  // The next line; false when the start holds no whole line more.
  bool Next(std::string_view& line) {
    const std::size_t end = text_.find('\n', at_);
    if (end == std::string_view::npos) return false;
    line = text_.substr(at_, end - at_);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    at_ = end + 1;
    return true;
  }
  bool Expect(std::string_view wanted) {
    std::string_view line;
    return Next(line) && line == wanted;
  }
  std::size_t At() const { return at_; }
  void Rewind(std::size_t at) { at_ = at; }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
};

inline bool ExpectAll(Lines& in, std::initializer_list<std::string_view> wanted) {
  for (std::string_view w : wanted)
    if (!in.Expect(w)) return false;
  return true;
}

}  // namespace dxf_marks_detail

// Which export, if any, a DXF file is, by its first bytes (at least
// kDxfExportMarksBytes of them, or the whole file). Exports from before
// the comment are known by their exact opening only, so that no other
// program's file is read by their rules.
inline DxfExportKind DxfExportKindOf(std::string_view fileStart) {
  using dxf_marks_detail::ExpectAll;
  dxf_marks_detail::Lines in(fileStart);
  if (ExpectAll(in, {"999", kDxfExportComment})) return DxfExportKind::Own;
  in.Rewind(0);
  if (!ExpectAll(in, {"  0", "SECTION", "  2", "HEADER"})) return DxfExportKind::Foreign;
  const std::size_t header = in.At();
  // The comment stood first in the HEADER for a while.
  if (ExpectAll(in, {"999", kDxfExportComment})) return DxfExportKind::OwnCommentInHeader;
  in.Rewind(header);
  if (!ExpectAll(in, {"  0", "ENDSEC"})) {
    in.Rewind(header);
    if (!ExpectAll(in, {"  9", "$ACADVER", "  1", "AC1009", "  9", "$DWGCODEPAGE", "  3", "ANSI_932", "  0",
                        "ENDSEC"}))
      return DxfExportKind::Foreign;
  }
  if (!ExpectAll(in, {"  0", "SECTION", "  2", "TABLES", "  0", "TABLE", "  2", "LTYPE", " 70", "    9"}))
    return DxfExportKind::Foreign;
  for (const DxfExportLineType& t : kDxfExportLineTypes) {
    if (!ExpectAll(in, {"  0", "LTYPE", "  2", t.name, " 70", "   64", "  3", t.description, " 72", "   65", " 73",
                        t.count, " 40", t.length}))
      return DxfExportKind::Foreign;
    for (const char* e : t.elements)
      if (e && !ExpectAll(in, {" 49", e})) return DxfExportKind::Foreign;
  }
  if (!ExpectAll(in, {"  0", "ENDTAB", "  0", "TABLE", "  2", "LAYER", " 70", "    2", "  0", "LAYER", "  2", "NULL",
                      " 70", "   64", " 62", "    7", "  6", "CONTINUOUS"}))
    return DxfExportKind::Foreign;
  return DxfExportKind::OwnBeforeComment;
}

}  // namespace jv
