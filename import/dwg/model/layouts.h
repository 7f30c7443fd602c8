// Viewports, layouts and external references as far as the containers
// and the converter deal with them: numbering of viewports, keeping
// layouts out of section lists, and the layouts' boxes.
#pragma once

#include <string>

#include "import/dwg/model/entity.h"

namespace jv::dwg {

class TcdDXFBlock;
class TcdDXFGroup;

class TcdDXFViewport : public TcdDXFPenEntity {
  JV_CAD_CLASS(TcdDXFViewport)
 public:
  int32_t ID = -1;               // viewport number; 0 is the main viewport
  TcdDXFGroup* Owner = nullptr;  // the block whose entities hold it, when known
};

class TcdDXFVport : public TcdDXFObjectEntity {
  JV_CAD_CLASS(TcdDXFVport)
};

class TcdDXFLayout : public TcdDXFObjectEntity {
  JV_CAD_CLASS(TcdDXFLayout)
 public:
  TcdDXFLayout() { PaperSpace = -1; }
  // Sheet 0 is the model, 1 the first paper sheet; others have no names.
  explicit TcdDXFLayout(int Sheet);

  TFRect GetBox() override { return Box; }
  // Clips Box to the union of the rectangles given to SetBox.
  void SetBox(const TFRect& R);
  void DoClip();

  TFRect Box = BadRect();
  TFRect ClipBox = BadRect();
  int32_t Kind = 2;  // 1 model, 2 paper, 0 a layout of another drawing
  std::string Name = "Model";
  TcdDXFBlock* Block = nullptr;
  std::string BlockName = "*MODEL_SPACE";
  bool Clipped = false;
};

class TcdDXFXref : public TcdDXFObjectEntity {
  JV_CAD_CLASS(TcdDXFXref)
};

class TcdDXFImageDef : public TcdDXFObjectEntity {
  JV_CAD_CLASS(TcdDXFImageDef)
};

}  // namespace jv::dwg
