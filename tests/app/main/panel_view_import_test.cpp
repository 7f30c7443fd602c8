// The import panel's picture on the main window's JWW road: a shown panel
// is fitted to what was read and painted.
#include <fstream>

#include "main_window_fixture.h"
#include "tests/import/panel/jww_bytes.h"

namespace {

class PanelViewImportTest : public MainWindowTest {};

int CountPixels(const QImage& image, QRgb color) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) == color;
  return n;
}

TEST_F(PanelViewImportTest, TheJwwRoadPaintsTheReadRecordsOnAShownPanel) {
  WriteTestLanguage();
  CreateForms();
  main_->show();
  DrawForm->drawing.Modified = false;
  // One solid line far from the panel's first view, in JWW colour 1.
  jwwtest::Bytes b = jwwtest::Header(600);
  b.u16(1).newClass("CDataSen").head(600, 0, 1, 4, 0).f64(5000).f64(5000).f64(5100).f64(5000);
  const auto file = folder_ / "plan.jww";
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(b.b.data()), b.b.size());

  TCADPanel& panel = main_->CADPanel;
  panel.resize(300, 200);
  panel.show();
  const QRgb lineColor = TCADPanel::GetRGB(7).rgb();  // JWW colour 1 is the panel's cyan
  EXPECT_EQ(CountPixels(panel.Picture(), lineColor), 0);

  ui_.fileNames.push_back(file.string());
  main_->JWWReadItemClick();
  ASSERT_EQ(panel.RecordLength(), 1);
  EXPECT_GT(CountPixels(panel.Picture(), lineColor), 250);
  EXPECT_EQ(DrawForm->drawing.Elements.size(), 1u);
}

}  // namespace
