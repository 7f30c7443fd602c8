// Fonts with the engine's extra style bits, the font request they make, and
// the memory streams of the picture's clipboard exchange.
#pragma once

#include <bitset>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "import/dwg/model/geometry.h"

namespace jv::dwg {

enum TmvFontStyle { fmBold, fmItalic, fmUnderline, fmStrikeOut, fmCondensed, fmUpward, fmDownward };
using TmvFontStyles = std::bitset<7>;
TmvFontStyles MakeStyles(std::initializer_list<TmvFontStyle> styles);

enum class TFontPitch { fpDefault, fpVariable, fpFixed };

// The font request handed to the font engine (a LOGFONT's fields).
struct TLogFont {
  int lfHeight = 0;
  int lfWidth = 0;
  int lfEscapement = 0;  // tenths of a degree
  int lfOrientation = 0;
  int lfWeight = 400;
  bool lfItalic = false;
  bool lfUnderline = false;
  bool lfStrikeOut = false;
  uint8_t lfCharSet = 1;
  uint8_t lfOutPrecision = 0;
  uint8_t lfClipPrecision = 0;
  uint8_t lfQuality = 0;
  uint8_t lfPitchAndFamily = 0;
  std::string lfFaceName;  // CP932
};

// Sums of the nominal widths and heights of the installed faces of a
// family, for the condensed width.
struct TFaceMetricsSum {
  long Width = 0, Height = 0;
};
TFaceMetricsSum InstalledFaceMetrics(const std::string& FaceName);
// Two thirds of the face's natural width at this height, rounded.
int CondensedWidth(int Height, const TFaceMetricsSum& Sums);

class TmvFont {
 public:
  virtual ~TmvFont() = default;

  const std::string& Name() const { return name_; }
  virtual void SetName(const std::string& Value);
  int Height() const { return height_; }
  void SetHeight(int Value);
  TFontPitch Pitch() const { return pitch_; }
  void SetPitch(TFontPitch Value);
  uint8_t Charset() const { return charset_; }
  void SetCharset(uint8_t Value);
  uint32_t Color() const { return color_; }
  void SetColor(uint32_t Value) { color_ = Value; }
  TmvFontStyles Style() const { return style_; }
  void SetStyle(TmvFontStyles Value);

  virtual void GetLogFont(TLogFont& LF) const;
  // The font resource, made from GetLogFont on first use under one
  // process-wide lock; dropped whenever a property changes.
  std::shared_ptr<const TLogFont> GetHandle();
  void HandleNeeded() { GetHandle(); }
  bool HandleAllocated() const { return handle_ != nullptr; }

 protected:
  void Changed() { handle_.reset(); }
  // Stores a property; a new value drops the font resource.
  template <class T> void Change(T& Field, const T& Value) {
    if (Field == Value) return;
    Field = Value;
    Changed();
  }

 private:
  std::string name_ = "Arial";
  int height_ = -11;
  TFontPitch pitch_ = TFontPitch::fpDefault;
  uint8_t charset_ = 1;  // the default character set
  uint32_t color_ = 0;
  TmvFontStyles style_;
  std::shared_ptr<const TLogFont> handle_;
};

class TmvExtFont : public TmvFont {
 public:
  // Names share the 31-byte name buffer with the four values below.
  static constexpr size_t kMaxNameBytes = 22;

  void SetName(const std::string& Value) override;
  int16_t Width() const { return width_; }
  void SetWidth(int16_t Value);
  int16_t Weight() const { return weight_; }
  void SetWeight(int16_t Value);
  int16_t Escapement() const { return escapement_; }
  void SetEscapement(int Value);
  int16_t Orientation() const { return orientation_; }
  void SetOrient(int Value);

  void GetLogFont(TLogFont& LF) const override;

 private:
  int16_t width_ = 0, weight_ = 0, escapement_ = 0, orientation_ = 0;
};

// Integer rectangles of the drawing surface.
struct TRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
};
// Orders the sides: Left <= Right, Top <= Bottom.
void NormRect(TRect& R);
void ExpandRect(TRect& R, const TPoint& P);

// A moveable block of shared memory, as the clipboard exchanges it.
struct TGlobalBlock {
  std::vector<uint8_t> Bytes;
  int LockCount = 0;
};
using TGlobalHandle = std::shared_ptr<TGlobalBlock>;

class TMemoryStream {
 public:
  enum Origin { soBeginning, soCurrent, soEnd };
  virtual ~TMemoryStream() = default;

  int64_t Read(void* Buffer, int64_t Count);
  int64_t Write(const void* Buffer, int64_t Count);
  int64_t Seek(int64_t Offset, Origin From);
  int64_t Size() const { return size_; }
  void SetSize(int64_t NewSize);
  int64_t Position() const { return position_; }
  const uint8_t* Memory() const { return memory_; }
  void Clear();

 protected:
  // Gives memory for NewCapacity bytes, keeping the content; 0 releases.
  virtual uint8_t* Realloc(int64_t& NewCapacity);
  void SetPointer(uint8_t* Memory, int64_t Size);
  void SetCapacity(int64_t NewCapacity);

  uint8_t* memory_ = nullptr;
  int64_t size_ = 0, position_ = 0, capacity_ = 0;

 private:
  std::vector<uint8_t> own_;
};

class TClipboardStream : public TMemoryStream {
 public:
  // A non-null handle is locked and read in place.
  explicit TClipboardStream(TGlobalHandle Handle = nullptr);
  ~TClipboardStream() override;
  // Hands the stream's block over (the stream lets go of it) when the
  // stream has no handle yet.
  TGlobalHandle Handle();

 protected:
  uint8_t* Realloc(int64_t& NewCapacity) override;

 private:
  TGlobalHandle handle_;
  TGlobalHandle own_block_;
};

}  // namespace jv::dwg
