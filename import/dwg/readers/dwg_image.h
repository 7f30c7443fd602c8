#pragma once
// The picture a DWG file loads into: it picks the reader by the file's
// version and keeps the preview bitmap when only a preview was asked for.

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "import/dwg/readers/dwg_converter.h"
#include "import/dwg/readers/dxf_image.h"

namespace jv::dwg {

class TcdDWGImage : public TcdDXFImage {
 public:
  TcdDWGImage();

  // An empty stream gives an empty drawing. Throws EdwgError for a file of
  // another version or one protected by a password; what was read before
  // an error stays in the converter.
  void LoadFromStream(std::istream& Stream) override;
  // Stops after the preview bitmap when the file has one; a file without
  // one is read in full.
  void LoadPreviewFromFile(const std::string& FileName);

  // The preview's bitmap file, nil without one.
  const std::vector<std::uint8_t>* BM() const;
  bool GetEmpty() const override;
  int GetWidth() const override;
  int GetHeight() const override;
  TcdDWGConverter& DWGConverter() const { return static_cast<TcdDWGConverter&>(*Converter); }

  void DoProgress(int Stage, int Done, int Total);
};

// Makes pictures of DWG files, by extension "dwg" ("AutoCAD DWG") and by
// clipboard format.
void RegisterDWGPicture();

}  // namespace jv::dwg
