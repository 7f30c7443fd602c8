// Paths where they meet Qt. A name unpacked from an archive of Japanese
// Windows is CP932 bytes: Qt spells each of its bytes U+FFFD, and the path
// taken back from that text led to a new file beside the old one, the
// same new file for 平面図.jv1 and 立面図.jv1.
#include "platform/text/path_text.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QUrl>

#include <filesystem>
#include <string>
#include <vector>

#include "temp_folder.h"

namespace jv {
namespace {

// 図面, 平面図, 立面図 and ポンプ (whose second byte 0x7C is '|') in CP932.
const std::string kZumen = "\x90\x7D\x96\xCA";
const std::string kHeimen = "\x95\xBD\x96\xCA\x90\x7D";
const std::string kRitsumen = "\x97\xA7\x96\xCA\x90\x7D";
// pièce and Größe in Latin-1; ö (0xF6) is a CP932 lead byte of its
// user-defined area.
const std::string kPiece = "pi\xE8" "ce";
const std::string kGrosse = "Gr\xF6\xDF" "e";

QString Qt(const std::string& bytes) { return QFile::decodeName(QByteArray::fromStdString(bytes)); }

struct ShownRow {
  const char* name;
  std::string path;
  const char* shown;  // UTF-8
};

void PrintTo(const ShownRow& r, std::ostream* os) { *os << r.name; }

class ShownPath : public testing::TestWithParam<ShownRow> {};

TEST_P(ShownPath, ReadsAsTheUserNamedIt) {
  EXPECT_EQ(QStringFromPath(GetParam().path).toStdString(), GetParam().shown);
}

const ShownRow kShownRows[] = {
    {"utf8", "/w/図面/plan é.jv1", "/w/図面/plan é.jv1"},
    // each part by itself: the folder's UTF-8 stays UTF-8
    {"cp932_name_in_utf8_folder", "/w/図面例/" + kZumen + ".jv1", "/w/図面例/図面.jv1"},
    {"cp932_folder", "/w/" + kHeimen + "/a.jv1", "/w/平面図/a.jv1"},
    {"latin1_name", "/w/caf\xE9.jv1", "/w/café.jv1"},
    // reads as CP932 too (E8 63 is a kanji); shown so, not as U+FFFD
    {"latin1_that_reads_as_cp932", "/w/" + kPiece + ".jv1", "/w/pi鐵e.jv1"},
    // CP932 would read it into the private-use area
    {"latin1_of_the_user_defined_area", "/w/" + kGrosse + ".dxf", "/w/Größe.dxf"},
};

INSTANTIATE_TEST_SUITE_P(Paths, ShownPath, testing::ValuesIn(kShownRows),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(ShownPath, TwoCp932NamesQtSpellsAlikeShowApart) {
  ASSERT_EQ(Qt(kHeimen), Qt(kRitsumen));
  EXPECT_NE(QStringFromPath(kHeimen), QStringFromPath(kRitsumen));
}

// A folder of names Qt spells with U+FFFD, as a file dialog lists them.
class PathFromQtText : public testing::Test {
 protected:
  void SetUp() override {
    for (const std::string& name : {kZumen + ".jv1", kHeimen + ".jv1", kRitsumen + ".jv1", kPiece + ".dxf"})
      temp_.Write(name, "x");
    std::filesystem::create_directories(temp_.Path() / kZumen);
    temp_.Write(kZumen + "/in.jv1", "x");
  }
  std::string In(const std::string& name) const { return temp_.Slash() + name; }
  TempFolder temp_{"jv_path_text"};
};

TEST_F(PathFromQtText, TakesTheOneNameQtSpellsSo) {
  EXPECT_EQ(PathFromQt(Qt(In(kZumen + ".jv1"))), In(kZumen + ".jv1"));
  EXPECT_EQ(PathFromQt(Qt(In(kPiece + ".dxf"))), In(kPiece + ".dxf"));
  // a folder part too
  EXPECT_EQ(PathFromQt(Qt(In(kZumen + "/in.jv1"))), In(kZumen + "/in.jv1"));
  // UTF-8 is its own spelling
  EXPECT_EQ(PathFromQt(QString::fromUtf8(In("新規.jv1"))), In("新規.jv1"));
}

TEST_F(PathFromQtText, NeverTakesOneOfTwoNamesQtSpellsAlike) {
  const std::string taken = PathFromQt(Qt(In(kHeimen + ".jv1")));
  EXPECT_NE(taken, In(kHeimen + ".jv1"));
  EXPECT_NE(taken, In(kRitsumen + ".jv1"));
}

TEST_F(PathFromQtText, AProposalComesBackToItsBytes) {
  const std::vector<std::string> proposed = {kHeimen + ".QX7"};
  // as Qt spells it, or as the dialog showed it; in this folder or another
  EXPECT_EQ(PathFromQt(Qt(In(kHeimen + ".QX7")), proposed), In(kHeimen + ".QX7"));
  EXPECT_EQ(PathFromQt(QString::fromUtf8(In("平面図.QX7")), proposed), In(kHeimen + ".QX7"));
  EXPECT_EQ(PathFromQt(QString::fromUtf8(In("sub/平面図.QX7")), proposed), In("sub/" + kHeimen + ".QX7"));
  // a whole path proposed, taken whole
  const std::vector<std::string> whole = {In(kRitsumen + ".jv1")};
  EXPECT_EQ(PathFromQt(QStringFromPath(whole[0]), whole), whole[0]);
  // another name typed in its place
  EXPECT_EQ(PathFromQt(QString::fromUtf8(In("別.QX7")), proposed), In("別.QX7"));
}

TEST(LocalUrl, KeepsTheBytesOfANameThatIsNoUtf8) {
  const std::string path = "/tmp/" + kZumen + " 1/" + kPiece + ".jv1";
  const QUrl url = LocalUrlOfPath(path);
  EXPECT_TRUE(url.isLocalFile());
  EXPECT_EQ(LocalPathOfUrl(url), path);
  // as a file manager's drag gives it
  EXPECT_EQ(LocalPathOfUrl(QUrl::fromEncoded("file:///tmp/%90%7D%96%CA.jv1")), "/tmp/" + kZumen + ".jv1");
  EXPECT_EQ(LocalPathOfUrl(QUrl::fromLocalFile(QStringLiteral("/tmp/図面 é.jv1"))), "/tmp/図面 é.jv1");
}

}  // namespace
}  // namespace jv
