// The reader of DXF pictures: the engine's DXF reader over the stream the
// picture has taken in.
#include "import/dwg/readers/dxf_image.h"
#include "import/dwg/readers/dxf_reader.h"

namespace jv::dwg {

namespace {

class TcdDXFTextReader : public TcdConverterReader {
 public:
  explicit TcdDXFTextReader(TcdDXFConverter& Converter) : reader_(Converter) {}
  void Load() override { reader_.Load(); }
  bool CutShort() const override { return reader_.CutShort; }

 private:
  TdxfReader reader_;
};

}  // namespace

std::unique_ptr<TcdConverterReader> TcdDXFImage::CreateReader() {
  return std::make_unique<TcdDXFTextReader>(*Converter);
}

}  // namespace jv::dwg
