#include "platform/images/image_files.h"

#include <unistd.h>

#include <QFile>
#include <QImageReader>
#include <algorithm>
#include <climits>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

// libjpeg's headers need the declarations of <cstdio> first.
#include <jerror.h>
#include <jpeglib.h>

#include "platform/files/file_kind.h"

namespace jv {

namespace {

// libjpeg ends the program on a fatal error unless the error manager takes
// control back; it jumps back into the decoding function instead.
struct JpegErrors {
  jpeg_error_mgr manager;
  std::jmp_buf back;
};

void JpegFailed(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->back, 1); }

void JpegMessage(j_common_ptr info, int level) {
  // A stream cut short, or a scan that meets a marker before its last
  // block, is padded by libjpeg with grey; a code no table holds is decoded
  // as zero and garbles what follows; bytes left over after the last block
  // (a scan that lost some of its bytes decodes out of step and ends
  // early), a lost restart marker or a scan out of order garble the
  // picture as well. Each is damage here, as no writer makes them.
  if (level >= 0) return;
  switch (info->err->msg_code) {
    case JWRN_JPEG_EOF:
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_EXTRANEOUS_DATA:
    case JWRN_MUST_RESYNC:
    case JWRN_NOT_SEQUENTIAL:
    case JWRN_TOO_MUCH_DATA:
    case JWRN_BOGUS_PROGRESSION:
      JpegFailed(info);
      break;
    default:
      break;
  }
}

bool TooLarge(long long width, long long height) {
  return width > kMaxImageSide || height > kMaxImageSide || width * height > kMaxRgbImagePixels;
}

struct Decoded {
  std::vector<uint8_t> pixels;  // RGB rows, or CMYK rows for a CMYK file
  int width = 0, height = 0, components = 0;
  bool invertedCmyk = false;  // Adobe's CMYK files store the inks inverted
  bool tooLarge = false;      // refused after the header; width and height hold its size
};

// Only plain data lives in this frame, so the jump out of libjpeg skips no
// destructor; the buffer belongs to the caller.
bool DecodeInto(jpeg_decompress_struct* info, JpegErrors* errors, Decoded* out, const uint8_t* data,
                size_t size, FILE* file) {
  if (setjmp(errors->back)) return false;
  jpeg_create_decompress(info);
  if (file)
    jpeg_stdio_src(info, file);
  else
    jpeg_mem_src(info, data, static_cast<unsigned long>(size));
  if (jpeg_read_header(info, TRUE) != JPEG_HEADER_OK) return false;
  if (info->image_width == 0 || info->image_height == 0) return false;
  if (TooLarge(info->image_width, info->image_height)) {
    out->width = static_cast<int>(std::min<JDIMENSION>(info->image_width, INT_MAX));
    out->height = static_cast<int>(std::min<JDIMENSION>(info->image_height, INT_MAX));
    out->tooLarge = true;
    return false;
  }
  const bool cmyk = info->jpeg_color_space == JCS_CMYK || info->jpeg_color_space == JCS_YCCK;
  info->out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
  jpeg_start_decompress(info);
  out->width = static_cast<int>(info->output_width);
  out->height = static_cast<int>(info->output_height);
  out->components = info->output_components;
  out->invertedCmyk = cmyk && info->saw_Adobe_marker;
  const size_t row = static_cast<size_t>(out->width) * out->components;
  out->pixels.resize(row * out->height);
  while (info->output_scanline < info->output_height) {
    JSAMPROW line = out->pixels.data() + row * info->output_scanline;
    jpeg_read_scanlines(info, &line, 1);
  }
  jpeg_finish_decompress(info);
  return true;
}

QImage ToImage(const Decoded& d) {
  QImage image(d.width, d.height, QImage::Format_RGB888);
  if (image.isNull()) return image;
  for (int y = 0; y < d.height; ++y) {
    const uint8_t* in = d.pixels.data() + static_cast<size_t>(y) * d.width * d.components;
    uint8_t* out = image.scanLine(y);
    for (int x = 0; x < d.width; ++x, in += d.components, out += 3) {
      if (d.components == 3) {
        out[0] = in[0], out[1] = in[1], out[2] = in[2];
      } else if (d.components == 4) {
        // Ink and key times the paper's white.
        const int k = d.invertedCmyk ? in[3] : 255 - in[3];
        for (int c = 0; c < 3; ++c) out[c] = static_cast<uint8_t>((d.invertedCmyk ? in[c] : 255 - in[c]) * k / 255);
      } else {
        out[0] = out[1] = out[2] = in[0];
      }
    }
  }
  return image;
}

RgbImageRead Decode(const uint8_t* data, size_t size, FILE* file) {
  jpeg_decompress_struct info{};
  JpegErrors errors{};
  info.err = jpeg_std_error(&errors.manager);
  errors.manager.error_exit = JpegFailed;
  errors.manager.emit_message = JpegMessage;
  Decoded decoded;
  const bool ok = DecodeInto(&info, &errors, &decoded, data, size, file);
  jpeg_destroy_decompress(&info);
  RgbImageRead read;
  if (decoded.tooLarge) {
    read.fault = RgbImageFault::kTooLarge;
    read.size = QSize(decoded.width, decoded.height);
    return read;
  }
  if (!ok || (decoded.components != 1 && decoded.components != 3 && decoded.components != 4)) return read;
  read.image = ToImage(decoded);
  if (!read.image.isNull()) read.fault = RgbImageFault::kNone;
  read.size = read.image.size();
  return read;
}

uint32_t Le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// Whether the bitmap file holds every pixel its header declares. Qt reads a
// bitmap cut short without a word and fills the rest; only uncompressed
// rows can be counted ahead (a compressed file must reach its stated size).
bool BitmapHoldsItsPixels(FILE* file) {
  uint8_t head[30] = {};
  if (std::fseek(file, 0, SEEK_END) != 0) return false;
  const long fileSize = std::ftell(file);
  std::rewind(file);
  if (fileSize < 26 || std::fread(head, 1, sizeof head, file) < 26) return false;
  const uint64_t offset = Le32(head + 10);
  const uint32_t headerSize = Le32(head + 14);
  uint64_t width, height, bits;
  uint32_t compression = 0;
  uint64_t stated = 0;
  if (headerSize == 12) {  // the old OS/2 header
    width = Le16(head + 18), height = Le16(head + 20), bits = Le16(head + 24);
  } else {
    if (fileSize < 54) return false;
    uint8_t info[24] = {};
    if (std::fread(info, 1, sizeof info, file) != sizeof info) return false;
    width = static_cast<uint64_t>(std::llabs(static_cast<int32_t>(Le32(head + 18))));
    height = static_cast<uint64_t>(std::llabs(static_cast<int32_t>(Le32(head + 22))));
    bits = Le16(head + 28);
    compression = Le32(info);
    stated = Le32(info + 4);
  }
  uint64_t need = offset;
  if (compression == 0 || compression == 3 || compression == 6) {  // plain rows, maybe with bit masks
    // Some writers leave out the padding of the last row.
    if (height > 0) need += (width * bits + 31) / 32 * 4 * (height - 1) + (width * bits + 7) / 8;
  } else {
    need += stated;
  }
  return static_cast<uint64_t>(fileSize) >= need;
}

// Opened by the bytes of its name, which a QString would not keep for a
// name that is no UTF-8.
std::unique_ptr<QFile> OpenRegularDevice(const std::string& path) {
  const int fd = OpenRegularFile(path);
  if (fd < 0) return nullptr;
  auto device = std::make_unique<QFile>();
  if (!device->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    return nullptr;
  }
  return device;
}

RgbImageRead ReadBitmap(const std::string& path, FILE* file) {
  RgbImageRead read;
  // A second opening of its own: the header checks below move `file`.
  const std::unique_ptr<QFile> device = OpenRegularDevice(path);
  if (!device) return read;
  QImageReader reader(device.get(), "bmp");
  reader.setAutoTransform(false);
  const QSize size = reader.size();
  if (!size.isValid() || size.isEmpty()) return read;
  read.size = size;
  if (TooLarge(size.width(), size.height())) {
    read.fault = RgbImageFault::kTooLarge;
    return read;
  }
  if (!BitmapHoldsItsPixels(file)) return read;
  QImage image;
  if (!reader.read(&image) || image.size() != size) return read;
  read.image = image.convertToFormat(QImage::Format_RGB888);
  if (!read.image.isNull()) read.fault = RgbImageFault::kNone;
  return read;
}

struct FileClose {
  void operator()(FILE* f) const { std::fclose(f); }
};

}  // namespace

QImage DecodeJpeg(std::span<const uint8_t> bytes) {
  if (bytes.empty()) return QImage();
  return Decode(bytes.data(), bytes.size(), nullptr).image;
}

QImage ReadImageFile(const std::string& path, bool* monochrome) {
  if (monochrome) *monochrome = false;
  const std::unique_ptr<QFile> device = OpenRegularDevice(path);
  if (!device) return QImage();
  QImageReader reader(device.get());
  reader.setDecideFormatFromContent(true);
  reader.setAutoTransform(false);
  const auto tooLarge = [](QSize s) { return (long long)s.width() * s.height() > kMaxImagePixels; };
  // A format that tells no size ahead is still held by Qt's own
  // allocation limit while it reads.
  const QSize size = reader.size();
  if (size.isValid() && (size.isEmpty() || tooLarge(size))) return QImage();
  QImage image;
  if (!reader.read(&image) || image.isNull() || tooLarge(image.size())) return QImage();
  if (monochrome) *monochrome = image.depth() == 1;
  return image.convertToFormat(QImage::Format_ARGB32);
}

RgbImageRead ReadRgbImage(const std::string& path) {
  const int fd = OpenRegularFile(path);
  if (fd < 0) return {};
  std::unique_ptr<FILE, FileClose> file(::fdopen(fd, "rb"));
  if (!file) {
    ::close(fd);
    return {};
  }
  uint8_t head[3] = {};
  if (std::fread(head, 1, 3, file.get()) != 3) return {};
  if (head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF) {
    std::rewind(file.get());
    return Decode(nullptr, 0, file.get());
  }
  if (head[0] == 'B' && head[1] == 'M') return ReadBitmap(path, file.get());
  return {};
}

QImage ReadRgbImageFile(const std::string& path) { return ReadRgbImage(path).image; }

}  // namespace jv
