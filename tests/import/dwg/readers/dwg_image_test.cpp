// DWG pictures through the picture formats: the class by extension, empty
// files, preview loads, stopping a load, and refused versions.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "import/dwg/readers/dwg_file_reader.h"
#include "import/dwg/readers/dwg_image.h"
#include "import/dwg/readers/picture_formats.h"
#include "platform/ui/recording_ui_services.h"
#include "seed_files.h"
#include "temp_folder.h"
#include "required_inputs.h"

namespace jv::dwg {
namespace {

namespace fs = std::filesystem;

fs::path ImageSamples() { return fs::path(TestFolder("JORVAK_TESTDATA", JORVAK_TESTDATA_FALLBACK)) / "dwg"; }

#define NEED_IMAGE_SAMPLES()                                                                    \
  JV_REQUIRE_INPUT(fs::exists(ImageSamples() / "libredwg"), "samples under " + ImageSamples().string())

// The reference points into the object that P owns, so the picture has to outlive it.
TcdDWGImage& AsDWG(const std::unique_ptr<TcdDXFImage>& P) {
  auto* image = dynamic_cast<TcdDWGImage*>(P.get());
  EXPECT_NE(image, nullptr);
  return *image;
}

TEST(DwgImage, DwgFilesLoadAsDwgPictures) {
  NEED_IMAGE_SAMPLES();
  RecordingUiServices ui;
  ScopedUi scope(ui);
  EXPECT_EQ(FileFormatDescription("DWG"), "AutoCAD DWG");
  auto picture = LoadPicture((ImageSamples() / "libredwg/sample_2000.dwg").string());
  TcdDWGImage& image = AsDWG(picture);
  EXPECT_EQ(image.Converter->GetCount(csEntities), 6);
  EXPECT_EQ(image.BM(), nullptr);
  EXPECT_FALSE(image.GetEmpty());
  // The bytes kept are the file's own.
  std::ostringstream out;
  image.SaveToStream(out);
  EXPECT_EQ(out.str().size(), fs::file_size(ImageSamples() / "libredwg/sample_2000.dwg"));
}

TEST(DwgImage, EmptyFileIsAnEmptyPicture) {
  TempFolder dir("jv_dwg_image");
  // Opening the stream for output creates the file with zero bytes, and closing it releases the
  // file before the load opens it.
  std::ofstream(dir / "empty.dwg").close();
  TcdDWGImage image;
  EXPECT_NO_THROW(image.LoadFromFile((dir / "empty.dwg").string()));
  EXPECT_EQ(image.Converter->GetCount(csEntities), 0);
}

TEST(DwgImage, RefusedVersionsReachTheCaller) {
  NEED_IMAGE_SAMPLES();
  TcdDWGImage image;
  try {
    // This call has to throw: the FAIL after it is reached only when the load returns normally.
    image.LoadFromFile((ImageSamples() / "libredwg/example_2007.dwg").string());
    FAIL();
  } catch (const EdwgError& e) {
    EXPECT_STREQ(e.what(), "Unsupported new DWG version ID: \"AC1021\"");
  }
  // The exception leaves the load half way, and the pointer to the picture being loaded must be
  // cleared on that path too. Otherwise it would still name this local image after the test has
  // ended.
  EXPECT_EQ(LoadingImage(), nullptr);
}

TEST(DwgImage, PreviewLoadKeepsOnlyTheBitmap) {
  NEED_IMAGE_SAMPLES();
  TcdDWGImage image;
  image.LoadPreviewFromFile((ImageSamples() / "libredwg/2000/Line.dwg").string());
  // The preview switch lives outside the picture, so it must be off again once the load returns,
  // or later loads would still see it.
  EXPECT_FALSE(DwgPreviewOnly());
  ASSERT_NE(image.BM(), nullptr);
  const auto& bmp = *image.BM();
  // 54 bytes are the 14-byte BMP file header plus the 40-byte info header, so the fixed indexes
  // below stay in range.
  ASSERT_GE(bmp.size(), 54u);
  EXPECT_EQ(bmp[0], 'B');
  EXPECT_EQ(bmp[1], 'M');
  // The file size is stored low byte first: bytes 36 04 00 00 (hex) would give 0x436, that is
  // 1078.
  EXPECT_EQ(bmp[2] | bmp[3] << 8 | bmp[4] << 16 | bmp[5] << 24, static_cast<int>(bmp.size()));
  EXPECT_GT(image.GetWidth(), 0);
  EXPECT_GT(image.GetHeight(), 0);
  // Only the low two bytes of the width are compared, which is enough for bitmaps narrower than
  // 65536 pixels.
  EXPECT_EQ(image.GetWidth(), bmp[18] | bmp[19] << 8);
  EXPECT_EQ(image.Converter->GetCount(csEntities), 0);
  EXPECT_FALSE(image.GetEmpty());

  // Without a bitmap, and for the older versions, the whole drawing is read.
  for (const char* file : {"libredwg/2000/PolyLine2D.dwg", "libredwg/r11/entities-2d.dwg"}) {
    TcdDWGImage full;
    full.LoadPreviewFromFile((ImageSamples() / file).string());
    EXPECT_EQ(full.BM(), nullptr) << file;
    EXPECT_GT(full.Converter->GetCount(csEntities), 0) << file;
  }
}

// Every progress call counts as a new moment, so none is held back.
class TickingImage : public TcdDWGImage {
 protected:
  // The counter is mutable because the override is const. The first call returns 256, the second
  // 512.
  uint32_t TickCount() const override { return ticks_ += 256; }

 private:
  mutable uint32_t ticks_ = 0;
};

TEST(DwgImage, StoppingKeepsWhatWasRead) {
  NEED_IMAGE_SAMPLES();
  for (const char* file : {"acadsharp/sample_AC1015.dwg", "libredwg/r11/entities-2d.dwg"}) {
    SCOPED_TRACE(file);
    TcdDWGImage whole;
    whole.LoadFromFile((ImageSamples() / file).string());
    TickingImage image;
    int running = 0;
    image.OnProgress = [&](TGraphic&, TProgressStage Stage, uint8_t, bool, const TRect&, const std::string&) {
      // The count goes up only in the running stage, because && skips it otherwise, and
      // StopLoading is called on the first such report alone.
      if (Stage == TProgressStage::psRunning && ++running == 1) image.Converter->StopLoading();
    };
    EXPECT_NO_THROW(image.LoadFromFile((ImageSamples() / file).string()));
    EXPECT_GT(running, 0);
    // The comparison is strict: the stopped load must have fewer entities than the complete load
    // of the same file.
    EXPECT_LT(image.Converter->GetCount(csEntities), whole.Converter->GetCount(csEntities));
  }
}

}  // namespace
}  // namespace jv::dwg
