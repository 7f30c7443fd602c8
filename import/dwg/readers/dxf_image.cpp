/*
 * Runs a drawing's load and keeps the measures by which it is shown. A load goes from LoadFromFile
 * through LoadFromStream to the reader, and then GetExtents, SetCurrentLayout,
 * SetExtentsParameters and ResetExtents follow one another, ending in Extents and PixelScale.
 * Changes to the layout, border or visibility enter that chain again at the step they affect. The
 * converter is reference counted and may be shared between pictures through Assign, while its
 * events point at one picture. Progress travels the other way, from the converter's events through
 * DoProgress to Progress.
 */
#include "import/dwg/readers/dxf_image.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "import/dwg/fonts/truetype_glyphs.h"
#include "import/dwg/model/layout_walk.h"
#include "import/dwg/model/layouts.h"
#include "import/dwg/model/scope_exit.h"
#include "import/dwg/readers/draw_marks.h"
#include "import/dwg/readers/picture_formats.h"
#include "platform/files/atomic_file.h"
#include "platform/files/file_kind.h"
#include "platform/ui/ui_services.h"

namespace jv::dwg {

namespace {

// The result is a view into S, so the text behind S must outlive it.
std::string_view Trimmed(std::string_view S) {
  while (!S.empty() && (S.front() == ' ' || S.front() == '\t')) S.remove_prefix(1);
  while (!S.empty() && (S.back() == ' ' || S.back() == '\t')) S.remove_suffix(1);
  return S;
}

// A * B / C rounded to the nearest.
int64_t MulDiv(int64_t A, int64_t B, int64_t C) { return (A * B + C / 2) / C; }

// The picture travels in Data, so the lambda captures nothing. Data also lets LetGoOfConverter
// recognise the events that belong to this picture.
template <class Method> TcdConverterEvent EventTo(TcdDXFImage* Image) {
  return {[](void* Data, TcdDXFConverter*) { Method{}(*static_cast<TcdDXFImage*>(Data)); }, Image};
}
// This and the next two are types, not functions, so that EventTo can take the method to call as
// its template argument.
struct CallBeginRead {
  void operator()(TcdDXFImage& I) const { I.BeginRead(); }
};
struct CallDoRead {
  void operator()(TcdDXFImage& I) const { I.DoRead(); }
};
struct CallEndRead {
  void operator()(TcdDXFImage& I) const { I.EndRead(); }
};

}  // namespace

// Returns a reference to one slot for the whole program, so that LoadFromStream can set it and put
// the former value back.
TcdDXFImage*& LoadingImage() {
  static TcdDXFImage* image = nullptr;
  return image;
}

TcdDXFImage::TcdDXFImage() : TcdDXFImage(new TcdDXFConverter("")) {}

// Takes over the reference the new converter comes with; no Reference call is made here, and
// LetGoOfConverter gives that one back.
TcdDXFImage::TcdDXFImage(TcdDXFConverter* OwnConverter) : Converter(OwnConverter) {
  ClipboardFormat = DXFClipboardFormat();
  Converter->OnCreate = {[](void* Data, TcdDXFEntity* Sender) {
                           if (Sender) static_cast<TcdDXFImage*>(Data)->EntityCreated(*Sender);
                         },
                         this};
  Converter->OnBeginRead = EventTo<CallBeginRead>(this);
  Converter->OnEndRead = EventTo<CallEndRead>(this);
  Converter->OnRead = EventTo<CallDoRead>(this);
  // Each picture counts as a user of the shared glyph container until its destructor releases it.
  ContainerOfTextGlyphs().Reference();
}

TcdDXFImage::~TcdDXFImage() {
  LetGoOfConverter();
  ContainerOfTextGlyphs().Release();
}

// A converter shared through Assign outlives this picture: it must not
// call back into it.
void TcdDXFImage::LetGoOfConverter() {
  // Data is compared because a shared converter's events may belong to another picture, and those
  // have to stay.
  if (Converter->OnCreate.Data == this) Converter->OnCreate = {};
  for (TcdConverterEvent* e : {&Converter->OnBeginRead, &Converter->OnEndRead, &Converter->OnRead})
    if (e->Data == this) *e = {};
  // Converter still holds the old address afterwards, so a caller must either set a new one, as
  // Assign does, or be the destructor.
  Converter->Release();
}

// --- loading and saving ---

void TcdDXFImage::LoadFromFile(const std::string& FileName) {
  // A pipe would hold the open until a writer came, a device never end.
  if (KindOfFile(FileName) != FileKind::Regular) throw EFOpenError("Not a regular file \"" + FileName + "\"");
  std::ifstream in(FileName, std::ios::binary);
  if (!in) throw EFOpenError("Cannot open file \"" + FileName + "\"");
  Converter->Folder = std::filesystem::path(FileName).parent_path().string();
  // A reference back to this file is cut like a cycle.
  const TcdLoadingDrawing loading(FileName);
  try {
    LoadFromStream(in);
  } catch (...) {
    SetOwnSource(false);
    throw;
  }
}

void TcdDXFImage::LoadFromStream(std::istream& Stream) {
  std::unique_ptr<TcdConverterReader> reader = CreateReader();
  // A drawing read while another is read (an xref) hands the mark back;
  // a reader that failed leaves no running load behind, which would keep
  // the converter from ever being freed.
  TcdDXFImage* const outer = LoadingImage();
  // Set up before the mark is changed, so an exception from any later step still restores it.
  OnScopeExit done([this, outer] {
    LoadingImage() = outer;
    Converter->Loading = 0;
  });
  LoadingImage() = this;
  StatusText = "Load file...";
  CutShort = false;
  // Emptied before the load, since NoteReferenceTrouble adds to this list while the reader runs.
  ReferenceTroubles.clear();
  Converter->SetSourceStream(Stream);
  reader->Load();
  CutShort = reader->CutShort();
  SetDefaultViewPort();
  // Needs the loaded converter: it chooses the layout and derives the extents and pixel scale from
  // it.
  GetExtents();
}

void TcdDXFImage::SaveToStream(std::ostream& Stream) const {
  if (const std::vector<char>* source = Converter->Source)
    Stream.write(source->data(), static_cast<std::streamsize>(source->size()));
}

SaveResult TcdDXFImage::SaveToFile(const std::string& FileName) const {
  // The bytes SaveToStream gives, saved as every file is: a write cut short
  // leaves the older file, and is told.
  const std::vector<char>* source = Converter->Source;
  return WriteFileAtomically(std::filesystem::path(FileName),
                             source ? std::string_view(source->data(), source->size()) : std::string_view());
}

void TcdDXFImage::SaveToClipboardFormat(uint16_t& Format, TGlobalHandle& Data, uint32_t& Palette) const {
  // These values are the answer when there is no source: format 0 and no data.
  Format = 0;
  Data = nullptr;
  Palette = 0;
  const std::vector<char>* source = Converter->Source;
  if (!source) return;
  Format = ClipboardFormat;
  TClipboardStream stream;
  stream.Write(source->data(), static_cast<int64_t>(source->size()));
  Data = stream.Handle();
  // DXF text is offered as plain text, which is why LoadFromClipboardFormat fetches CF_TEXT when
  // it is asked for the DXF format.
  if (Format == DXFClipboardFormat()) Format = CF_TEXT;
}

void TcdDXFImage::LoadFromClipboardFormat(uint16_t Format, TGlobalHandle Data, uint32_t Palette) {
  // For the DXF format the handle passed in is ignored and the clipboard's text is used. If there
  // is no text, Data stays null and the check below throws.
  if (Format == DXFClipboardFormat()) {
    // The text itself travels as plain text.
    Data = nullptr;
    if (std::optional<std::string> text = Ui().ClipboardData(ClipboardFormatType(CF_TEXT))) {
      Data = std::make_shared<TGlobalBlock>();
      Data->Bytes.assign(text->begin(), text->end());
    }
  }
  if (Format != ClipboardFormat || !Data) throw EInvalidGraphic("Invalid DXF data");
  TClipboardStream stream(Data);
  std::istringstream in(std::string(reinterpret_cast<const char*>(stream.Memory()), static_cast<size_t>(stream.Size())));
  LoadFromStream(in);
}

void TcdDXFImage::StopLoading() { Converter->StopLoading(); }

// --- the picture ---

double TcdDXFImage::AbsWidth() const {
  // A clipping rectangle, when set, replaces the extents in measuring; Extents itself is left
  // alone.
  const TFRect& r = ClippingRect ? *ClippingRect : Extents;
  return r.Right - r.Left;
}

double TcdDXFImage::AbsHeight() const {
  // Y grows upward in the drawing, so Top is the larger value.
  const TFRect& r = ClippingRect ? *ClippingRect : Extents;
  return r.Top - r.Bottom;
}

namespace {

// Halves go to the even neighbour; 0 becomes 1.
int PixelsOf(double Units, double Scale) {
  // The added half pushes fractions upward before rounding: 2.3 becomes 2.8 and then 3. Whole
  // numbers land on a tie: 2 becomes 2.5 and then 2, but 3 becomes 3.5 and then 4.
  const double v = std::nearbyint(Units * Scale + 0.5);
  // Written as a negation so that NaN also ends up as 1 pixel.
  if (!(v >= 1)) return 1;
  // Limited before the cast, because converting a double beyond the range of int is undefined.
  return v > 2147483647.0 ? 2147483647 : static_cast<int>(v);
}

}  // namespace

int TcdDXFImage::GetWidth() const { return PixelsOf(AbsWidth(), PixelScale); }
int TcdDXFImage::GetHeight() const { return PixelsOf(AbsHeight(), PixelScale); }

const TPaletteEntries* TcdDXFImage::GetPalette() const { return &PicturePalette(); }

void TcdDXFImage::Assign(const TcdDXFImage& Source) {
  if (&Source == this) return;
  // The reference is taken before the old converter is let go: if both pictures already share one,
  // it must not be freed in between.
  Source.Converter->Reference();
  LetGoOfConverter();
  Converter = Source.Converter;
  Extents = Source.Extents;
  Center = Source.Center;
  Charset = Source.Charset;
  // The layout belongs to the shared converter, so this pointer is good only together with
  // Converter above.
  CurrentLayout = Source.CurrentLayout;
  SetDrawMode(Source.DrawMode);
  SetUseWinEllipse(Source.UseWinEllipse);
  SetDefaultColor(Source.DefaultColor);
  SetBackgroundColor(Source.BackgroundColor);
  DrawingBox = Source.DrawingBox;
  ClippingRect = Source.ClippingRect;
  // PixelScale is not copied but derived from Extents and ClippingRect, so this has to follow
  // both.
  ResetExtents();
  Changed();
}

// --- extents and layouts ---

TcdDXFLayout* TcdDXFImage::Listed(TcdDXFLayout* L) const {
  // Compares addresses without looking into L, so a layout that the converter has already dropped
  // may be passed. Null gives null.
  for (int i = 0; L && i < Converter->GetLayoutsCount(); ++i)
    if (Converter->GetLayout(i) == L) return L;
  return nullptr;
}

void TcdDXFImage::GetExtents() {
  Charset = Converter->OEM() ? 255 : 1;
  Converter->DoExtents();
  // The extents drop empty layouts; a current layout among them gives way
  // to the model.
  TcdDXFLayout* layout = Listed(CurrentLayout);
  SetCurrentLayout(layout ? layout : Converter->GetLayout(0));
}

void TcdDXFImage::SetCurrentLayout(TcdDXFLayout* L) {
  CurrentLayout = L;
  if (L) {
    // Must be set before the extents, because GetRealImageMatrix reads it to decide on the view
    // twist.
    Converter->CurrentPaperSpace = L->GetPaperSpace();
    SetExtentsParameters(L->GetBox(), L->Kind != 2);
  } else {
    SetExtentsParameters(BadRect(), false);
  }
  // Raised last, when the extents are up to date, and also when the same layout is set again.
  if (OnChangeLayout) OnChangeLayout(*this);
}

// Works out the extents again without touching the layout or raising OnChangeLayout.
void TcdDXFImage::RefreshCurrentLayout() {
  if (CurrentLayout)
    SetExtentsParameters(CurrentLayout->GetBox(), CurrentLayout->Kind != 2);
  else
    SetExtentsParameters(BadRect(), false);
}

void TcdDXFImage::SetDrawingBox(const TFRect& Box) {
  // Stored first, because SetExtentsParameters prefers DrawingBox to the box it is given. A valid
  // box thus stays in force when layouts change, and a bad one brings the layout's own box back.
  DrawingBox = Box;
  if (IsBadRect(DrawingBox))
    RefreshCurrentLayout();
  else
    SetExtentsParameters(DrawingBox, true);
  Changed();
}

void TcdDXFImage::SetClippingRect(const std::optional<TFRect>& Rect) {
  ClippingRect = Rect;
  ResetExtents();
  Changed();
}

TFMatrix4x3 TcdDXFImage::GetRealImageMatrix() const {
  if (!CurrentLayout) return IdentityMat();
  // The twist applies only to the model view: paper space 0 and a layout without a block. Other
  // layouts use their own rotation alone.
  if (Converter->CurrentPaperSpace == 0 && !CurrentLayout->Block)
    return MatXMat(Converter->ViewTwistMatrix, CurrentLayout->RotMatrix);
  return CurrentLayout->RotMatrix;
}

void TcdDXFImage::SetExtentsParameters(const TFRect& Box, bool RotateCorners) {
  // Without a usable box the picture falls back to the unit rectangle, and Center keeps its former
  // value.
  if (IsBadRect(Box)) {
    Extents = UnitRect();
    ResetExtents();
    Changed();
    return;
  }
  TFRect b = IsBadRect(DrawingBox) ? Box : DrawingBox;
  // Taken before the turn below, so Center is in the drawing's own coordinates while Extents
  // encloses the turned corners.
  Center = {(b.Left + b.Right) * 0.5, (b.Top + b.Bottom) * 0.5, (b.Z1 + b.Z2) * 0.5};
  if (RotateCorners) TransRectCorners(b, GetRealImageMatrix());
  double bx = 0, by = 0;
  if (!IsWithoutBorder) {
    if (BorderType == TcdBorderType::btGlobal) {
      bx = by = std::fabs(BorderSize);
    } else {
      // The border is a share of each side: with BorderSize 0.125 a box of 80 by 40 gets 10 and 5,
      // making the extents 100 by 50.
      bx = BorderSize * (b.Right - b.Left);
      by = (b.Top - b.Bottom) * BorderSize;
    }
    // A flat box would get no border from a ratio; one unit keeps the extents from having zero
    // width or height.
    if (!(bx > 0)) bx = 1;
    if (!(by > 0)) by = 1;
  }
  // Tested again because b may be the drawing box and has been through the rotation.
  if (IsBadRect(b)) {
    Extents = UnitRect();
  } else {
    Extents = {b.Left - bx, b.Top + by, b.Z1, b.Right + bx, b.Bottom - by, b.Z2};
  }
  ResetExtents();
  Changed();
}

void TcdDXFImage::ResetExtents() {
  double w = AbsWidth(), h = AbsHeight();
  // The longer side alone sets the scale, so both sides share it and keep their proportion.
  if (w < h) std::swap(w, h);
  if (w == 0) w = 1e-20;
  // Small drawings are enlarged: a side of 5 units is shown at about 50 pixels. From 10 units on
  // the scale is 1, until 32767 is passed; a side of 65534 gets 0.5.
  if (w < 10)
    PixelScale = 10;
  else
    PixelScale = std::min(1.0, 32767 / w);
}

void TcdDXFImage::SetDefaultViewPort() {
  DefaultViewDirection = Converter->ViewDirection;
  DefaultViewTwist = Converter->ViewTwist;
}

// --- header values ---

bool TcdDXFImage::GetMillimetres() {
  // Asked of the header once and then remembered. A drawing without $MEASUREMENT counts as metric,
  // since an empty value reads as 1.
  if (Millimetres < 0) Millimetres = HeadVarAsInteger("$MEASUREMENT", 70);
  return Millimetres != 0;
}

namespace {

// The whole value, blanks around it allowed; Empty for no value.
template <class T> T HeadNumber(const std::string& Value, T Empty, const char* Kind) {
  if (Value.empty()) return Empty;
  const std::string_view s = Trimmed(Value);
  T v{};
  // std::from_chars does not accept a leading plus sign, so it is stepped over.
  const char* begin = s.data() + (!s.empty() && s.front() == '+' ? 1 : 0);
  const auto r = std::from_chars(begin, s.data() + s.size(), v);
  // The number must use up the whole text: "12a" throws, "3.0" does as an integer, and so does a
  // value of blanks only.
  if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size())
    throw std::invalid_argument("'" + Value + "' is not a valid " + Kind + " value");
  return v;
}

}  // namespace

int TcdDXFImage::HeadVarAsInteger(const std::string& Name, int Code) const {
  return HeadNumber(Converter->HeadVar(Name, Code), 1, "integer");
}

double TcdDXFImage::HeadVarAsFloat(const std::string& Name, int Code) const {
  return HeadNumber(Converter->HeadVar(Name, Code), 0.0, "floating point");
}

int32_t TcdDXFImage::GetEntityColor(TcdDXFEntity* Entity, TcdDXFInsert* Insert) {
  return EntColor(Entity, Insert);
}

void TcdDXFImage::SetIs3D(bool B) {
  if (B == GetIs3D()) return;
  // The flag lives in the converter, so pictures sharing it see the change, but only this one has
  // its extents worked out again.
  Converter->Is3D = B ? 1 : 0;
  if (CurrentLayout) SetCurrentLayout(CurrentLayout);
}

// --- settings ---

void TcdDXFImage::SetIsWithoutBorder(bool B) {
  IsWithoutBorder = B;
  if (CurrentLayout) SetCurrentLayout(CurrentLayout);
}

// The xrefs keep the converters of their drawings, not pictures: texts
// and dimensions of those drawings follow the visibility of the picture
// that walks them.
void TcdDXFImage::SetDimensionsVisible(bool B) {
  DimensionsVisible = B;
  GetExtents();
}

void TcdDXFImage::SetTextVisible(bool B) {
  TextVisible = B;
  GetExtents();
}

void TcdDXFImage::SetEntityVisibility(TcdDXFImage& Other) const {
  Other.TextVisible = TextVisible;
  Other.DimensionsVisible = DimensionsVisible;
}

// --- other drawings in this one ---

TcdDXFInsert* TcdDXFImage::AddScaledDXF(TcdDXFImage& Owner, const std::string& Name, const TFPoint& Position,
                                        const TFPoint& Scale, float Rotation) {
  // Must come before GetExtents, so that Owner's settings already match this picture when the
  // extents are computed.
  SetEntityVisibility(Owner);
  TcdDXFInsert* insert = Converter->AddXRef(Owner.Converter, Name, Position, Scale, Rotation);
  GetExtents();
  return insert;
}

TcdDXFInsert* TcdDXFImage::AddScaledDXFEx(TcdDXFImage& Owner, const std::string& Name, const TFPoint& Position,
                                          const TFPoint& Scale, float Rotation) {
  SetEntityVisibility(Owner);
  // Unlike AddScaledDXF, this passes on the current layout, which may be null.
  TcdDXFInsert* insert = Converter->AddXRefEx(Owner.Converter, Name, CurrentLayout, Rotation, Position, Scale);
  GetExtents();
  return insert;
}

// --- loading progress ---

void TcdDXFImage::BeginRead() { DoProgress(TProgressStage::psStarting); }

void TcdDXFImage::DoRead() { DoProgress(TProgressStage::psRunning); }

void TcdDXFImage::EndRead() {
  if (!OnProgress) return;
  DoProgress(TProgressStage::psEnding);
  // Set after the ending message, which still carries the old text; the new one goes with later
  // messages.
  StatusText = "Load entities...";
}

void TcdDXFImage::DoProgress(TProgressStage Stage) {
  if (!OnProgress) return;
  // Rounded to the nearest percent: position 2 of 3 gives 67. The clamp keeps the value within the
  // byte it is cast to.
  const int64_t done = std::clamp<int64_t>(MulDiv(Converter->Pos(), 100, Converter->Count()), 0, 100);
  Progress(*this, Stage, static_cast<uint8_t>(done), false, TRect{}, StatusText);
}

void TcdDXFImage::Progress(TGraphic& Sender, TProgressStage Stage, uint8_t PercentDone, bool RedrawNow,
                           const TRect& R, const std::string& Msg) {
  if (!ProgressMessages) return;
  // Clearing the low eight bits groups ticks into slots of 256 ms: 1000 and 1023 both give 768,
  // while 1024 opens the next. Only running messages are held back within a slot; starting and
  // ending ones pass and also mark their slot as used.
  const uint32_t bucket = TickCount() & ~uint32_t(0xFF);
  if (Stage == TProgressStage::psRunning && bucket == LastProgressTick) return;
  LastProgressTick = bucket;
  TGraphic::Progress(Sender, Stage, PercentDone, RedrawNow, R, Msg);
}

uint32_t TcdDXFImage::TickCount() const {
  using namespace std::chrono;
  // A steady clock is unaffected by changes to the system time. The 32-bit value wraps after about
  // 49 days, which does little harm because slots are only compared for equality.
  return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// Reached through the converter's OnCreate, which the hatch reader also raises for the polygon
// that replaces a solid hatch.
void TcdDXFImage::EntityCreated(TcdDXFEntity& Sender) { SetDraw(Sender); }

}  // namespace jv::dwg
