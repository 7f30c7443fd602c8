// The program under a Turkish locale reads drawings as under C.UTF-8. There
// toupper('i') is 'i' and tolower('I') is 'I': a code page named
// "ansi_1251" was no code page (its Cyrillic texts came in as Shift-JIS,
// with a message that the code page is not read), and the kinds a drawing
// holds in lower case were left out as "LiNE". The locale is compiled into
// the test's own folder, so that the machine need not have it installed.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/text/read_text_ids.h"
#include "probe_compiled_locale.h"
#include "probe_import_samples.h"
#include "probe_open_drawing.h"
#include "probe_runner.h"
#include "required_inputs.h"
#include "temp_folder.h"

namespace probe_turkish_locale {
namespace {

namespace fs = std::filesystem;
using probe_open::Road;
using probe_open::Text;
using probe_test::CompiledLocale;
using probe_test::LinesStartingWith;
using probe_test::Probe;
using probe_test::ProbeOutput;
using probe_test::Shell;

// Two lines named in lower case, a kind the program does not read (the
// names of kinds are capitals), then a LINE.
const char kLowerKinds[] =
    "0\nSECTION\n2\nENTITIES\n"
    "0\nline\n8\n0\n10\n0\n20\n0\n11\n10\n21\n10\n"
    "0\nline\n8\n0\n10\n0\n20\n0\n11\n20\n21\n5\n"
    "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n30\n21\n0\n"
    "0\nENDSEC\n0\nEOF\n";

struct LocaleRow {
  const char* name;
  const char* sharedCase;  // the drawing, from the shared cases
  const char* dxf;         // or this one
  Road road;
  std::vector<std::string> texts;  // the texts the drawing must hold
  int lines;                       // and its line elements
  const char* leftOut;             // what the left-out box names; nullptr for no box
};

void PrintTo(const LocaleRow& r, std::ostream* os) { *os << r.name; }

const LocaleRow kRows[] = {
    // $DWGCODEPAGE ansi_1251: "Деталь 1" and "Ось A" in cp1251
    {"CodePageInLowerCaseOpened", "system/codepage_lower.dxf", nullptr, Road::Open,
     {"Деталь 1", "Ось A"}, 2, nullptr},
    {"CodePageInLowerCaseDxfReadItem", "system/codepage_lower.dxf", nullptr, Road::DxfReadItem,
     {"Деталь 1", "Ось A"}, 2, nullptr},
    // the kinds not read: File > Open names them in capitals, the DXF-read
    // item as the file writes them; neither as the locale cases them
    {"KindsInLowerCaseOpened", nullptr, kLowerKinds, Road::Open, {}, 1, "LINE 2"},
    {"KindsInLowerCaseDxfReadItem", nullptr, kLowerKinds, Road::DxfReadItem, {}, 1, "line 2"},
};

class TurkishLocale : public testing::TestWithParam<LocaleRow> {
 protected:
  static void SetUpTestSuite() {
    locale_ = std::make_unique<CompiledLocale>("jv_turkish_locale", "tr_TR", "charmap", "UTF-8\n");
  }
  static void TearDownTestSuite() { locale_.reset(); }

  // The row's drawing read under the locale the environment words give, in
  // a program folder of its own; its path is the same in every run.
  ProbeOutput Run(const std::string& environment, const fs::path& drawing, const std::string& tag) {
    const LocaleRow& row = GetParam();
    const fs::path home = temp_ / tag;
    fs::create_directories(home);
    std::string options = "--log --dump --home " + Shell(home.string() + "/");
    std::string script;
    if (row.road == Road::Open)
      options += " --open " + Shell(drawing.string());
    else
      script = "file " + drawing.string() + "\naction DXFReadItem\n";
    temp_.Write(tag + ".probe", script);
    ProbeOutput r = Probe(options + " " + Shell(temp_.File(tag + ".probe")), environment + " timeout 120 ");
    const std::string name = home.string();
    for (size_t at = r.out.find(name); at != std::string::npos; at = r.out.find(name, at))
      r.out.replace(at, name.size(), "HOME");
    return r;
  }

  static std::unique_ptr<CompiledLocale> locale_;
  TempFolder temp_{"jv_turkish_locale_row"};
};

std::unique_ptr<CompiledLocale> TurkishLocale::locale_;

TEST_P(TurkishLocale, ReadsAsUnderCUtf8) {
  // Not a skip: without the locale the row would pass unchecked.
  ASSERT_TRUE(locale_->Made()) << "no Turkish locale: localedef (Debian package locales, /usr/share/i18n/locales/tr_TR) "
                        "made none\n"
                     << locale_->Said();
  const LocaleRow& row = GetParam();
  fs::path drawing = temp_ / "drawing.dxf";
  if (row.sharedCase) {
    const fs::path shared = probe_import::SharedCase(row.sharedCase);
    JV_REQUIRE_INPUT(!shared.empty(), std::string("shared/cases/") + row.sharedCase);
    fs::copy_file(shared, drawing);
  } else {
    temp_.Write("drawing.dxf", row.dxf);
  }
  const ProbeOutput plain = Run("LANG=C.UTF-8 LC_ALL=C.UTF-8", drawing, "c");
  const ProbeOutput turkish = Run(locale_->Environment(), drawing, "tr");
  ASSERT_EQ(plain.status, 0) << plain.out;
  ASSERT_EQ(turkish.status, 0) << turkish.out;
  EXPECT_EQ(LinesStartingWith(turkish.out, ""), LinesStartingWith(plain.out, ""));

  // What both runs must have read, and said.
  for (const std::string& text : row.texts)
    EXPECT_NE(turkish.out.find(" text1=\"" + text + "\""), std::string::npos) << text << "\n" << turkish.out;
  int lines = 0;
  for (const std::string& e : LinesStartingWith(turkish.out, "element "))
    lines += e.find(" type=1 ") != std::string::npos;
  EXPECT_EQ(lines, row.lines) << turkish.out;
  const std::vector<std::string> said = probe_test::SaidTexts(turkish.out);
  if (row.leftOut) {
    ASSERT_EQ(said.size(), 1u) << turkish.out;
    EXPECT_NE(said[0].find(Text(jv::read_text::kLeftOut)), std::string::npos) << said[0];
    EXPECT_TRUE(said[0].ends_with(row.leftOut)) << said[0];
  } else {
    EXPECT_TRUE(said.empty()) << turkish.out;
  }
}

INSTANTIATE_TEST_SUITE_P(Probe, TurkishLocale, testing::ValuesIn(kRows),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace probe_turkish_locale
