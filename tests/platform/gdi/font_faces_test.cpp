#include "platform/gdi/font_faces.h"

#include "platform/gdi/canvas.h"
#include "platform/gdi/pixel_probe.h"

#include <gtest/gtest.h>

#include <QFontDatabase>

using namespace jv;

namespace {

using ::PrintTo;  // rows print as their name

struct FaceCase {
  const char* name;
  const char* face;  // UTF-8
  const char* expected;
};

const FaceCase kFaces[] = {
    // the default face of the settings and of new texts
    {"ms_gothic_fullwidth", "ＭＳ ゴシック", "IPAGothic"},
    {"ms_pgothic_fullwidth", "ＭＳ Ｐゴシック", "IPAGothic"},
    {"ms_mincho_fullwidth", "ＭＳ 明朝", "IPAMincho"},
    // the same faces under their Latin names, any case, any blank width
    {"ms_gothic_latin", "MS Gothic", "IPAGothic"},
    {"ms_mincho_lower", "ms mincho", "IPAMincho"},
    {"ms_gothic_halfwidth_letters", "MS ゴシック", "IPAGothic"},
    {"arial", "Arial", "Liberation Sans"},
    {"times", "Times New Roman", "Liberation Serif"},
    {"courier", "Courier New", "Liberation Mono"},
    // faces that need no stand-in pass through
    {"installed_face", "IPAGothic", "IPAGothic"},
    {"unknown_face", "Frobnicate Sans", "Frobnicate Sans"},
};

class FaceTest : public testing::TestWithParam<FaceCase> {};

TEST_P(FaceTest, Substitutes) {
  EXPECT_EQ(SubstituteFontFace(QString::fromUtf8(GetParam().face)).toStdString(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Faces, FaceTest, testing::ValuesIn(kFaces),
                         [](const auto& i) { return std::string(i.param.name); });

QImage DrawJapanese(const QString& face) {
  QImage image = MakeCanvasImage(120, 40, 0xFFFFFFFF);
  Canvas canvas(&image);
  canvas.Font.Face = face;
  canvas.Font.Height = 24;
  canvas.Brush.Clear = true;
  canvas.TextOut(4, 34, "\x93\xfa\x96\x7b\x8c\xea");  // 日本語 in CP932
  return image;
}

// A drawing that names the Windows Gothic face must show the IPA Gothic
// glyphs, not whatever face the font matcher falls back to.
TEST(FaceRendering, MsGothicDrawsWithIpaGothic) {
  EnsureGuiApp();
  Canvas canvas;
  canvas.Font.Face = QString::fromUtf8("ＭＳ ゴシック");
  EXPECT_EQ(canvas.ResolvedFontFamily().toStdString(), "IPAGothic");
  const QImage substituted = DrawJapanese(QString::fromUtf8("ＭＳ ゴシック"));
  EXPECT_GT(InkCount(substituted), 50);
  EXPECT_TRUE(SameBits(substituted, DrawJapanese("IPAGothic")));
  EXPECT_FALSE(SameBits(substituted, DrawJapanese("IPAMincho")));
}

}  // namespace
