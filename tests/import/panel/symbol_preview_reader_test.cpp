// Symbol files for the preview: native ones written by the drawing core's
// figure-file writer, the sibling product's assembled by hand.
#include "import/panel/symbol_preview_reader.h"

#include <gtest/gtest.h>

#include "core/files/figure_file.h"
#include "core/files/hand_bytes.h"
#include "preview_test_support.h"

namespace {

using jv::test::Bytes;
using preview_test::Heads;
using preview_test::Kinds;

// Pads the magic with zeros to a head of twelve bytes; an eleven-character one gets a single zero.
// It must not be longer than twelve, or the unsigned subtraction wraps round to a huge count.
Bytes Magic(const std::string& magic) { return Bytes().raw(magic).zero(12 - magic.size()); }

// Version 7: kind, colour, line type, a spare byte, text length, 2 spare
// bytes, five reals.
Bytes V7(int kind, int colour, int lineType, int textLength, std::initializer_list<double> v) {
  // The number of reals is not checked here, so each caller has to pass five to keep the next
  // record in place. The text itself is added by the caller, right after the record.
  return Bytes().u8(kind).u8(colour).u8(lineType).u8(0).le16(textLength).le16(0).reals(v);
}

TEST(SymbolPreview, Version7RecordsGiveColourAndLineType) {
  Bytes file = Magic("HVSYMBOL V7");
  // Line type 7 comes out as style 0, while the 3 of the circle below stays 3. Colours go up by
  // one: 0 becomes 1 and 15 becomes 16.
  file.add(V7(1, 0, 7, 0, {0, 0, 10, 0, 0}));
  // The length 2 counts the characters only; the zero byte after them is extra and has to be
  // skipped as well. The next record, with length 0, has no such byte.
  file.add(V7(32, 4, 0, 2, {1, 2, 0, 3, 0})).raw("AB").zero(1);
  file.add(V7(32, 4, 0, 0, {1, 2, 0, 3, 0}));  // no text
  file.add(V7(9, 4, 0, 0, {0, 0, 0, 0, 0}));   // passed over
  file.add(V7(2, 15, 3, 0, {5, 5, 2, 0, 0}));
  TPanelStore panel;
  EXPECT_TRUE(ReadSymbolPreview(panel, file.b, TSymbolPreviewFormat::Sibling7).accepted);
  // Five records went in and three come out. That the circle, the last one, is read properly shows
  // that the two dropped records were stepped over at their full size.
  ASSERT_EQ(Kinds(panel), (std::vector<TEntitie>{TEntitie::etLine, TEntitie::etText, TEntitie::etCircle}));
  const auto heads = Heads(panel);
  EXPECT_EQ(heads[0].color, 1);
  EXPECT_EQ(heads[0].style, 0);
  EXPECT_EQ(heads[0].width, 1);
  EXPECT_EQ(heads[0].layer, "");
  EXPECT_EQ(heads[1].color, 5);
  EXPECT_EQ(heads[2].color, 16);
  EXPECT_EQ(heads[2].style, 3);
}

TEST(SymbolPreview, OlderFilesHaveNoColourAndNoTexts) {
  struct Row {
    const char* why;
    Bytes file;
    std::vector<int> styles;
  };
  Bytes v1 = Magic("HVSYMBOL V1");
  // The low four bits hold the kind, 1 for a line. 32 is the same bit as 0x0020, so the last word
  // stays 0x0020 and its kind reads as 0.
  for (int word : {0x0011, 0x0021, 0x0071, 0x0020 | 32})
    v1.le16(word).reals({0, 0, 10, 0, 0});
  Bytes v2 = Magic("HVSYMBOL V2");
  // In version 2 kind and line type have a byte each. Line type 4 is kept as style 4, 9 comes out
  // as style 0, and the text of kind 32 adds no record.
  v2.u8(1).u8(4).zero(2).reals({0, 0, 10, 0, 0});
  v2.u8(3).u8(9).zero(2).reals({0, 0, 5, 0, 1});
  v2.u8(32).u8(0).zero(2).reals({0, 0, 0, 3, 0});
  const Row rows[] = {
      // bits 4-6 of the word: 1 gives code 2, 2 gives 1, 7 gives 0; kind 32 is
      // no figure of the old files (its low bits are 0)
      {"version 1", v1, {2, 1, 0}},
      {"version 2", v2, {4, 0}},
  };
  for (const Row& row : rows) {
    TPanelStore panel;
    EXPECT_TRUE(ReadSymbolPreview(panel, row.file.b, TSymbolPreviewFormat::SiblingOld).accepted) << row.why;
    const auto heads = Heads(panel);
    // This has to stop the test on a mismatch, because the loop below indexes the expected styles
    // by the number of records read.
    ASSERT_EQ(heads.size(), row.styles.size()) << row.why;
    for (std::size_t i = 0; i < heads.size(); ++i) {
      EXPECT_NE(heads[i].kind, TEntitie::etText) << row.why;
      EXPECT_EQ(heads[i].style, row.styles[i]) << row.why << " " << i;
      EXPECT_EQ(heads[i].color, 0) << row.why;  // the low byte of 32768
    }
  }
}

TEST(SymbolPreview, NativeTextOfLengthZeroStillSkipsItsSecondText) {
  jv::Figure empty, line;
  empty.type = jv::kFigureText;
  empty.text2 = "FONT";  // the font name follows although there is no text
  empty.reals = {0, 0, 0, 3, 0};
  line.type = jv::kFigureLine;
  line.colour = 6;
  line.reals = {0, 0, 4, 4, 0};
  const std::vector<jv::Figure> figures{empty, line};
  TPanelStore panel;
  const auto bytes = jv::FigureFileBytes(jv::FigureFileKind::Symbol, figures);
  EXPECT_TRUE(ReadSymbolPreview(panel, bytes, TSymbolPreviewFormat::Native).accepted);
  // The text without characters makes no record. The line after it is found only if the bytes of
  // its second text were skipped; otherwise reading would go on in the middle of them.
  ASSERT_EQ(Kinds(panel), std::vector<TEntitie>{TEntitie::etLine});
  EXPECT_EQ(Heads(panel)[0].color, 7);
}

// The file the symbol save writes for a line, a circle, an arc and a note.
TEST(SymbolPreview, NativeFileGivesItsFiguresAndNotesOnTheUnnamedLayer) {
  std::vector<jv::Figure> figures(4);
  figures[0].type = jv::kFigureLine;
  figures[0].reals = {0, 0, 10, 0, 0};
  figures[1].type = jv::kFigureCircle;
  figures[1].reals = {5, 5, 2, 0, 6.283185307179586};
  figures[2].type = jv::kFigureArc;
  figures[2].reals = {5, 5, 3, 0, 1.5707963267948966};
  figures[3].type = jv::kFigureText;
  figures[3].reals = {2, 2, 0, 3.5, 0};
  figures[3].text1 = "ABC";
  auto bytes = jv::FigureFileBytes(jv::FigureFileKind::Symbol, figures);
  // Pins the size the writer produces, so a change in the written layout shows here before any
  // reading is judged.
  ASSERT_EQ(bytes.size(), 240u);
  TPanelStore panel;
  EXPECT_TRUE(ReadSymbolPreview(panel, bytes, TSymbolPreviewFormat::Native).accepted);
  // The reads below address records by index, so kinds and order must be right before they mean
  // anything.
  ASSERT_EQ(Kinds(panel), (std::vector<TEntitie>{TEntitie::etLine, TEntitie::etCircle, TEntitie::etArc,
                                                 TEntitie::etText}));
  for (const auto& h : Heads(panel)) EXPECT_EQ(h.layer, "");
  double x1, y1, x2, y2, r, a1, a2, angle, height;
  ASSERT_TRUE(panel.ReadLine(0, x1, y1, x2, y2));
  EXPECT_EQ(std::vector<double>({x1, y1, x2, y2}), std::vector<double>({0, 0, 10, 0}));
  // The circle was stored with a start and an end angle like the arc, but only centre and radius
  // are read back.
  ASSERT_TRUE(panel.ReadCircle(1, x1, y1, r));
  EXPECT_EQ(std::vector<double>({x1, y1, r}), std::vector<double>({5, 5, 2}));
  ASSERT_TRUE(panel.ReadArc(2, x1, y1, r, a1, a2));
  EXPECT_EQ(std::vector<double>({x1, y1, r, a1, a2}), std::vector<double>({5, 5, 3, 0, 1.5707963267948966}));
  std::string text;
  ASSERT_TRUE(panel.ReadText(3, x1, y1, angle, height, text));
  EXPECT_EQ(std::vector<double>({x1, y1, height}), std::vector<double>({2, 2, 3.5}));
  EXPECT_EQ(text, "ABC");

  // Its twelfth byte not zero: the preview takes nothing (the place command
  // compares only eleven).
  bytes[11] = 'X';
  TPanelStore other;
  EXPECT_FALSE(ReadSymbolPreview(other, bytes, TSymbolPreviewFormat::Native).accepted);
  EXPECT_EQ(other.RecordLength(), 0);
}

TEST(SymbolPreview, AWrongMagicLeavesThePanelAsItWas) {
  // A file from the same writer but of another kind, so its head is a real one that none of the
  // three formats may accept.
  const auto bytes = jv::FigureFileBytes(jv::FigureFileKind::Frame, {});
  for (auto f : {TSymbolPreviewFormat::Native, TSymbolPreviewFormat::Sibling7, TSymbolPreviewFormat::SiblingOld}) {
    TPanelStore panel;
    // The point put in beforehand shows that a refused file neither clears the panel nor adds to
    // it: the length stays 1.
    panel.AddPoint(1, 1, 1, "");
    EXPECT_FALSE(ReadSymbolPreview(panel, bytes, f).accepted);
    EXPECT_EQ(panel.RecordLength(), 1);
  }
}

TEST(SymbolPreview, CutFilesKeepWhatCameBefore) {
  Bytes file = Magic("HVSYMBOL V7");
  file.add(V7(1, 0, 0, 0, {0, 0, 10, 0, 0}));
  Bytes recordCut = file;
  recordCut.add(V7(1, 0, 0, 0, {0, 0, 10, 0, 0}));
  // Three bytes short of a whole record, this file simply ends after the first line and does not
  // count as cut short.
  recordCut.b.resize(recordCut.b.size() - 3);
  Bytes textCut = file;
  // The record is whole and announces five characters, but only two follow. This does count as cut
  // short, and the text is not added.
  textCut.add(V7(32, 0, 0, 5, {0, 0, 0, 3, 0})).raw("AB");
  TPanelStore a, b;
  EXPECT_FALSE(ReadSymbolPreview(a, recordCut.b, TSymbolPreviewFormat::Sibling7).cutShort);
  EXPECT_TRUE(ReadSymbolPreview(b, textCut.b, TSymbolPreviewFormat::Sibling7).cutShort);
  EXPECT_EQ(a.RecordLength(), 1);
  EXPECT_EQ(b.RecordLength(), 1);
}

}  // namespace
