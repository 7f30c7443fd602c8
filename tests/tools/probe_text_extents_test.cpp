// Texts of other programs stand over the extent where the sender draws
// them, at the size it draws them, on every road. Placing a text by its
// alignment point alone was not enough: a text written backwards (71 = 2)
// covers its length on the other side of that point, and each road put it
// elsewhere; a Japanese text fitted between two points (72 = 5) grew to fill
// the span, across the row above it; a text justified inside a block placed
// with unequal scales was justified by its length before the scale, and
// ended short of its point; an MTEXT's paragraphs justified by an inline
// code ("\pxqc;") came in left-justified; and the DXF-read item kept a TEXT
// of 40 000 bytes whole, which the next save cut without a word.
//
// The sender's layout is ezdxf's (an independent reader): the extent each
// TEXT covers along the X axis, those of inserts placed. A note is set in
// another measure (each byte half its size wide), so it is compared where
// the sender's layout fixes it: the part of its extent before the text's
// point is the same part of the note's length; an aligned text spans what
// the sender's spans.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "core/files/drawing_file.h"
#include "core/model/drawing.h"
#include "platform/text/read_text_ids.h"
#include "probe_import_samples.h"
#include "probe_notes.h"
#include "probe_open_drawing.h"
#include "probe_runner.h"
#include "required_inputs.h"
#include "temp_folder.h"
#include "tests/core/files/dxf_test_support.h"

// Named: the probe's test files are also built as one unit.
namespace probe_text_extents {

using probe_notes::Note;
using probe_notes::NthNote;
using probe_notes::Notes;
using probe_open::kDxfWays;
using probe_open::kEngineWays;
using probe_open::OpenDrawing;
using probe_open::ReadBy;
using probe_open::WayRow;
using probe_test::ProbeOutput;
using probe_test::Shell;

// The dump gives six decimals; ezdxf's layout is printed with nine.
constexpr double kTolerance = 1e-4;
constexpr double kPi = 3.14159265358979323846;

// Prints, for each TEXT of the file in its order (those of an insert
// where the insert stands): 1 for an aligned text (72 = 3) else 0, the X
// of the point it stands on, the X extent ezdxf lays it out over, its text.
constexpr const char* kLayoutScript = R"PY(
import sys, ezdxf
from ezdxf import bbox
def texts(entities):
    for e in entities:
        kind = e.dxftype()
        if kind == 'TEXT':
            yield e
        elif kind == 'INSERT':
            yield from texts(e.virtual_entities())
with open(sys.argv[2], 'w', encoding='utf-8') as out:
    for e in texts(ezdxf.readfile(sys.argv[1]).modelspace()):
        across, up = e.dxf.get('halign', 0), e.dxf.get('valign', 0)
        first, second = e.dxf.insert, e.dxf.get('align_point')
        stands = first if second is None or across in (3, 5) or (across == 0 and up == 0) else second
        # a mirrored copy lies in a plane seen from below
        point = e.ocs().to_wcs(stands)
        box = bbox.extents([e])
        print('%d %.9f %.9f %.9f %s' % (across == 3, point.x, box.extmin.x, box.extmax.x, e.dxf.text), file=out)
)PY";

struct SenderText {
  bool aligned = false;
  double point = 0, left = 0, right = 0;
  std::string text;  // UTF-8
};

// ezdxf's layout of `dxf`; empty, with ezdxf's message in `error`, when the
// script fails.
std::vector<SenderText> SenderLayout(const std::string& python, const TempFolder& temp, const std::string& dxf,
                                     std::string& error) {
  temp.Write("layout.py", kLayoutScript);
  const std::string command = python + " " + Shell(temp.File("layout.py")) + " " + Shell(dxf) + " " +
                              Shell(temp.File("layout.txt")) + " 2>" + Shell(temp.File("layout.err"));
  std::vector<SenderText> texts;
  if (std::system(command.c_str()) != 0) {
    std::ifstream in(temp.File("layout.err"));
    error.assign(std::istreambuf_iterator<char>(in), {});
    return texts;
  }
  std::ifstream in(temp.File("layout.txt"));
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    SenderText t;
    int aligned = 0;
    if (!(fields >> aligned >> t.point >> t.left >> t.right)) continue;
    t.aligned = aligned != 0;
    fields.get();
    std::getline(fields, t.text);
    texts.push_back(t);
  }
  return texts;
}

// A note's size where the sender's height is kept or grown to a span.
struct Sized {
  const char* text;
  int nth;
  double size;
};

struct ExtentRow {
  const char* name;
  const char* shared;          // under the shared cases, else `written`
  std::string (*written)();    // the file's text
  std::vector<Sized> sizes;
};
void PrintTo(const ExtentRow& row, std::ostream* os) { *os << row.name; }

// A block of a text aligned right at its origin, one centred, one aligned
// between (0, 10) and (40, 10) and one written backwards from (0, 20),
// placed stretched (2, 1), mirrored (-1, 1) and raised (1, 3).
std::string StretchedBlocks() {
  const auto text = [](const char* groups) { return std::string("0\nTEXT\n8\n0\n40\n5\n") + groups; };
  const auto insert = [](const char* at, const char* xs, const char* ys) {
    return std::string("0\nINSERT\n8\n0\n2\nB\n10\n") + at + "\n20\n0\n41\n" + xs + "\n42\n" + ys + "\n";
  };
  return "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n"
         "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\nB\n70\n0\n10\n0\n20\n0\n" +
         text("10\n0\n20\n0\n1\nRight\n72\n2\n11\n0\n21\n0\n") +
         text("10\n0\n20\n-10\n1\nCentred\n72\n1\n11\n0\n21\n-10\n") +
         text("10\n0\n20\n10\n1\nAligned\n72\n3\n11\n40\n21\n10\n") + text("10\n0\n20\n20\n1\nBack\n71\n2\n") +
         "0\nENDBLK\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" + insert("100", "2", "1") + insert("300", "-1", "1") +
         insert("500", "1", "3") + "0\nENDSEC\n0\nEOF\n";
}

const ExtentRow kExtentRows[] = {
    // ABCDEFGHIJ written normally, backwards and upside down, each left at
    // 0, centred at 100 and right at 200: a backward one covers -L..0,
    // 100 +- L/2 and 200..200+L
    {"backward_texts", "reads15/backward_texts.dxf", nullptr, {}},
    // 部品名 and PART NAME of height 15 fitted between 0 and 106 keep it:
    // the full-width note's cell is its height, the Latin note's capitals
    // are (15 / 0.65); 部品名 aligned between them fills the span (6 bytes
    // of 0.5 x 106 / 3)
    {"fitted_texts",
     "reads15/fit_fullwidth_text.dxf",
     nullptr,
     {{"部品名", 0, 15}, {"PART NAME", 0, 15 / 0.65}, {"部品名", 1, 106.0 / 3}}},
    {"stretched_blocks", nullptr, &StretchedBlocks, {}},
};

class TextExtents : public testing::TestWithParam<std::tuple<ExtentRow, WayRow>> {};

TEST_P(TextExtents, AreTheSendersOnEveryRoad) {
  const auto& [row, way] = GetParam();
  const std::string python = jv::test::PythonWithEzdxf();
  JV_REQUIRE_INPUT(!python.empty(), "python3-ezdxf (it lays the texts out as the sender does)");
  TempFolder temp("jv_probe_text_extents");
  std::string file = temp.File("read.dxf");
  if (row.shared) {
    file = probe_import::SharedCase(row.shared).string();
    JV_REQUIRE_INPUT(!file.empty(), row.shared);
  } else {
    temp.Write("read.dxf", row.written());
  }
  std::string error;
  const std::vector<SenderText> sender = SenderLayout(python, temp, file, error);
  ASSERT_FALSE(sender.empty()) << error;
  const OpenDrawing open(temp);
  const ProbeOutput r = ReadBy(way.way, open, file);
  ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
  const std::vector<Note> notes = Notes(r.out);
  ASSERT_EQ(notes.size(), sender.size()) << r.out.substr(0, 3000);
  for (size_t k = 0; k < sender.size(); ++k) {
    const SenderText& s = sender[k];
    int nth = 0;
    for (size_t j = 0; j < k; ++j) nth += sender[j].text == s.text;
    SCOPED_TRACE(s.text + " #" + std::to_string(nth));
    const Note* note = NthNote(notes, s.text, nth);
    ASSERT_NE(note, nullptr) << "no such note";
    EXPECT_NEAR(std::remainder(note->angle, 2 * kPi), 0, 1e-9) << "the note does not run along X";
    const double length = note->Length();
    if (s.aligned) {
      EXPECT_NEAR(note->x, s.left, kTolerance) << "it does not start where the sender's does";
      EXPECT_NEAR(note->x + length, s.right, kTolerance) << "it does not end where the sender's does";
      continue;
    }
    // The part of the sender's extent that lies before the point.
    const double before = (s.point - s.left) / (s.right - s.left);
    EXPECT_NEAR(s.point - note->x, before * length, kTolerance)
        << "the sender draws " << s.left << ".." << s.right << " about " << s.point << ", the note stands at "
        << note->x << ".." << note->x + length;
  }
  for (const Sized& sized : row.sizes) {
    SCOPED_TRACE(std::string(sized.text) + " #" + std::to_string(sized.nth));
    const Note* note = NthNote(notes, sized.text, sized.nth);
    ASSERT_NE(note, nullptr) << "no such note";
    EXPECT_NEAR(note->size, sized.size, kTolerance);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryRoad, TextExtents,
                         testing::Combine(testing::ValuesIn(kExtentRows), testing::ValuesIn(kDxfWays)),
                         probe_open::RowOnWayName);

// How a line of a multi-line text stands on the X axis.
enum class Stands { From, CentredOn, EndsAt };

struct LineAt {
  const char* text;
  Stands stands;
  double x;
};

struct ParagraphRow {
  const char* name;
  const char* shared;  // under the shared cases, else `written`
  std::string written;
  std::vector<LineAt> lines;
};
void PrintTo(const ParagraphRow& row, std::ostream* os) { *os << row.name; }

std::string MTexts(const std::string& records) {
  return "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" + records +
         "0\nENDSEC\n0\nEOF\n";
}
// An MTEXT of height 5 at (x, 0) attached by `attachment`, `width` wide
// (none where empty).
std::string MText(const char* x, const char* attachment, const char* width, const char* value) {
  return std::string("0\nMTEXT\n8\n0\n10\n") + x + "\n20\n0\n40\n5\n71\n" + attachment + "\n" +
         (*width ? std::string("41\n") + width + "\n" : "") + "1\n" + value + "\n";
}

// Paragraphs justified by their codes inside the box (the DXF-read item
// reads no MTEXT).
const ParagraphRow kParagraphRows[] = {
    // four MTEXTs 100 wide attached top left at 0: left, centred (two
    // lines), right and plain paragraphs
    {"case",
     "reads15/mtext_paragraph_align.dxf",
     "",
     {{"Left paragraph", Stands::From, 0},
      {"Centred paragraph", Stands::CentredOn, 50},
      {"Second centred line", Stands::CentredOn, 50},
      {"Right paragraph", Stands::EndsAt, 100},
      {"Plain paragraph", Stands::From, 0}}},
    // a box 0..100 attached top centre: each paragraph by its own code, the
    // last back to the attachment's
    {"in_a_centred_box",
     nullptr,
     MTexts(MText("50", "2", "100", "\\pxql;Left line\\P\\pxqr;Right line\\P\\pxq*;Own line")),
     {{"Left line", Stands::From, 0}, {"Right line", Stands::EndsAt, 100}, {"Own line", Stands::CentredOn, 50}}},
    // the code among other items of the extended form, and wrapped lines of
    // a right paragraph in a box 0..60
    {"among_items_and_wrapped",
     nullptr,
     MTexts(MText("0", "1", "60", "\\pxi0,l0,qr;Wrapped right words")),
     {{"Wrapped right", Stands::EndsAt, 60}, {"words", Stands::EndsAt, 60}}},
    // a block placed at x 100 stretched (2, 1) of one MTEXT attached top
    // right at its origin and one attached top centre: the lines end at,
    // and are centred on, the point the block puts the origin on
    {"in_a_stretched_block",
     nullptr,
     "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\nB\n"
     "70\n0\n10\n0\n20\n0\n" +
         MText("0", "3", "", "Right note") + MText("0", "2", "", "Centred note") +
         "0\nENDBLK\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nINSERT\n8\n0\n2\nB\n10\n100\n20\n0\n41\n2\n42\n1\n"
         "0\nENDSEC\n0\nEOF\n",
     {{"Right note", Stands::EndsAt, 100}, {"Centred note", Stands::CentredOn, 100}}},
    // without a width the widest line is the box
    {"without_a_width",
     nullptr,
     MTexts(MText("0", "1", "", "\\pxqc;Short\\PA much longer line")),
     {{"A much longer line", Stands::From, 0}, {"Short", Stands::CentredOn, 0.5 * 0.5 * 5 / 0.65 * 18}}},
};

class ParagraphJustification : public testing::TestWithParam<std::tuple<ParagraphRow, WayRow>> {};

TEST_P(ParagraphJustification, SetsTheLinesInTheBox) {
  const auto& [row, way] = GetParam();
  TempFolder temp("jv_probe_paragraphs");
  std::string file = temp.File("read.dxf");
  if (row.shared) {
    file = probe_import::SharedCase(row.shared).string();
    JV_REQUIRE_INPUT(!file.empty(), row.shared);
  } else {
    temp.Write("read.dxf", row.written);
  }
  const OpenDrawing open(temp);
  const ProbeOutput r = ReadBy(way.way, open, file);
  ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
  const std::vector<Note> notes = Notes(r.out);
  for (const LineAt& line : row.lines) {
    SCOPED_TRACE(line.text);
    const Note* note = NthNote(notes, line.text, 0);
    ASSERT_NE(note, nullptr) << r.out.substr(0, 3000);
    const double length = note->Length();
    const double at = line.stands == Stands::From        ? note->x
                      : line.stands == Stands::CentredOn ? note->x + length / 2
                                                         : note->x + length;
    EXPECT_NEAR(at, line.x, kTolerance);
  }
}

INSTANTIATE_TEST_SUITE_P(EngineRoads, ParagraphJustification,
                         testing::Combine(testing::ValuesIn(kParagraphRows), testing::ValuesIn(kEngineWays)),
                         probe_open::RowOnWayName);

// A multi-line attribute (R2018, its value an embedded MTEXT, attached top
// left at x 100) whose first paragraph is centred: its lines stand in a box
// as wide as the longer, the code holding on in the paragraph after it, on
// every road. The DXF-read item took the code for a line break and showed
// the rest of it.
class AttributeParagraphs : public testing::TestWithParam<WayRow> {};

TEST_P(AttributeParagraphs, SetTheLinesInTheBox) {
  const probe_import::fs::path shared = probe_import::SharedCase("reads/attrib_multiline_r2018.dxf");
  JV_REQUIRE_INPUT(!shared.empty(), "reads/attrib_multiline_r2018.dxf");
  std::ifstream in(shared, std::ios::binary);
  std::string dxf((std::istreambuf_iterator<char>(in)), {});
  const std::string value = "LINE ONE\\PLINE TWO";
  const size_t at = dxf.find("\n" + value + "\n");
  ASSERT_NE(at, std::string::npos) << "the case's value is not the one this test changes";
  dxf.replace(at + 1, value.size(), "\\pxqc;LINE ONE\\PLINE TWO LONGER");
  TempFolder temp("jv_probe_attribute_paragraphs");
  temp.Write("read.dxf", dxf);
  const OpenDrawing open(temp);
  const ProbeOutput r = ReadBy(GetParam().way, open, temp.File("read.dxf"));
  ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
  const std::vector<Note> notes = Notes(r.out);
  ASSERT_EQ(notes.size(), 2u) << r.out.substr(0, 3000);
  const Note& one = notes[0];
  const Note& two = notes[1];
  EXPECT_EQ(one.text, "LINE ONE");
  EXPECT_EQ(two.text, "LINE TWO LONGER");
  EXPECT_NEAR(two.x, 100, kTolerance);
  EXPECT_NEAR(one.x + one.Length() / 2, 100 + two.Length() / 2, kTolerance);
}

INSTANTIATE_TEST_SUITE_P(EveryRoad, AttributeParagraphs, testing::ValuesIn(kDxfWays),
                         [](const auto& i) { return std::string(i.param.name); });

// A TEXT of 40 000 bytes comes in cut to what a drawing keeps, and the read
// says so, on every road; read by the DXF-read item and saved, the drawing
// file holds what came in and the save has nothing more to say.
class LongText : public testing::TestWithParam<WayRow> {};

TEST_P(LongText, IsCutOnTheReadAndSaidSo) {
  const std::string file = probe_import::SharedCase("reads15/text_40000_bytes.dxf").string();
  JV_REQUIRE_INPUT(!file.empty(), "reads15/text_40000_bytes.dxf");
  TempFolder temp("jv_probe_long_text");
  const OpenDrawing open(temp);
  const ProbeOutput r = ReadBy(GetParam().way, open, file);
  ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
  OpenDrawing::ExpectOneMessage(r, file, jv::read_text::kShortened);
  std::string kept;
  while (kept.size() < 32767) kept += "abcdefghij";
  kept.resize(32767);
  EXPECT_NE(r.out.find("text1=\"" + kept + "\""), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(EveryRoad, LongText, testing::ValuesIn(kDxfWays),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(LongTextSaved, ByTheDxfReadItemHoldsWhatCameIn) {
  const std::string file = probe_import::SharedCase("reads15/text_40000_bytes.dxf").string();
  JV_REQUIRE_INPUT(!file.empty(), "reads15/text_40000_bytes.dxf");
  TempFolder temp("jv_probe_long_text_saved");
  const OpenDrawing open(temp);
  const std::string saved = temp.File("saved.jv1");
  const ProbeOutput r = probe_test::ProbeScript(
      "file " + file + "\naction DXFReadItem\nfile " + saved + "\naction AcFileSaveAs\n", "--open " +
      Shell(open.Part()) + " --log");
  ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
  OpenDrawing::ExpectOneMessage(r, file, jv::read_text::kShortened);
  jv::Drawing d;
  ASSERT_TRUE(jv::LoadDrawingFile(d, saved, {}).ok);
  bool found = false;
  for (const jv::tgDrawBase& e : d.Elements)
    if (e.Type == jv::kNote) {
      const std::string& text = d.Strings.at(e.Text1);
      EXPECT_EQ(text.size(), 32767u);
      EXPECT_EQ(text.substr(0, 20), "abcdefghijabcdefghij");
      found = true;
    }
  EXPECT_TRUE(found) << "no note saved";
}

}  // namespace probe_text_extents
