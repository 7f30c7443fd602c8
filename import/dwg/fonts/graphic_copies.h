// The engine's pictures as the host program sees them, and the copy of a
// picture into the engine's own bitmap and metafile records.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "import/dwg/fonts/font_streams.h"

namespace jv::dwg {

enum class TProgressStage { psStarting, psRunning, psEnding };

// Colours as 0x00BBGGRR.
using TPaletteEntries = std::vector<uint32_t>;

// Which parts of overlapping loops a fill covers: the odd crossings
// (islands of a hatch stay empty) or every part wound round (glyphs).
enum class TFillRule { frAlternate, frWinding };

// What a picture paints on: lines and filled areas in pixels of the target.
class TGraphicCanvas {
 public:
  virtual ~TGraphicCanvas() = default;
  // An open line through Count points, in 0x00BBGGRR.
  virtual void Polyline(const TPoint* Points, size_t Count, uint32_t Color) = 0;
  // Loops of Counts[0], Counts[1], ... points, each closed, filled and
  // outlined in one colour as one area.
  virtual void PolyPolygon(const TPoint* Points, const int* Counts, size_t Loops, uint32_t Color,
                           TFillRule Rule) = 0;
  // A raster of Width x Height pixels (0xAARRGGBB, rows top first)
  // stretched so that its top-left, top-right and bottom-left corners land
  // on Corners[0], [1] and [2]. False when the canvas cannot paint rasters.
  virtual bool StretchRaster(const TPoint Corners[3], int Width, int Height, const uint32_t* Pixels) {
    return false;
  }
};

class TGraphic;
using TProgressEvent = std::function<void(TGraphic& Sender, TProgressStage Stage, uint8_t PercentDone,
                                          bool RedrawNow, const TRect& R, const std::string& Msg)>;

// A picture: its size in pixels, its palette, its bytes and the events of
// a change and of loading progress.
class TGraphic {
 public:
  TGraphic() = default;
  TGraphic(const TGraphic&) = delete;
  TGraphic& operator=(const TGraphic&) = delete;
  virtual ~TGraphic() = default;

  virtual bool GetEmpty() const = 0;
  virtual int GetWidth() const = 0;
  virtual int GetHeight() const = 0;
  // Nil when the picture has no palette of its own.
  virtual const TPaletteEntries* GetPalette() const { return nullptr; }
  virtual void LoadFromStream(std::istream& Stream) = 0;
  virtual void SaveToStream(std::ostream& Stream) const = 0;
  // Paints the picture stretched over Rect; a picture that cannot paint
  // leaves the canvas as it was.
  virtual void StretchDraw(TGraphicCanvas& Canvas, const TRect& Rect) const {}

  std::function<void(TGraphic& Sender)> OnChange;
  TProgressEvent OnProgress;

 protected:
  void Changed() {
    if (OnChange) OnChange(*this);
  }
  virtual void Progress(TGraphic& Sender, TProgressStage Stage, uint8_t PercentDone, bool RedrawNow,
                        const TRect& R, const std::string& Msg) {
    if (OnProgress) OnProgress(Sender, Stage, PercentDone, RedrawNow, R, Msg);
  }
};

// A bitmap or a metafile of the host program that a picture is copied
// into; the engine sees only its size, its palette and a canvas.
class TGraphicTarget {
 public:
  virtual ~TGraphicTarget() = default;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual void SetSize(int Width, int Height) = 0;
  // No size, no palette, nothing drawn.
  virtual void Clear() = 0;
  virtual void SetPalette(const TPaletteEntries& Palette) = 0;
  // A canvas over the whole target, cleared to the background; valid
  // until EndDraw.
  virtual TGraphicCanvas& BeginDraw() = 0;
  virtual void EndDraw() = 0;
};

// Pixels stay empty until something draws into the record: every pixel
// is then the background.
struct TBitmapRecord {
  int Width = 0, Height = 0;
  TPaletteEntries Palette;
  std::vector<uint32_t> Pixels;
};

// Records stay empty until something draws into the metafile: a recorded
// drawing. Each record is little-endian 32-bit words: its kind,
// its size in bytes (these two words included), then
// - kMetaPolyline: colour, point count, the points (x, y);
// - kMetaPolyPolygon: colour, 1 for the winding rule (0 alternate), loop
//   count, each loop's point count, the points;
// - kMetaRaster: the three corners, width, height, the pixels (0xAARRGGBB).
inline constexpr uint32_t kMetaPolyline = 1, kMetaPolyPolygon = 2, kMetaRaster = 3;
struct TMetafileRecord {
  int Width = 0, Height = 0;
  TPaletteEntries Palette;
  std::vector<uint8_t> Records;
};

// (0, 0, width, height)
TRect ImgRect(const TGraphic& Graphic);
// Sizes the target from the picture (a 0 x 0 target takes its size, one
// side 0 follows its aspect ratio), takes its palette and clears the
// contents; an empty or zero-sized picture clears the target.
// The picture is drawn into either: the bitmap's first line fills its
// pixels with white; the metafile records the drawing.
void AssignToBitmap(const TGraphic& Graphic, TBitmapRecord& Bitmap);
void AssignToMetafile(const TGraphic& Graphic, TMetafileRecord& Metafile);
// The same steps for a host's target, ending with the picture stretched
// over the whole target.
void AssignToBitmap(const TGraphic& Graphic, TGraphicTarget& Bitmap);
void AssignToMetafile(const TGraphic& Graphic, TGraphicTarget& Metafile);

}  // namespace jv::dwg
