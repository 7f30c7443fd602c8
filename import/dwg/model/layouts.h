// Viewports, layouts and external references as far as the containers
// and the converter deal with them: numbering of viewports, keeping
// layouts out of section lists, and the layouts' boxes.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "import/dwg/model/entity.h"

namespace jv::dwg {

class TcdDXFBlock;
class TcdDXFGroup;

// Holders of another drawing keep one reference on its converter.
struct TcdReleaseConverter {
  void operator()(TcdDXFConverter* Converter) const;
};
using TcdConverterRef = std::unique_ptr<TcdDXFConverter, TcdReleaseConverter>;

// Walks Other's model under Host's walk record, with Host's clipping and
// insert expansion; Other's state and the record are put back afterwards.
void IterateOtherDrawing(TcdDXFConverter& Other, TcdDXFConverter& Host, TcdCADEntityProc Proc, void* Data);

// A paper-space window on the model: walking it walks the model through
// its view matrix, clipped to its frame, with its frozen layers marked.
class TcdDXFViewport : public TcdDXFPenEntity {
  JV_CAD_CLASS(TcdDXFViewport)
 public:
  static constexpr int32_t kOff = 0x20000;

  // The frame when the viewport shows the model or is off (status 0).
  TFRect GetBox() override;
  // Frame, scale and view matrix from the view fields.
  void Loaded(TcdDXFConverter* Converter) override;
  void Invoke(TcdDXFConverter* Converter, TcdCADEntityProc Proc, void* Data) override;
  bool GetDrawModel() const;
  TcdDXFEntity* GetBoundary(TcdDXFConverter* Converter) const;
  void SetBoundary(TcdDXFEntity* Value) { Boundary = Value; }
  void Offset(const TFPoint& P) {
    ViewCenter.X += P.X;
    ViewCenter.Y += P.Y;
  }

  TFRect Box = BadRect();
  TcdDXFEntity* Boundary = nullptr;
  int32_t BoundaryHandle = 0;
  int32_t StatusFlags = 0;
  std::vector<int32_t> FrozenLayers;  // layer handles
  TFMatrix4x3 ViewMatrix = IdentityMat();
  TF2DPoint ViewCenter;
  float ViewHeight = 0;
  int32_t ID = -1;               // viewport number; 0 is the main viewport
  TcdDXFGroup* Owner = nullptr;  // the block whose entities hold it, when known
  TFPoint Center;
  float Height = 0;
  float Width = 0;
  TFRect Frame = BadRect();
  TFPoint Scale{1, 1, 1};
  int32_t Status = 1;  // 0 off, below 0 on but not shown
  int32_t ValueA = 1;
  TFPoint ViewDirection{0, 0, 1};
  TFPoint ViewTarget;
  float TwistAngle = 0;  // degrees
  int32_t ValueB = 1;
  std::string PlotStyleName = "Normal";
};

class TcdDXFVport : public TcdDXFObjectEntity {
  JV_CAD_CLASS(TcdDXFVport)
 public:
  void Loaded(TcdDXFConverter* Converter) override;
};

class TcdDXFLayout : public TcdDXFObjectEntity {
  JV_CAD_CLASS(TcdDXFLayout)
 public:
  TcdDXFLayout() { PaperSpace = -1; }
  // Sheet 0 is the model, 1 the first paper sheet; others have no names.
  explicit TcdDXFLayout(int Sheet);

  TFRect GetBox() override { return Box; }
  // The block's entities, or the entities section without a block.
  int GetCount() const override;
  TcdDXFEntity* GetEntity(int Index) const override;
  bool GetIsModel() const;
  // Finds the block and takes its box; the sheet number decides model or
  // paper. A layout of another drawing takes that drawing's model box.
  // LoadLayout places the layout among the converter's layouts.
  void Loaded(TcdDXFConverter* Converter) override;
  // Walks the block, the converter's entities without one, or the model of
  // the other drawing.
  void Iterate(TcdDXFConverter* Converter, TcdCADEntityProc Proc, void* Data);
  // Clips Box to the union of the rectangles given to SetBox.
  void SetBox(const TFRect& R);
  void SetClipped(bool Value);
  void DoClip();

  TFRect Box = BadRect();
  TFRect ClipBox = BadRect();
  TcdConverterRef Image;  // the other drawing of a layout of kind 0
  int32_t Kind = 2;  // 1 model, 2 paper, 0 a layout of another drawing
  std::string Name = "Model";
  TcdDXFBlock* Block = nullptr;
  std::string BlockName = "*MODEL_SPACE";
  int32_t BlockRecordHandle = 0;
  int32_t Spare = 1;
  TFMatrix4x3 RotMatrix = IdentityMat();
  bool IsEmpty = false;
  bool Clipped = false;
};

// Loads Layout and hands it to the converter: as its model layout, its
// paper layout, or after the others (its sheet number then limited to the
// last place). Returns the layout.
TcdDXFLayout* LoadLayout(TcdDXFConverter& Converter, std::unique_ptr<TcdDXFLayout> Layout);

// Reads a referenced drawing into a new converter (reference count 1):
// nil, or an exception, when the file cannot be read. The picture host sets
// it; without one no reference loads.
using TcdDrawingLoader = std::function<TcdDXFConverter*(const std::string& Path)>;
TcdDrawingLoader& DrawingLoader();

// Told of a referenced drawing that is left out before any reading: its
// file is not found, or it lies deeper than references are followed. Set by
// the picture host.
using TcdMissingReferenceNote = std::function<void(const std::string& Name)>;
TcdMissingReferenceNote& MissingReferenceNote();

// Keeps a drawing file in the chain of drawings being loaded while it is
// read at the top, so that a reference back to it is cut like a cycle.
class TcdLoadingDrawing {
 public:
  explicit TcdLoadingDrawing(const std::string& Path);
  ~TcdLoadingDrawing();
  TcdLoadingDrawing(const TcdLoadingDrawing&) = delete;
  TcdLoadingDrawing& operator=(const TcdLoadingDrawing&) = delete;

 private:
  bool pushed_ = false;
};

// The path of a file that a drawing in Folder names: a relative name
// without ".." inside the folder (case-insensitively), else the bare file
// name there; "" when neither exists. Absolute and network names are never
// opened as given. Backslashes separate folders. The name is spelled in the
// drawing's CodePage (0: the system's; kUtf8Names: UTF-8): it is looked for
// as the file system spells it (in UTF-8), then by its bytes as they
// stand; the second byte of a two-byte character is never a backslash.
std::string FindReferencedFile(const std::string& Folder, const std::string& Name, int CodePage, bool& AsGiven);
// The name without its folders (and drive).
std::string BareFileName(const std::string& Name, int CodePage = 0);
// The name as a message shows it: read in the code page, what reads as no
// character left out.
std::string ShownReferenceName(const std::string& Name, int CodePage);

class TcdDXFXref : public TcdDXFObjectEntity {
  JV_CAD_CLASS(TcdDXFXref)
 public:
  TFRect GetBox() override { return Box; }
  // Links the referenced drawing to this one and takes its box.
  void Loaded(TcdDXFConverter* Converter) override;
  // Walks the referenced drawing under the current walk record.
  void Invoke(TcdDXFConverter* Converter, TcdCADEntityProc Proc, void* Data) override;
  // Loads the named drawing; Folder is that of the referring drawing, the
  // name spelled in its CodePage (FindReferencedFile). A drawing already
  // being loaded further up counts as missing.
  bool AddCADImage(const std::string& Name, const std::string& Folder, int CodePage = 0);

  TFRect Box = BadRect();
  TcdConverterRef Image;
  std::string Name;      // the file's name without folder and extension
  std::string FileName;  // as given, or the bare name when that was missing
};

// A raster picture as far as the engine knows it: its size and its
// pixels. The engine decodes no raster files itself; the host's reader
// fills pictures, and without one they stay empty.
struct TcdRasterPicture {
  int Width = 0, Height = 0;
  bool Monochrome = false;
  // 0xAARRGGBB, rows top first, Width x Height of them.
  std::vector<uint32_t> Pixels;
  bool Empty() const { return Width <= 0 || Height <= 0; }
  // The pixels are there for the whole size.
  bool HasPixels() const {
    return !Empty() && Pixels.size() == static_cast<size_t>(Width) * static_cast<size_t>(Height);
  }
};

// Reads an image file into Picture; false, or an exception, when it
// cannot. Set by the host program.
using TcdRasterReader = std::function<bool(const std::string& Path, TcdRasterPicture& Picture)>;
TcdRasterReader& RasterReader();

class TcdDXFImageDef : public TcdDXFObjectEntity {
  JV_CAD_CLASS(TcdDXFImageDef)
 public:
  // Keeps the bare file name when the file named is missing; a file found
  // is read into the picture, which stays empty when it cannot be.
  void Loaded(TcdDXFConverter* Converter) override;

  std::unique_ptr<TcdRasterPicture> Picture = std::make_unique<TcdRasterPicture>();
  std::string FileName;
};

}  // namespace jv::dwg
