/*
 * Turns font properties into a font request and gives streams over growable memory. A font builds
 * its request lazily: setters drop the cached handle when a property changes, and the next
 * GetHandle fills a new one through the virtual GetLogFont, where the extended font lays its
 * explicit values over the basic ones. The streams share one read, write and seek logic in the
 * base class, which reaches its storage through the virtual Realloc. A derived stream therefore
 * supplies only the memory, from a vector or a clipboard block, and must keep pointer, size and
 * capacity in step.
 */
#include "import/dwg/fonts/font_streams.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <stdexcept>

#include "import/dwg/fonts/font_name_codec.h"

namespace jv::dwg {

TmvFontStyles MakeStyles(std::initializer_list<TmvFontStyle> styles) {
  TmvFontStyles s;
  for (TmvFontStyle f : styles) s.set(f);
  return s;
}

// Asks for the family by name without fallback fonts, so a family that is not installed leaves
// both sums at 0. Faces that cannot be opened or have no OS/2 table add to neither sum, which
// keeps the two comparable.
TFaceMetricsSum InstalledFaceMetrics(const std::string& FaceName) {
  TFaceMetricsSum sums;
  const std::string family = SubstituteFaceName(Cp932ToUtf8(FaceName));
  if (family.empty()) return sums;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcObjectSet* os = FcObjectSetBuild(FC_FILE, FC_INDEX, nullptr);
  FcFontSet* set = FcFontList(nullptr, pattern, os);
  FT_Library lib = nullptr;
  if (set && FT_Init_FreeType(&lib) == 0) {
    for (int i = 0; i < set->nfont; ++i) {
      FcChar8* file = nullptr;
      int index = 0;
      // The file name belongs to the font set, so it is not freed here and the set must outlive
      // its use.
      if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch) continue;
      FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &index);
      FT_Face face = nullptr;
      if (FT_New_Face(lib, reinterpret_cast<const char*>(file), index, &face) != 0) continue;
      if (auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2))) {
        sums.Width += os2->xAvgCharWidth;
        sums.Height += os2->usWinAscent + os2->usWinDescent;
      }
      FT_Done_Face(face);
    }
    FT_Done_FreeType(lib);
  }
  if (set) FcFontSetDestroy(set);
  FcObjectSetDestroy(os);
  FcPatternDestroy(pattern);
  return sums;
}

// Adding half the divisor rounds to the nearest integer. For Height -11 and sums 1000 and 2000, h3
// is 6000 and (22000 + 3000) / 6000 gives 4, where the exact value is 3.67.
int CondensedWidth(int Height, const TFaceMetricsSum& Sums) {
  if (Sums.Height == 0) return 0;  // the font engine's own choice
  const long h3 = 3 * Sums.Height;
  return static_cast<int>((std::labs(Height) * Sums.Width * 2 + h3 / 2) / h3);
}

void TmvFont::SetName(const std::string& Value) { Change(name_, Value); }
void TmvFont::SetHeight(int Value) { Change(height_, Value); }
void TmvFont::SetPitch(TFontPitch Value) { Change(pitch_, Value); }
void TmvFont::SetCharset(uint8_t Value) { Change(charset_, Value); }

// Upward and downward exclude each other: asking for both turns to the
// direction the font does not have yet, or to neither.
void TmvFont::SetStyle(TmvFontStyles Value) {
  // The stored style never holds both directions, so at most one of the next two resets applies.
  // An upward font asked for both becomes downward; a font with neither direction loses both.
  if (Value.test(fmUpward) && Value.test(fmDownward)) {
    if (style_.test(fmUpward)) Value.reset(fmUpward);
    if (style_.test(fmDownward)) Value.reset(fmDownward);
    if (Value.test(fmUpward) && Value.test(fmDownward)) {
      Value.reset(fmUpward);
      Value.reset(fmDownward);
    }
  }
  if (Value != style_) {
    style_ = Value;
    Changed();
  }
}

void TmvFont::GetLogFont(TLogFont& LF) const {
  LF = TLogFont{};
  LF.lfHeight = height_;
  // This walks the installed faces on each call for a condensed font; GetHandle spares that cost
  // by keeping the result.
  LF.lfWidth = style_.test(fmCondensed) ? CondensedWidth(height_, InstalledFaceMetrics(name_)) : 0;
  const int angle = style_.test(fmUpward) ? 900 : style_.test(fmDownward) ? 2700 : 0;
  // Angles are tenths of a degree: 900 reads upward, 2700 downward.
  LF.lfEscapement = LF.lfOrientation = angle;
  LF.lfWeight = style_.test(fmBold) ? 700 : 400;
  LF.lfItalic = style_.test(fmItalic);
  LF.lfUnderline = style_.test(fmUnderline);
  LF.lfStrikeOut = style_.test(fmStrikeOut);
  LF.lfCharSet = charset_;
  LF.lfPitchAndFamily = pitch_ == TFontPitch::fpFixed ? 1 : pitch_ == TFontPitch::fpVariable ? 2 : 0;
  LF.lfFaceName = name_;
}

std::shared_ptr<const TLogFont> TmvFont::GetHandle() {
  static std::mutex font_lock;
  if (!handle_) {
    std::lock_guard<std::mutex> guard(font_lock);
    auto lf = std::make_shared<TLogFont>();
    GetLogFont(*lf);
    // A later property change drops only this font's reference, so a caller that still holds the
    // old request can go on reading it.
    handle_ = std::move(lf);
  }
  return handle_;
}

void TmvExtFont::SetName(const std::string& Value) {
  // Texts set a face or two each: a name that fits is taken as it is.
  if (Value.size() <= kMaxNameBytes && Value.find('\0') == std::string::npos) {
    TmvFont::SetName(Value);
    return;
  }
  std::string n = Value.substr(0, Value.find('\0'));
  if (n.size() > kMaxNameBytes) {
    // Keep whole CP932 characters: a lead byte must not lose its trail byte.
    size_t keep = 0;
    // The walk starts at the front because a trail byte can have the value of a lead byte, so a
    // cut cannot be judged from its neighbours alone. After 21 single bytes a two-byte character
    // would reach 23, over the limit of 22, and the name ends at 21.
    while (keep < n.size()) {
      const unsigned char c = static_cast<unsigned char>(n[keep]);
      const size_t len = ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) ? 2 : 1;
      if (keep + len > kMaxNameBytes) break;
      keep += len;
    }
    n.resize(keep);
  }
  TmvFont::SetName(n);
}

void TmvExtFont::SetWidth(int16_t Value) { Change(width_, Value); }
void TmvExtFont::SetWeight(int16_t Value) { Change(weight_, Value); }

namespace {
// Whole turns are removed and the sign stays, so the result fits 16 bits: 4500 becomes 900, -4500
// becomes -900.
int16_t ReduceAngle(int v) { return static_cast<int16_t>(v > 3599 || v < -3599 ? v % 3600 : v); }
}  // namespace

void TmvExtFont::SetEscapement(int Value) {
  const int16_t v = ReduceAngle(Value);
  // The orientation follows the escapement as long as the two are equal, so the comparison must
  // come before escapement_ is overwritten. From 0 and 0, setting 900 turns both; after
  // SetOrient(0) a new escapement leaves the orientation alone.
  if (orientation_ == escapement_) orientation_ = v;
  escapement_ = v;
  Changed();
}

void TmvExtFont::SetOrient(int Value) {
  orientation_ = ReduceAngle(Value);
  Changed();
}

// Zero means "not set" and leaves the basic font's value, so an upward font keeps its 900 unless
// an escapement is given. Negative angles are shifted by a full turn at the end: -900 becomes
// 2700.
void TmvExtFont::GetLogFont(TLogFont& LF) const {
  TmvFont::GetLogFont(LF);
  if (width_ != 0) LF.lfWidth = width_;  // the explicit width wins over condensed
  if (weight_ != 0) LF.lfWeight = weight_;
  if (escapement_ != 0) LF.lfEscapement = escapement_;
  if (orientation_ != 0) LF.lfOrientation = orientation_;
  if (LF.lfEscapement < 0) LF.lfEscapement += 3600;
  if (LF.lfOrientation < 0) LF.lfOrientation += 3600;
}

void NormRect(TRect& R) {
  if (R.Left > R.Right) std::swap(R.Left, R.Right);
  if (R.Top > R.Bottom) std::swap(R.Top, R.Bottom);
}

// R must already be ordered, as NormRect leaves it; the point then ends up inside or on the edge.
void ExpandRect(TRect& R, const TPoint& P) {
  R.Left = std::min(R.Left, P.X);
  R.Right = std::max(R.Right, P.X);
  R.Top = std::min(R.Top, P.Y);
  R.Bottom = std::max(R.Bottom, P.Y);
}

// --- memory streams ---

int64_t TMemoryStream::Read(void* Buffer, int64_t Count) {
  if (Count <= 0 || position_ >= size_) return 0;
  const int64_t n = std::min(Count, size_ - position_);
  std::memcpy(Buffer, memory_ + position_, static_cast<size_t>(n));
  position_ += n;
  return n;
}

int64_t TMemoryStream::Write(const void* Buffer, int64_t Count) {
  if (Count <= 0 || position_ < 0) return 0;
  const int64_t end = position_ + Count;
  if (end > size_) {
    // The capacity grows before size_ changes: Realloc still sees the old size, and if it throws,
    // nothing is written.
    if (end > capacity_) SetCapacity(end);
    size_ = end;
  }
  std::memcpy(memory_ + position_, Buffer, static_cast<size_t>(Count));
  position_ = end;
  return Count;
}

int64_t TMemoryStream::Seek(int64_t Offset, Origin From) {
  switch (From) {
    case soBeginning: position_ = Offset; break;
    case soCurrent: position_ += Offset; break;
    case soEnd: position_ = size_ + Offset; break;
  }
  // Positions before the start are pulled to 0, but one past the end is kept: reading there gives
  // 0 bytes, and writing there extends the stream.
  if (position_ < 0) position_ = 0;
  return position_;
}

void TMemoryStream::SetSize(int64_t NewSize) {
  if (NewSize < 0) NewSize = 0;
  SetCapacity(NewSize);
  size_ = NewSize;
  if (position_ > NewSize) position_ = NewSize;
}

void TMemoryStream::Clear() {
  SetCapacity(0);
  size_ = position_ = 0;
}

// A request of 8193 bytes becomes 16384. One equal to the current size is taken exactly.
uint8_t* TMemoryStream::Realloc(int64_t& NewCapacity) {
  // Grow in 8 KiB steps as streams usually do, to keep appends cheap.
  if (NewCapacity > 0 && NewCapacity != size_) NewCapacity = (NewCapacity + 0x1FFF) & ~int64_t(0x1FFF);
  own_.resize(static_cast<size_t>(NewCapacity));
  return NewCapacity ? own_.data() : nullptr;
}

void TMemoryStream::SetPointer(uint8_t* Memory, int64_t Size) {
  memory_ = Memory;
  size_ = Size;
}

void TMemoryStream::SetCapacity(int64_t NewCapacity) {
  int64_t cap = NewCapacity;
  // Realloc may raise the capacity through cap. When it throws, neither field below is assigned,
  // so an override can leave its own consistent state behind.
  uint8_t* m = Realloc(cap);
  memory_ = m;
  capacity_ = cap;
}

TClipboardStream::TClipboardStream(TGlobalHandle Handle) : handle_(std::move(Handle)) {
  if (handle_) {
    ++handle_->LockCount;
    SetPointer(handle_->Bytes.data(), static_cast<int64_t>(handle_->Bytes.size()));
    // The block counts as full capacity, so writes inside it stay in place and only longer ones
    // reach Realloc.
    capacity_ = size_;
  }
}

TClipboardStream::~TClipboardStream() {
  int64_t zero = 0;
  // Inside a destructor the call resolves to this class's own Realloc, which gives back the lock
  // on a received block or releases the stream's own one.
  Realloc(zero);
}

uint8_t* TClipboardStream::Realloc(int64_t& NewCapacity) {
  if (handle_) {
    if (NewCapacity == 0) {
      if (handle_->LockCount > 0) --handle_->LockCount;
      return nullptr;
    }
    // The block itself grows: the handle stays the same object.
    if (NewCapacity > static_cast<int64_t>(handle_->Bytes.size()))
      handle_->Bytes.resize(static_cast<size_t>(NewCapacity));
    return handle_->Bytes.data();
  }
  if (NewCapacity == 0) {
    own_block_.reset();
    return nullptr;
  }
  if (!own_block_) own_block_ = std::make_shared<TGlobalBlock>();
  own_block_->Bytes.resize(static_cast<size_t>(NewCapacity));
  return own_block_->Bytes.data();
}

// After the hand-over the stream is empty and stands at position 0, and further calls return the
// same block.
TGlobalHandle TClipboardStream::Handle() {
  if (!handle_) {
    TGlobalHandle block = own_block_ ? own_block_ : std::make_shared<TGlobalBlock>();
    block->Bytes.resize(static_cast<size_t>(size_));  // no stale capacity bytes for the reader
    own_block_.reset();
    SetPointer(nullptr, 0);
    capacity_ = position_ = 0;
    handle_ = std::move(block);  // unlocked: the receiver owns it from now on
  }
  return handle_;
}

}  // namespace jv::dwg
