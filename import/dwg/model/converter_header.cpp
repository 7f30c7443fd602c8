// Header variables straight from the source text, the values cached from
// them, the colour-index mapping and the source and progress state.
#include <algorithm>
#include <charconv>
#include <istream>
#include <string_view>

#include "import/dwg/model/converter.h"
#include "import/dwg/model/name_case.h"
#include "import/dwg/model/text_codepages.h"
#include "platform/codepages/drawing_code_pages.h"
#include "platform/memory/large_blocks.h"

namespace jv::dwg {

namespace {

// A group code or integer value: leading blanks allowed, the rest must be
// the number.
bool ParseInt(std::string_view s, int& v) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  // The standard number parser takes a minus sign but no plus, so the plus goes first: "+7" is
  // read as 7.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  // The parse must use up the whole rest: "  70" passes, while "70 ", "7x", an empty text and a
  // number too large for an int all fail.
  return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size();
}

int IntDef(const std::string& s, int Default) {
  int v = 0;
  // The result decides, not v: "7x" leaves 7 in v but fails, so Default is returned.
  return ParseInt(s, v) ? v : Default;
}

}  // namespace

// Finds Name before HeaderEnd, then reads pairs of lines, a group code and its value, until the
// code asked for turns up. With $EXTMIN followed by 10, x, 20, y, Code 20 skips the first pair and
// returns y as text. The callers parse it and choose their own default for "".
std::string TcdDXFConverter::HeadVar(const std::string& Name, int Code) const {
  if (!Source || !HeaderEnd || Source->empty()) return "";
  const char* p = StrPos(Source->data(), Name.c_str(), HeaderEnd);
  if (!p) return "";
  p += Name.size();
  NextLineLength(p, SourceEnd);
  std::string line;
  while (p < SourceEnd) {
    ReadBufferLine(line, p, SourceEnd);
    const int code = IntDef(line, 0);
    // Code 9 begins the next variable and 0 ends the run of them, so the search must not read on
    // into values of another name. A code line that is no number counts as 0 and stops it too.
    if (code == 0 || code == 9) return "";
    ReadBufferLine(line, p, SourceEnd);
    if (code == Code) return line;
  }
  return "";
}

TFRect TcdDXFConverter::GetExtents() {
  TFRect& r = HeaderExtents;
  // Each corner is read only while its three values are all 0, so a corner already filled in is
  // kept. A corner that really is at the origin is looked up again on each call, with the same
  // result.
  if (r.Left == 0 && r.Top == 0 && r.Z1 == 0) {
    r.Left = ConvToFloatDef(HeadVar("$EXTMIN", 10), 0);
    r.Top = ConvToFloatDef(HeadVar("$EXTMIN", 20), 0);
    r.Z1 = ConvToFloatDef(HeadVar("$EXTMIN", 30), 0);
  }
  if (r.Right == 0 && r.Bottom == 0 && r.Z2 == 0) {
    r.Right = ConvToFloatDef(HeadVar("$EXTMAX", 10), 0);
    r.Bottom = ConvToFloatDef(HeadVar("$EXTMAX", 20), 0);
    r.Z2 = ConvToFloatDef(HeadVar("$EXTMAX", 30), 0);
  }
  return r;
}

int TcdDXFConverter::GetCodePage() const {
  if (TextsFromUtf8) return 932;
  // The answer is kept with all it was derived from, so a change of CodePage or HeaderEnd alone
  // makes the key differ and the header is searched again.
  const CodePageFrom from{Source ? Source->data() : nullptr, Source ? Source->size() : 0, HeaderEnd, CodePage};
  if (code_page_known_ && code_page_known_->first == from) return code_page_known_->second;
  const std::string name = HeadVar("$DWGCODEPAGE", 3);
  // A name the program cannot read leaves the texts to the system's code
  // page; UnreadCodePage says so.
  const int page = name.empty() ? CodePage : jv::ReadableCodePageOfName(name).value_or(0);
  code_page_known_.emplace(from, page);
  return page;
}

int TcdDXFConverter::NameCodePage() const { return TextsFromUtf8 ? kUtf8Names : GetCodePage(); }

std::string TcdDXFConverter::UnreadCodePage() const {
  if (TextsFromUtf8) return {};
  const std::string name = HeadVar("$DWGCODEPAGE", 3);
  if (name.empty()) return UnreadDwgCodePage;
  return jv::ReadableCodePageOfName(name) ? std::string() : name;
}

double TcdDXFConverter::GetLScale() {
  if (LScaleCache == 0) {
    double v = ConvToFloatDef(HeadVar("$LTSCALE", 40), 1);
    // 0 marks the cache as unread, so a scale of 0 in the source becomes 1, as a missing one does.
    LScaleCache = v == 0 ? 1 : v;
  }
  return LScaleCache;
}

int TcdDXFConverter::GetPointDisplayMode() {
  if (PointDisplayModeCache < 0) {
    const int v = IntDef(HeadVar("$PDMODE", 70), 0);
    // Negative means unread in the cache, so the sign is dropped: -3 is kept as 3.
    PointDisplayModeCache = v < 0 ? -v : v;
  }
  return PointDisplayModeCache;
}

int TcdDXFConverter::GetDefaultLayoutIndex() {
  if (DefaultLayoutIndexCache < 0) {
    const int tile = IntDef(HeadVar("$TILEMODE", 70), 1);
    // A missing $TILEMODE counts as 1 and gives layout 0; layout 1 needs a value of 0 and at least
    // two layouts. The answer stays until the cache is set below 0, so the layouts have to be
    // there before the first call.
    DefaultLayoutIndexCache = (tile != 0 || GetLayoutsCount() < 2) ? 0 : 1;
  }
  return DefaultLayoutIndexCache;
}

int32_t TcdDXFConverter::IntToColor(int Index) {
  if (Index < 0) return Index;
  if (Index == 0) return clByBlock;
  if (Index == 7) return clNone;
  if (Index >= 256) return clByLayer;
  return static_cast<int32_t>(CADPalette()[Index]);
}

void TcdDXFConverter::ScanOEM(const std::string& S) {
  for (unsigned char c : S) {
    // Bytes 0xB0 to 0xBF and 0xE0 to 0xEF count for neither side. The counts add up over all
    // calls, and OEM() needs a strict majority.
    if (c >= 0xC0 && (c <= 0xDF || c >= 0xF0))
      ++AnsiCharCount;
    else if (c >= 0x80 && c <= 0xAF)
      ++OemCharCount;
  }
}

void TcdDXFConverter::SetSourceStream(std::istream& Stream) {
  auto copy = std::make_unique<std::vector<char>>();
  // Read in blocks rather than byte by byte; the rest's size, when the
  // stream can tell it, sizes the copy at once.
  if (std::streambuf* buf = Stream.rdbuf()) {
    const auto Append = [&](std::size_t count) {
      const std::size_t at = copy->size();
      copy->resize(at + count);
      const std::streamsize got = buf->sgetn(copy->data() + at, static_cast<std::streamsize>(count));
      copy->resize(at + static_cast<std::size_t>(std::max<std::streamsize>(got, 0)));
      // A short read means the end of the stream; the copy has by then been trimmed to what came.
      return got == static_cast<std::streamsize>(count);
    };
    const auto here = buf->pubseekoff(0, std::ios::cur, std::ios::in);
    const auto end = buf->pubseekoff(0, std::ios::end, std::ios::in);
    bool more = true;
    if (here != std::streampos(-1) && end != std::streampos(-1) && end >= here &&
        buf->pubseekpos(here, std::ios::in) == here) {
      // A big file's copy fills fresh memory: huge pages spare most of its faults.
      copy->reserve(static_cast<std::size_t>(end - here));
      OfferHugePages(copy->data(), copy->capacity());
      // The size told may be too small, so one more byte is looked for; if there is one, reading
      // goes on in blocks of 1 MiB.
      more = Append(static_cast<std::size_t>(end - here)) &&
             buf->sgetc() != std::char_traits<char>::eof();
    }
    while (more) more = Append(std::size_t{1} << 20);
  }
  // SetSource comes before the move: own_source_ must still hold the former text for FreeSource to
  // recognise and free it. The move leaves the vector in place, so Source stays valid.
  SetSource(copy.get());
  own_source_ = std::move(copy);
  OwnSource = 1;
  SourceEnd = Source->data() + Source->size();
}

void TcdDXFConverter::SetSource(std::vector<char>* Stream) {
  if (Stream == Source) return;
  FreeSource();
  // A new buffer can lie at the old address with the old size, and the key alone would then match.
  code_page_known_.reset();
  Source = Stream;
  SourceEnd = Source ? Source->data() + Source->size() : nullptr;
}

void TcdDXFConverter::SetOwnSource(bool B) {
  if (B == (OwnSource != 0)) return;
  // The source is let go under the old flag, which decides whether it is freed. A change of the
  // flag thus drops the source, and a new one has to be set after it.
  FreeSource();
  OwnSource = B ? 1 : 0;
}

// Only a source the converter read itself is freed here.
void TcdDXFConverter::FreeSource() {
  if (OwnSource && own_source_.get() == Source) own_source_.reset();
  Source = nullptr;
  code_page_known_.reset();
}

int64_t TcdDXFConverter::Pos() const {
  return Source && Position ? Position - Source->data() : 0;
}

int64_t TcdDXFConverter::Count() const {
  // While loading this is the source's size in bytes, the unit of Pos.
  const int64_t n = Loading ? (Source ? static_cast<int64_t>(Source->size()) : 0) : LoadedCount;
  return n == 0 ? 1 : n;
}

}  // namespace jv::dwg
