// The picture that holds a drawing of the engine: it owns a converter,
// loads a file into it through a reader, and works out the extents, the
// current layout and the pixel size the drawing is shown at.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "import/dwg/fonts/file_map_stream.h"
#include "import/dwg/fonts/graphic_copies.h"
#include "import/dwg/model/converter.h"
#include "platform/files/atomic_file.h"

namespace jv::dwg {

// A picture's data that cannot be read ("Invalid DXF data").
class EInvalidGraphic : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Fills a converter from the converter's source.
class TcdConverterReader {
 public:
  virtual ~TcdConverterReader() = default;
  virtual void Load() = 0;
  // The file ended or broke before all of it was read.
  virtual bool CutShort() const { return false; }
};

enum class TcdDXFDrawMode { dmNormal, dmBlack, dmGray };

enum class TcdDXFViewDirection {
  vdTop, vdBottom, vdLeft, vdRight, vdFront, vdBack, vdSWIsometric, vdSEIsometric, vdNWIsometric, vdNEIsometric
};

// A referenced drawing that the import names in a message of its own.
struct TcdReferenceTrouble {
  std::string FileName;
  bool Unread = false;  // not read at all; else read short
  bool Font = false;    // an SHX font a text style names, not found
};

class TcdDXFImage : public TGraphic {
 public:
  static constexpr uint16_t CF_TEXT = 1;

  TcdDXFImage();
  ~TcdDXFImage() override;

  // --- loading and saving ---
  // Reads the file; the drawing looks for the files it names in the
  // file's folder.
  void LoadFromFile(const std::string& FileName);
  void LoadFromStream(std::istream& Stream) override;
  // The bytes read, exactly; nothing without a source.
  void SaveToStream(std::ostream& Stream) const override;
  // The same bytes as a file, through a temporary file renamed over it.
  SaveResult SaveToFile(const std::string& FileName) const;
  void LoadFromClipboardFormat(uint16_t Format, TGlobalHandle Data, uint32_t Palette);
  void SaveToClipboardFormat(uint16_t& Format, TGlobalHandle& Data, uint32_t& Palette) const;
  virtual void StopLoading();

  // --- the picture ---
  bool GetEmpty() const override { return false; }
  int GetWidth() const override;
  int GetHeight() const override;
  // The 216-colour palette shared by every picture.
  const TPaletteEntries* GetPalette() const override;
  double GetLineScale() const { return 1; }
  double AbsWidth() const;
  double AbsHeight() const;
  void Assign(const TcdDXFImage& Source);
  void AssignTo(TBitmapRecord& Dest) const { AssignToBitmap(*this, Dest); }
  void AssignTo(TMetafileRecord& Dest) const { AssignToMetafile(*this, Dest); }
  void AssignToBitmapTarget(TGraphicTarget& Dest) const { AssignToBitmap(*this, Dest); }
  void AssignToMetafileTarget(TGraphicTarget& Dest) const { AssignToMetafile(*this, Dest); }

  // --- extents and layouts ---
  void GetExtents();
  void SetCurrentLayout(TcdDXFLayout* L);
  void RefreshCurrentLayout();
  void SetDrawingBox(const TFRect& Box);
  void ResetDrawingBox() { SetDrawingBox(BadRect()); }
  void SetClippingRect(const std::optional<TFRect>& Rect);
  void SetExtentsParameters(const TFRect& Box, bool RotateCorners);
  void ResetExtents();
  TFMatrix4x3 GetRealImageMatrix() const;
  TFPoint GetRealImagePoint(const TFPoint& P) const { return PtXMat(P, GetRealImageMatrix()); }
  void SetDefaultViewPort();

  // --- views ---
  // The drawing as loaded: no turn, the drawing's own view direction.
  void RotDefault();
  void RotToView(TcdDXFViewDirection Direction);
  // Turns the current layout's view by Angle degrees about Axis.
  void Rotate(TcdAxes Axis, double Angle);
  bool GetIsDrawingRotated() const;
  // Turns a picture of this family about Z by Angle degrees and takes its
  // extents anew; other pictures are left as they are.
  virtual void RotPict(TGraphic& Graphic, double Angle);
  // The view turn of the current layout: the drawing's twist for the
  // model, none for a sheet.
  double LayoutViewAngle() const;

  // --- painting ---
  // The walk record's matrix: about the centre, scaled by GetScale, Y
  // down on a device whose Y grows downward.
  void SetMatrix() const;
  TFPoint GetScale() const { return Scale; }
  TPoint GetPoint(const TFPoint& P) const;
  TRect GetRect(const TFRect& Box) const;
  // Notes whether an insert being expanded turns what it holds.
  void EnterInsert(TcdDXFInsert& Insert) const;
  // Back to the walk record the painting started with.
  void EnterViewport() const;
  // Stretches the current layout over Rect of Canvas.
  void StretchDraw(TGraphicCanvas& Canvas, const TRect& Rect) const override;

  // --- header values ---
  bool GetMillimetres();
  void SetMillimetres(bool B) { Millimetres = B ? 1 : 0; }
  // An empty value gives 1; a value that is no whole number throws
  // std::invalid_argument.
  int HeadVarAsInteger(const std::string& Name, int Code) const;
  // An empty value gives 0; a value that is no number throws.
  double HeadVarAsFloat(const std::string& Name, int Code) const;
  std::string HeadVarAsstring(const std::string& Name, int Code) const { return Converter->HeadVar(Name, Code); }
  virtual int32_t GetEntityColor(TcdDXFEntity* Entity, TcdDXFInsert* Insert);

  // --- the converter's parts ---
  TcdDXFEntity* GetBlock(int I) const { return Converter->GetBlock(I); }
  TcdDXFEntity* GetEntity(int I) const { return Converter->GetEntity(I); }
  TcdDXFLayout* GetLayout(int I) const { return Converter->GetLayout(I); }
  int GetLayoutsCount() const { return Converter->GetLayoutsCount(); }
  bool GetIs3D() const { return Converter->Is3D != 0; }
  void SetIs3D(bool B);
  bool GetOwnSource() const { return Converter->OwnSource != 0; }
  void SetOwnSource(bool B) { Converter->SetOwnSource(B); }

  // --- settings ---
  void SetIsWithoutBorder(bool B);
  void SetDimensionsVisible(bool B);
  void SetTextVisible(bool B);
  // Gives Other this picture's text and dimension visibility.
  void SetEntityVisibility(TcdDXFImage& Other) const;
  void SetBackgroundColor(uint32_t C) { Set(BackgroundColor, C); }
  void SetDefaultColor(uint32_t C) { Set(DefaultColor, C); }
  void SetDrawMode(TcdDXFDrawMode M) { Set(DrawMode, M); }
  void SetCharset(uint8_t C) { Set(Charset, C); }
  void SetStretch(bool B) { Set(Stretch, B); }
  void SetUseWinEllipse(bool B) { Set(UseWinEllipse, B); }
  void SetShowImages(bool B) { Set(ShowImages, B); }
  void SetIsShowLineWeight(bool B) { Set(IsShowLineWeight, B); }
  void SetLineScaled(bool B) { LineScaled = B; }
  void SetIsShowBackground(bool B) { IsShowBackground = B; }
  double GetLineWeightScale() const { return LineWeightScale; }
  void SetLineWeightScale(double S) { LineWeightScale = S; }

  // --- other drawings in this one ---
  // Owner's drawing as an insert of an xref block; Owner gets this
  // picture's visibility of texts and dimensions.
  TcdDXFInsert* AddScaledDXF(TcdDXFImage& Owner, const std::string& Name, const TFPoint& Position,
                             const TFPoint& Scale, float Rotation);
  TcdDXFInsert* AddScaledDXFEx(TcdDXFImage& Owner, const std::string& Name, const TFPoint& Position,
                               const TFPoint& Scale, float Rotation);

  // --- loading progress ---
  void BeginRead();
  void DoRead();
  void EndRead();
  void DoProgress(TProgressStage Stage);
  void EntityCreated(TcdDXFEntity& Sender);

  uint32_t BackgroundColor = 0xFFFFFF;
  double BorderSize = 0.125;
  TcdBorderType BorderType = TcdBorderType::btRatio;
  uint16_t ClipboardFormat = 0;
  TFPoint Center;
  uint8_t Charset = 1;
  std::optional<TFRect> ClippingRect;
  TcdDXFConverter* Converter = nullptr;  // one reference held
  TcdDXFLayout* CurrentLayout = nullptr;
  uint32_t DefaultColor = 0;
  TFRect DrawingBox = BadRect();
  TcdDXFDrawMode DrawMode = TcdDXFDrawMode::dmNormal;
  TFRect Extents = UnitRect();
  double PixelScale = 10;
  TFPoint Scale{1, 1, 1};
  TFPoint DefaultViewDirection;
  float DefaultViewTwist = 0;
  double ViewAngle = 0;
  int32_t Millimetres = -1;  // not computed yet
  bool ProgressMessages = true;
  // The last load read only the part of the file before a cut or a break.
  bool CutShort = false;
  // Drawings it references that were read short or not at all.
  std::vector<TcdReferenceTrouble> ReferenceTroubles;
  uint32_t LastProgressTick = 0;
  std::string StatusText;
  bool LineScaled = true, Stretch = true, IsShowBackground = true, IsShowLineWeight = true, ShowImages = true;
  bool IsWithoutBorder = false, UseWinEllipse = false, DimensionsVisible = true, TextVisible = true;
  double LineWeightScale = 1.0;
  std::function<void(TcdDXFImage& Sender)> OnChangeLayout;
  // Painting state: the walk record and the one the painting began with.
  mutable TcdCADIterate Params;
  mutable TcdCADIterate PaintedParams;

 protected:
  // A descendant hands in its own kind of converter.
  explicit TcdDXFImage(TcdDXFConverter* OwnConverter);
  // The reader of this picture's format, on Converter.
  virtual std::unique_ptr<TcdConverterReader> CreateReader();
  // Milliseconds of a steady clock; progress is passed on once per 256.
  virtual uint32_t TickCount() const;
  void Progress(TGraphic& Sender, TProgressStage Stage, uint8_t PercentDone, bool RedrawNow, const TRect& R,
                const std::string& Msg) override;

 private:
  template <class T> void Set(T& Field, const T& Value) {
    Field = Value;
    Changed();
  }
  void LetGoOfConverter();
  // The layout when it is still one of the converter's, else nil.
  TcdDXFLayout* Listed(TcdDXFLayout* L) const;
};

// The picture whose load is running, nil otherwise.
TcdDXFImage*& LoadingImage();
inline bool GetIsLoading() { return LoadingImage() != nullptr; }
// Notes a referenced drawing's trouble with the picture being loaded.
inline void NoteReferenceTrouble(TcdReferenceTrouble Trouble) {
  if (TcdDXFImage* naming = LoadingImage()) naming->ReferenceTroubles.push_back(std::move(Trouble));
}

}  // namespace jv::dwg
