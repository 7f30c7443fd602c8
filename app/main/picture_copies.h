#pragma once
// The engine's pictures copied into the program's own bitmaps and
// metafiles: a QImage for the clipboard and previews, and the enhanced
// metafile of the print road.
#include <QImage>

#include <cstdint>
#include <vector>

#include "app/print/recorded_page.h"
#include "import/dwg/fonts/graphic_copies.h"

namespace jv {

// The engine's image definitions read their files through Qt's image
// readers from now on.
void InstallPictureRasterReader();

// A null image takes the picture's size, an image with one side 0 the
// picture's proportions; the picture is stretched over the whole image on
// white. An empty picture leaves a null image.
void AssignPictureToImage(const dwg::TGraphic& Graphic, QImage& Image);

// The picture as an enhanced metafile of Width x Height device units
// (0 x 0: the picture's pixel size). Empty for an empty picture.
std::vector<std::uint8_t> PictureMetafile(const dwg::TGraphic& Graphic, int Width = 0, int Height = 0);

// The lines of the picture as figures of a page of that size, the road the
// metafile takes.
RecordedPage PicturePage(const dwg::TGraphic& Graphic, int Width = 0, int Height = 0);

}  // namespace jv
