#pragma once
// The converter a DWG load fills: the plain model plus the preview bitmap
// of the file and a stop flag that a running reader tests at each object.

#include <cstdint>
#include <string>
#include <vector>

#include "import/dwg/model/converter.h"

namespace jv::dwg {

class TcdDWGConverter : public TcdDXFConverter {
 public:
  explicit TcdDWGConverter(const std::string& Name = "");
  // Names the three sections and makes the four tables a DWG file fills.
  void Initialize(const std::string& Name) override;
  void StopLoading() override;

  // The bytes of a bitmap file, empty without a preview. Decoding is left
  // to whoever shows it, which checks the sizes first.
  std::vector<std::uint8_t> PreviewBitmap;
  bool Stopped = false;
};

}  // namespace jv::dwg
