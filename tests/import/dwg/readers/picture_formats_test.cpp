// The picture formats: classes by extension, the clipboard exchange
// through the program's services, the busy cursor of a load, and the
// drawing marks that decide what counts for the extents.
#include <gtest/gtest.h>

#include <sstream>

#include "import/dwg/model/flat_entities.h"
#include "import/dwg/model/hatches.h"
#include "import/dwg/readers/draw_marks.h"
#include "import/dwg/readers/dwg_image.h"
#include "import/dwg/readers/dxf_image.h"
#include "import/dwg/readers/picture_formats.h"
#include "platform/ui/recording_ui_services.h"
#include "temp_folder.h"
#include "tests/import/dwg/readers/stand_in_picture.h"

namespace jv::dwg {
namespace {

using namespace testing_fixtures;

// Registers the stand-in for an extension of the test's own for one scope.
class StandInFormat {
 public:
  StandInFormat(const std::string& ext, StandInScript& script) : ext_(ext) {
    RegisterFileFormat(ext, "Stand-in", [&script] { return std::make_unique<StandInImage>(script); });
  }
  ~StandInFormat() { UnregisterFileFormat(ext_); }

 private:
  std::string ext_;
};

TEST(PictureFormats, ExtensionsChooseTheirClass) {
  EXPECT_EQ(FileFormatDescription("DXF"), "AutoCAD DXF");
  EXPECT_NE(dynamic_cast<TcdDXFImage*>(CreatePictureForFile("/x/plan.Dxf").get()), nullptr);
  EXPECT_EQ(CreatePictureForFile("/x.dxf/plan"), nullptr);
  EXPECT_EQ(CreatePictureForFile("plan.jww"), nullptr);
  try {
    LoadPicture("plan.jww");
    FAIL();
  } catch (const EInvalidGraphic& e) {
    EXPECT_STREQ(e.what(), "Unknown picture file extension (.jww)");
  }
  StandInScript script;
  StandInFormat format("tst1", script);
  EXPECT_NE(dynamic_cast<StandInImage*>(CreatePictureForFile("a.TST1").get()), nullptr);
}

TEST(PictureFormats, ClipboardFormatsByType) {
  EXPECT_EQ(RegisterClipboardFormat("text/plain"), TcdDXFImage::CF_TEXT);
  EXPECT_EQ(ClipboardFormatType(DXFClipboardFormat()), "application/x-jorvak-dxf-picture");
  const uint16_t f = RegisterClipboardFormat("application/x-test-one");
  EXPECT_GE(f, 0xC000);
  EXPECT_EQ(RegisterClipboardFormat("application/x-test-one"), f);
  EXPECT_EQ(ClipboardFormatType(f), "application/x-test-one");
  EXPECT_EQ(ClipboardFormatType(0xBFFF), "");
  StandInScript script;
  StandInImage image(script);
  EXPECT_EQ(image.ClipboardFormat, DXFClipboardFormat());
}

TEST(PictureFormats, ClipboardCarriesTheSourceBytes) {
  RecordingUiServices ui;
  ScopedUi scope(ui);
  StandInScript script;
  StandInImage image(script);
  CopyPictureToClipboard(image);  // no source: nothing
  EXPECT_TRUE(ui.clipboard.empty());
  const std::string bytes = "  0\nSECTION\n  2\nENTITIES\n  0\nEOF\n";
  std::istringstream in(bytes);
  image.LoadFromStream(in);
  uint16_t format = 7;
  TGlobalHandle data;
  uint32_t palette = 9;
  image.SaveToClipboardFormat(format, data, palette);
  EXPECT_EQ(format, TcdDXFImage::CF_TEXT);
  ASSERT_TRUE(data);
  EXPECT_EQ(std::string(data->Bytes.begin(), data->Bytes.end()), bytes);
  CopyPictureToClipboard(image);
  EXPECT_EQ(ui.ClipboardData("text/plain"), bytes);
  EXPECT_EQ(ui.ClipboardData("application/x-jorvak-dxf-picture"), bytes);
  // Pasting makes a DXF picture, which has no reader yet; the stand-in
  // reads the same way.
  StandInImage pasted(script);
  pasted.LoadFromClipboardFormat(DXFClipboardFormat(), nullptr, 0);
  std::ostringstream out;
  pasted.SaveToStream(out);
  EXPECT_EQ(out.str(), bytes);
}

TEST(PictureFormats, OtherClipboardDataIsInvalid) {
  RecordingUiServices ui;
  ScopedUi scope(ui);
  StandInScript script;
  StandInImage image(script);
  auto data = std::make_shared<TGlobalBlock>();
  data->Bytes = {'0', '\n'};
  for (uint16_t format : {uint16_t(TcdDXFImage::CF_TEXT), uint16_t(2), RegisterClipboardFormat("application/x-test-two")}) {
    try {
      image.LoadFromClipboardFormat(format, data, 0);
      FAIL() << format;
    } catch (const EInvalidGraphic& e) {
      EXPECT_STREQ(e.what(), "Invalid DXF data");
    }
  }
  // The picture's own format without text on the clipboard.
  EXPECT_THROW(image.LoadFromClipboardFormat(DXFClipboardFormat(), data, 0), EInvalidGraphic);
  ui.SetClipboard({{"text/plain", "0\n"}});
  EXPECT_EQ(PastePictureFromClipboard(), nullptr);  // no picture type on it
  // A picture of another format does not read the DXF text.
  image.ClipboardFormat = RegisterClipboardFormat("application/x-test-three");
  EXPECT_THROW(image.LoadFromClipboardFormat(DXFClipboardFormat(), nullptr, 0), EInvalidGraphic);
}

TEST(PictureFormats, LoadShowsTheBusyCursorUntilItEnds) {
  RecordingUiServices ui;
  ScopedUi scope(ui);
  TempFolder dir("jv_formats");
  dir.Write("a.tst2", "0\nEOF\n");
  StandInScript script;
  script.rows = {{0, 0, 1, 1}, {0, 0, 2, 2}};
  std::vector<int> depths;
  script.afterRow = [&](size_t) { depths.push_back(ui.busyDepth); };
  StandInFormat format("tst2", script);
  std::unique_ptr<TcdDXFImage> picture = LoadPicture(dir.File("a.tst2"));
  EXPECT_EQ(depths, (std::vector<int>{1, 1}));
  EXPECT_EQ(ui.busyDepth, 0);
  EXPECT_FALSE(picture->OnProgress);
  EXPECT_EQ(picture->Converter->GetCount(csEntities), 2);
  script.rows.push_back({.fail = true});
  EXPECT_THROW(LoadPicture(dir.File("a.tst2")), std::runtime_error);
  EXPECT_EQ(ui.busyDepth, 0);
}

TEST(PictureFormats, ReferencedDrawingsLoadThroughTheirPicture) {
  TempFolder dir("jv_formats");
  // DXF references go to the DXF reader itself; other drawings to pictures.
  dir.Write("sub.dwg", "0\nEOF\n");
  StandInScript script;
  script.rows = {{1, 2, 5, 4}};
  // The registry puts the engine's DWG class in at its first look-up; look
  // up once first, or that would replace the stand-in when this test runs
  // before any other that looks up a format.
  (void)FileFormatDescription("dwg");
  RegisterFileFormat("dwg", "AutoCAD DWG", [&script] { return std::make_unique<StandInImage>(script); });
  TcdDXFXref xref;
  const bool loaded = xref.AddCADImage("sub.dwg", dir.Path().string());
  RegisterDWGPicture();
  ASSERT_TRUE(loaded);
  ASSERT_TRUE(xref.Image);
  EXPECT_EQ(xref.Image->RefCount, 1);
  EXPECT_EQ(xref.Image->Source, nullptr);  // the picture let go of the bytes
  EXPECT_EQ(xref.Image->GetCount(csEntities), 1);
  EXPECT_EQ(xref.Image->OnCreate.Code, nullptr);  // the picture is gone
  TcdDXFConverter host;
  xref.Loaded(&host);
  EXPECT_DOUBLE_EQ(xref.Box.Left, 1);
  EXPECT_DOUBLE_EQ(xref.Box.Right, 5);
}

struct MarkCase {
  const char* name;
  std::function<std::unique_ptr<TcdDXFEntity>()> make;
  TcdDrawRoutine routine;
};
void PrintTo(const MarkCase& c, std::ostream* os) { *os << c.name; }
class DrawMarkTest : public testing::TestWithParam<MarkCase> {};
TEST_P(DrawMarkTest, NearestListedClassDecides) {
  std::unique_ptr<TcdDXFEntity> e = GetParam().make();
  EXPECT_EQ(DrawRoutineOf(*e), GetParam().routine);
  SetDraw(*e);
  EXPECT_EQ(e->GetOnDraw().Code, DrawEventOf(GetParam().routine).Code);
}
const MarkCase kMarks[] = {
    {"line", CreateEntity<TcdDXFLine>, TcdDrawRoutine::Line},
    {"ellipse_is_an_arc", CreateEntity<TcdDXFEllipse>, TcdDrawRoutine::Arc},
    {"lwpolyline", CreateEntity<TcdDXFLWPolyline>, TcdDrawRoutine::Polyline},
    {"leader_before_spline", CreateEntity<TcdDXFLeader>, TcdDrawRoutine::Leader},
    {"mtext_as_insert", CreateEntity<TcdDXFMText>, TcdDrawRoutine::Insert},
    {"attrib_as_text", CreateEntity<TcdDXFAttrib>, TcdDrawRoutine::Text},
    {"face_before_solid", CreateEntity<TcdDXF3dFace>, TcdDrawRoutine::Face},
    {"image_frame", CreateEntity<TcdDXFImageEnt>, TcdDrawRoutine::RasterImage},
    {"gradient", CreateEntity<TcdDXFGradient>, TcdDrawRoutine::Hatch},
    {"flat_hatch", CreateEntity<TcdFlatHatch>, TcdDrawRoutine::FlatHatch},
    {"ole_frame", CreateEntity<TcdDXFOle2Frame>, TcdDrawRoutine::OleFrame},
    {"viewport", CreateEntity<TcdDXFViewport>, TcdDrawRoutine::Viewport},
    {"table_none", CreateEntity<TcdDXFAcadTable>, TcdDrawRoutine::None},
    {"xref_none", CreateEntity<TcdDXFXref>, TcdDrawRoutine::None},
    {"layer_none", CreateEntity<TcdDXFLayer>, TcdDrawRoutine::None},
};
INSTANTIATE_TEST_SUITE_P(Picture, DrawMarkTest, testing::ValuesIn(kMarks),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(DrawMarks, EntitiesWithoutAMarkStayOutOfTheExtents) {
  StandInScript script;
  script.rows = {{0, 0, 4, 2}};
  StandInImage image(script);
  std::istringstream in("0\nEOF\n");
  image.LoadFromStream(in);
  // An xref placed by hand gets no mark: its box does not count.
  auto* xref = static_cast<TcdDXFXref*>(image.Converter->NewEntity(image.Converter->Sections[csEntities],
                                                                   CreateEntity<TcdDXFXref>));
  image.EntityCreated(*xref);
  xref->Box = {-100, 100, 0, 100, -100, 0};
  image.Converter->GetLayout(0)->Box = BadRect();
  image.GetExtents();
  EXPECT_DOUBLE_EQ(image.GetLayout(0)->Box.Right, 4);
  EXPECT_DOUBLE_EQ(image.GetLayout(0)->Box.Left, 0);
}

}  // namespace
}  // namespace jv::dwg
