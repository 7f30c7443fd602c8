// Viewports, layouts and external references as far as the containers
// of the model deal with them: numbering of viewports and keeping layouts
// out of section lists.
#pragma once

#include "import/dwg/model/entity.h"

namespace jv::dwg {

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
};

class TcdDXFXref : public TcdDXFObjectEntity {
  JV_CAD_CLASS(TcdDXFXref)
};

class TcdDXFImageDef : public TcdDXFObjectEntity {
  JV_CAD_CLASS(TcdDXFImageDef)
};

}  // namespace jv::dwg
