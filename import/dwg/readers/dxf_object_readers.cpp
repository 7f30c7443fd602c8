// The reader classes of the DXF table entries, blocks, layouts and other
// objects, and the table of all object kinds: the groups each takes beyond
// the generic slots, its defaults, and how it fills its model entity.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <unordered_map>

#include "import/dwg/model/drawn_entities.h"
#include "import/dwg/model/hatches.h"
#include "import/dwg/model/layouts.h"
#include "import/dwg/model/table_items.h"
#include "import/dwg/model/text_codepages.h"
#include "import/dwg/readers/dxf_object_readers.h"
#include "platform/text/ascii_case.h"

namespace jv::dwg {

namespace {

// Groups 331 and 5 come in pairs, an entity handle and then its sort handle, and fill two lists in
// step, so equal indexes belong together. A 5 met before the first 331 is the table's own handle:
// 5, 331, 5, 331, 5 gives one Handle and two entries in each list.
class TdxfSortEntsTable : public TdxfEntity {
 public:
  void ReadProperty(TdxfReader& R) override {
    auto* t = As<TcdDXFSortEntsTable>(Model);
    if (t && R.Code == 5) {
      if (t->EntityHandles.empty())
        t->Handle = R.HandleValue();
      else
        t->SortHandles.push_back(R.HandleValue());
    } else if (t && R.Code == 331) {
      t->EntityHandles.push_back(R.HandleValue());
    } else {
      TdxfEntity::ReadProperty(R);
    }
  }
  // The model has been filled during reading, so nothing is left to do here.
  void Commit(TdxfReader&) override {}
};

// Base of the named entries: the name is taken from group 2 once the whole entry has been read. A
// subclass with a Commit of its own has to call this one, or its entry stays nameless.
class TdxfPenTableItem : public TdxfEntity {
 public:
  void Commit(TdxfReader& R) override {
    TdxfEntity::Commit(R);
    if (auto* item = As<TcdDXFPenTableItem>(Model)) item->Name = Str(2);
  }
};

class TdxfLType : public TdxfPenTableItem {
 public:
  void ReadProperty(TdxfReader& R) override {
    // The generic slots are filled first because Flt reads them below. Group 49 comes once for
    // each dash, so each value is added as it arrives; by Commit a single slot could not give the
    // whole pattern.
    TdxfEntity::ReadProperty(R);
    auto* lt = As<TcdDXFLineType>(Model);
    if (!lt) return;
    if (R.Code == 46) lt->Lines.SetScale(Flt(46));
    if (R.Code == 49) lt->Lines.AddTick(static_cast<float>(Flt(49)));
  }
};

class TdxfLayer : public TdxfPenTableItem {
 public:
  void ReadProperty(TdxfReader& R) override {
    TdxfEntity::ReadProperty(R);
    auto* layer = As<TcdDXFLayer>(Model);
    if (!layer) return;
    // These fields are set as their groups come, so a group that is absent leaves the value the
    // model was created with.
    if (R.Code == 6) layer->Lines = R.Converter.LinesByName(Str(6));
    if (R.Code == 70) layer->Flags = static_cast<uint8_t>(Int(70));
    if (R.Code == 290) layer->Plottable = R.IntValue() != 0;
  }
};

class TdxfBlockRecord : public TdxfPenTableItem {};

class TdxfBlock : public TdxfEntity {
 public:
  TdxfBlock() { EntitiesFollow = true; }
  void ReadProperty(TdxfReader& R) override {
    auto* b = As<TcdDXFBlock>(Model);
    // The owner's handle is kept as upper-case text, "1f" as "1F", and does not pass through the
    // generic slots.
    if (b && R.Code == 330)
      b->OwnerID = DxfUpper(std::string(R.Value));
    else
      TdxfEntity::ReadProperty(R);
  }
  void Commit(TdxfReader& R) override {
    TdxfEntity::Commit(R);
    if (auto* b = As<TcdDXFBlock>(Model)) {
      b->Name = DxfTrimmed(Str(2));
      b->XrefPath = DxfTrimmed(Str(1));
      b->BasePoint = Pt(10);
      // Group 70 is narrowed to one byte: 257 would be stored as 1.
      b->Flags = static_cast<uint8_t>(Int(70));
    }
  }
};

class TdxfVport : public TdxfEntity {
 public:
  // The direction used when the entry has no group 16: straight down the Z axis, the plan view.
  TdxfVport() { Pt(16) = {0, 0, 1}; }
  // The converter takes the active view; the entry itself gets nothing.
  void Commit(TdxfReader& R) override {
    // Other named views are dropped here. If several entries bear the active name, in whatever
    // case, the last one read sets the view.
    if (!jv::AsciiEqualNoCase(Str(2), "*ACTIVE")) return;
    R.Converter.ViewDirection = Pt(16);
    R.Converter.ViewTwist = static_cast<float>(Flt(51));
  }
};

class TdxfImageDef : public TdxfEntity {
 public:
  void Commit(TdxfReader& R) override {
    TdxfEntity::Commit(R);
    if (auto* d = As<TcdDXFImageDef>(Model)) d->FileName = Str(1);
  }
};

class TdxfStyle : public TdxfPenTableItem {
 public:
  // These values stand for groups the entry leaves out; Commit copies them into the model like
  // read ones.
  TdxfStyle() {
    Str(2) = "STANDARD";
    Str(3) = "txt";
    Flt(41) = 1.0;
    Flt(42) = 2.5;
  }
  void ReadProperty(TdxfReader& R) override {
    auto* st = As<TcdDXFStyle>(Model);
    // The font name from the extended data is stored at once and does not reach the generic slots.
    if (st && R.Code == 1000)
      st->FontName = DxfTrimmed(R.Value);
    else
      TdxfPenTableItem::ReadProperty(R);
  }
  void Commit(TdxfReader& R) override {
    TdxfPenTableItem::Commit(R);
    auto* st = As<TcdDXFStyle>(Model);
    if (!st) return;
    st->LastHeight = static_cast<float>(Flt(42));
    st->WidthFactor = static_cast<float>(Flt(41));
    st->Oblique = static_cast<float>(Flt(50));
    st->Flags = static_cast<uint8_t>(Int(70));
    st->Generation = static_cast<uint8_t>(Int(71));
    st->PrimaryFont = DxfTrimmed(Str(3));
    st->BigFont = DxfTrimmed(Str(4));
    // The default set in the constructor covers a missing group 3; this covers one that is present
    // but blank.
    if (st->PrimaryFont.empty()) st->PrimaryFont = cnstDefaultSHXFont;
  }
};

class TdxfLayout : public TdxfEntity {
 public:
  // Marks that no group 67 was read, since 0 and 1 are both real values; Commit hands the -1 on to
  // SetPaperSpace.
  TdxfLayout() { Int(67) = -1; }
  void ReadProperty(TdxfReader& R) override {
    TdxfEntity::ReadProperty(R);
    auto* l = As<TcdDXFLayout>(Model);
    if (!l) return;
    // Group 1 can come twice in a layout, first with the page setup's name and then with the
    // layout's own. Each overwrites the one before, so the layout's own name stays.
    if (R.Code == 1) l->Name = Str(1);
    if (R.Code == 72) l->Spare = Int(72);  // the paper units
    // The last 330 stands here too: the handle of the owner comes earlier than that of the block
    // record.
    if (R.Code == 330) l->BlockRecordHandle = R.HandleValue();
  }
  void Commit(TdxfReader& R) override {
    TdxfEntity::Commit(R);
    if (Model) Model->SetPaperSpace(Int(67));
  }
};

// The association of a dimension with the object it measures. The model
// keeps no such link, so the association is only checked, not stored.
class TdxfDimAssoc : public TdxfEntity {
 public:
  void ReadProperty(TdxfReader& R) override {
    if (R.Code == 330) dim_ = R.HandleValue();
    if (R.Code == 331) object_ = R.HandleValue();
  }
  void Commit(TdxfReader&) override {}

 private:
  int32_t dim_ = -1;
  int32_t object_ = -1;
};

// Built once, at the first lookup, and constant from then on, so pointers to its rows stay valid.
// Rows without a model class are the terminators and DIMASSOC, which leave no entity behind.
// SECTION and TABLE share one reader class.
const TdxfRows& ObjectTable() {
  static const TdxfRows table = [] {
    TdxfRows rows = {
      {"SEQEND", {NewSeqendReader, nullptr}},
      {"LTYPE", {MakeDxfReader<TdxfLType>, CreateEntity<TcdDXFLineType>}},
      {"LAYER", {MakeDxfReader<TdxfLayer>, CreateEntity<TcdDXFLayer>}},
      {"BLOCK_RECORD", {MakeDxfReader<TdxfBlockRecord>, CreateEntity<TcdDXFBlockRecord>}},
      {"HATCH", {NewHatchReader, CreateEntity<TcdCADHatch>}},
      {"TABLE", {NewTableReader, CreateEntity<TcdDXFTable>}},
      {"BLOCK", {MakeDxfReader<TdxfBlock>, CreateEntity<TcdDXFBlock>}},
      {"VPORT", {MakeDxfReader<TdxfVport>, CreateEntity<TcdDXFVport>}},
      {"SECTION", {NewTableReader, CreateEntity<TcdDXFSection>}},
      {"LAYOUT", {MakeDxfReader<TdxfLayout>, CreateEntity<TcdDXFLayout>}},
      {"ENDSEC", {NewSeqendReader, nullptr}},
      {"ENDTAB", {NewSeqendReader, nullptr}},
      {"ENDBLK", {NewSeqendReader, nullptr}},
      {"EOF", {NewSeqendReader, nullptr}},
      {"IMAGEDEF", {MakeDxfReader<TdxfImageDef>, CreateEntity<TcdDXFImageDef>}},
      {"STYLE", {MakeDxfReader<TdxfStyle>, CreateEntity<TcdDXFStyle>}},
      {"DIMSTYLE", {MakeDxfReader<TdxfEntity>, CreateEntity<TcdDXFEntity>}},
      {"SORTENTSTABLE", {MakeDxfReader<TdxfSortEntsTable>, CreateEntity<TcdDXFSortEntsTable>}},
      {"DIMASSOC", {MakeDxfReader<TdxfDimAssoc>, nullptr}},
    };
    // The drawn kinds join before the table becomes constant; no row can be added later.
    AddEntityRows(rows);
    return rows;
  }();
  return table;
}

}  // namespace

// The name has to match exactly, letter case included, and a caller must be ready for nil.
const TdxfRow* FindDxfRow(std::string_view Name) {
  const auto& table = ObjectTable();
  const auto it = table.find(Name);
  return it == table.end() ? nullptr : &it->second;
}

}  // namespace jv::dwg
