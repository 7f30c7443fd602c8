// The in-memory CAD drawing: sections and tables with their look-ups, the
// layouts, header values read from the source text, extents, draw order,
// the walk over the current layout and the font registries.
#pragma once

#include <atomic>
#include <array>
#include <cstdint>
#include <functional>
#include <istream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/files/dxf_export_marks.h"
#include "import/dwg/model/geometry.h"
#include "import/dwg/model/groups.h"
#include "import/dwg/model/layout_walk.h"
#include "import/dwg/model/layouts.h"
#include "import/dwg/model/table_items.h"
#include "platform/memory/copy_budget.h"

namespace jv::dwg {

class TcdDXFInsert;
class TcdSHXFontList;
class TcdTableFonts;

enum TConvSection {
  csTables, csBlocks, csEntities, csLTypes, csLayers, csStyles, csDimStyles, csBlockRecords
};

// What of a text is measured and laid out: eight times what a drawing
// keeps (32767 bytes) leaves room for the codes a text may hold. Beyond it
// measuring and laying out cost time and memory for nothing kept.
inline constexpr size_t kMaxLaidOutTextBytes = 8 * 32767;

class TcdDXFConverter;

struct TcdConverterEvent {
  void (*Code)(void* Data, TcdDXFConverter* Sender) = nullptr;
  void* Data = nullptr;
  explicit operator bool() const { return Code != nullptr; }
};

// The empty pattern that layers made by LayerByName draw with.
TcdLines& DefaultLines();

class TcdDXFConverter {
 public:
  static constexpr int kDefaultPartsInCircle = 47;
  static constexpr int kDefaultPartsInSpline = 24;
  // Handle ranges below this are put in draw order through slots.
  static constexpr int64_t kMaxSortSlots = 5000000;
  // Inserts one walk meets at most: room for a drawing whose inserts
  // each give a copy or more to reach the bound on copies first.
  static constexpr int64_t kMaxInsertsMet = 2 * jv::CopyBudget::kBound.elements;

  explicit TcdDXFConverter(const std::string& Name = "");
  virtual ~TcdDXFConverter();
  TcdDXFConverter(const TcdDXFConverter&) = delete;
  TcdDXFConverter& operator=(const TcdDXFConverter&) = delete;

  virtual void Initialize(const std::string& Name);
  virtual void StopLoading();

  // A converter is shared by its holders: made with new, it deletes itself
  // on the last Release unless a reader is still running.
  void Reference() { ++RefCount; }
  void Release();
  // Keeps the three sections and the model and paper layouts.
  void Clear();

  // --- sections and tables ---
  TcdDXFTable* GetSection(TConvSection S) const { return Sections[S]; }
  // The three section slots take a TcdDXFSection, which the converter then
  // owns; the table slots a TcdDXFTable owned by the tables section. Any
  // other class throws std::bad_cast.
  void SetSection(TConvSection S, TcdDXFEntity* Group);
  int GetCount(TConvSection S) const { return Sections[S] ? Sections[S]->GetCount() : 0; }
  // Nil when the owner refuses the new object.
  TcdDXFEntity* NewEntity(TcdDXFEntity* Owner, TcdDXFEntityClass Class);
  void Loads(TcdDXFEntity* Entity);
  TcdDXFEntity* GetEntity(int I) const { return Child(csEntities, I); }
  TcdDXFEntity* GetBlock(int I) const { return Child(csBlocks, I); }
  TcdDXFEntity* GetTable(int I) const { return Child(csTables, I); }
  TcdDXFEntity* GetLayer(int I) const { return Child(csLayers, I); }
  TcdDXFEntity* GetLType(int I) const { return Child(csLTypes, I); }
  TcdDXFEntity* GetStyle(int I) const { return Child(csStyles, I); }
  TcdDXFEntity* GetDimStyle(int I) const { return Child(csDimStyles, I); }
  // Throws std::out_of_range outside 0..ImageDefCount() - 1.
  TcdDXFEntity* GetImageDef(int I) const { return ImageDefs.at(static_cast<size_t>(I)).get(); }
  int ImageDefCount() const { return static_cast<int>(ImageDefs.size()); }
  bool DeleteEntity(TcdDXFEntity* Entity, bool FreeIt);
  bool DeleteBlock(TcdDXFEntity* Block, bool FreeIt);
  // Each layer's name with the layer, in table order; only used layers
  // unless All.
  void GetLayerNames(std::vector<std::pair<std::string, TcdDXFLayer*>>& Strings, bool ClearFirst,
                     bool All) const;

  // --- look-ups; none throws, a miss gives nil or "" ---
  TcdDXFLayer* LayerByName(const std::string& Name);
  TcdDXFDimensionStyle* DimensionStyleByName(const std::string& Name);
  TcdDXFStyle* StyleByName(const std::string& Name);
  TcdDXFLineType* LTypeByName(const std::string& Name) const;
  TcdLines* LinesByName(const std::string& Name) const;
  TcdDXFBlock* BlockByName(const std::string& Name) const;
  std::string BlockRecordNameByHandle(int32_t Handle) const;

  // --- layouts ---
  TcdDXFLayout* GetLayout(int I) const;
  int GetLayoutsCount() const { return static_cast<int>(Layouts.size()); }
  void SetModelLayout(std::unique_ptr<TcdDXFLayout> L);
  void SetPaperLayout(std::unique_ptr<TcdDXFLayout> L);
  void DeleteModelLayout();
  void DeletePaperLayout();
  void CleaningLayouts(bool DropPaper);
  int GetDefaultLayoutIndex();
  // Appends a layout that shows the model of another drawing; the layout
  // keeps a reference on Owner.
  TcdDXFLayout* AddLayout(TcdDXFConverter* Owner, const std::string& Name);

  // --- header values, read from the source text ---
  std::string HeadVar(const std::string& Name, int Code) const;
  TFRect GetExtents();
  int GetCodePage() const;
  // The code page the names of the tables are spelled in, by which they
  // compare without case (UTF-8 from the versions that write texts so).
  int NameCodePage() const;
  void SetCodePage(int Value) { CodePage = Value; }
  // The code page the source names when the program cannot read it, by its
  // name: its texts are read as the system's. "" when there is none.
  std::string UnreadCodePage() const;
  double GetLScale();
  int GetPointDisplayMode();
  // Colour index to colour value: 0 by block, 7 the foreground, 256 and
  // above by layer, a negative index unchanged, else the palette's colour.
  static int32_t IntToColor(int Index);
  void ScanOEM(const std::string& S);
  bool OEM() const { return AnsiCharCount < OemCharCount; }

  // --- source and progress ---
  void SetSourceStream(std::istream& Stream);
  // The converter frees an own source when it lets go of it.
  void SetSource(std::vector<char>* Stream);
  void SetOwnSource(bool B);
  void FreeSource();
  // Inline: the DXF reader marks its place after every object it reads.
  void SetLoading(bool Value, const char* P) {
    Loading = Value ? 1 : 0;
    Position = P ? P + 1 : nullptr;
  }
  int64_t Pos() const;
  int64_t Count() const;  // never 0

  // --- geometry settings ---
  void SetNumberOfPartsInCircle(int N);
  void SetNumberOfPartsInSpline(int N);
  const TFMatrix4x3& GetTransform3d() const { return Transform3d; }
  void SetTransform3d(const TFMatrix4x3& M) { Transform3d = M; }
  // The topmost converter, and in M the product of the transformations on
  // the way up.
  TcdDXFConverter* GetMainConverter(TFMatrix4x3& M);
  TcdSHXFontList& GetSHXFonts() { return *SHXFonts; }
  // Built on first use: listing the installed fonts reads every font file.
  TcdTableFonts& TableFonts();

  // --- extents, draw order and the walk ---
  void DoExtents();
  void SortEntities();
  void SortEntitiesInZDepth();
  // Places another drawing as an insert of a block made for it, which
  // holds an xref keeping a reference on Owner. AddXRefEx puts it on the
  // layer "Redline_layer" into Layout. A drawing that holds this one, or
  // this one itself, gives an xref without a drawing.
  TcdDXFInsert* AddXRef(TcdDXFConverter* Owner, const std::string& Name, const TFPoint& Position,
                        const TFPoint& Scale, float Rotation);
  TcdDXFInsert* AddXRefEx(TcdDXFConverter* Owner, const std::string& Name, TcdDXFLayout* Layout, float Rotation,
                          const TFPoint& Position, const TFPoint& Scale);
  // Hands every top-level entity of the current paper space to Proc, with
  // inserts expanded when ExpandInserts is set.
  void Iterate(TcdCADEntityProc Proc, void* Data, TcdCADIterate& P);
  // Hands one top-level entity of the current space to Proc as Iterate
  // hands each, for a walk that takes the entities as they are read. Every
  // such call and the Iterate calls after it make one walk, for the count
  // of block copies, until EndEntityWalks.
  void IterateEntity(TcdDXFEntity* Entity, TcdCADEntityProc Proc, void* Data, TcdCADIterate& P);
  void EndEntityWalks() { entity_walks_ = false; }
  // Set by an import: the reader hands each entity of the model here once
  // it is read and loaded, and frees it after unless the walk took it;
  // entities that need what the file gives later stay in the ENTITIES
  // section for Iterate.
  std::function<void(std::unique_ptr<TcdDXFEntity>&)> ModelStream;
  // What the entities a walk handed over from inside inserts weigh. Nested
  // blocks multiply a small file into billions of copies: once a copy does
  // not fit the walk expands no more inserts, BlockCopies.Cut() tells so
  // and CopiesCutIn names the block placed in the drawing whose copies were
  // cut. The outermost Iterate starts afresh.
  jv::CopyBudget BlockCopies;
  std::string CopiesCutIn;
  // The segments the hatches of this read were filled with and the pattern
  // lines tried for them, against TcdCADHatch's bounds for the read; cut
  // tells that a hatch got fewer lines than its pattern asks for. A
  // referenced drawing's hatches count in the main converter.
  struct PatternFill {
    int64_t segments = 0, tried = 0;
    bool cut = false;
  };
  PatternFill PatternFills;
  // Inserts the walk met, the top-level ones and the unexpanded ones
  // included; past MaxInsertsMet the walk stops as at the bound on copies.
  int64_t MaxInsertsMet = kMaxInsertsMet;
  int64_t InsertsMet = 0;
  // A text far longer than a drawing keeps was measured and laid out from
  // its start only (kMaxLaidOutTextBytes).
  bool TextsCut = false;
  // Characters of the file's texts that CP932 lacks, made "?" on the way
  // into the drawing. Texts load on the reading threads.
  std::atomic<size_t> ReplacedCharacters{0};
  // Multi-line texts a code of which, its ";" past a paragraph break, took
  // those paragraphs in (DxfCodeBodyAt): their text is not read.
  std::atomic<size_t> ParagraphsTaken{0};

  int32_t DimBlockCounter = 0;
  TcdConverterEvent OnEndRead;
  uint8_t WholePolylines = 1;
  float ViewTwist = 0;
  int32_t AnsiCharCount = 0;
  uint8_t ExpandInserts = 0;
  TcdConverterEvent OnBeginRead;
  int32_t LoadedCount = 0;
  int32_t DefaultLayoutIndexCache = -1;
  TFRect HeaderExtents{};
  uint8_t InExtents = 0;
  uint8_t DeviceYDown = 1;
  TcdImportMode ImportMode = TcdImportMode::imView;
  uint8_t Is3D = 0;
  uint8_t HasVPort = 0;
  int32_t CurrentPaperSpace = 0;
  std::vector<std::unique_ptr<TcdDXFLayout>> Layouts;
  // Owned here: whoever reads them hands them over.
  std::vector<std::unique_ptr<TcdDXFEntity>> ImageDefs;
  const char* SourceEnd = nullptr;
  const char* HeaderEnd = nullptr;
  uint8_t Loading = 0;
  double LScaleCache = 0;
  std::unique_ptr<TcdDXFSection> Main;
  TcdDXFConverter* Parent = nullptr;
  int32_t NumberOfPartsInSpline = kDefaultPartsInSpline;
  int32_t NumberOfPartsInCircle = kDefaultPartsInCircle;
  // The samples of a turn reaching furthest left, right, down and up, as
  // the sampling makes them: a drawing's circles all share the one turn,
  // so its samples are walked once (the slot of whole turns) and an arc's
  // reuse a look-up of the same angles (the other slot).
  struct TurnExtremes {
    double Start = 0, End = 0;
    int32_t Parts = 0;
    bool Known = false;
    // The cosine and sine of the first sample of least and of greatest
    // cosine, then of least and of greatest sine.
    double Cos[4] = {}, Sin[4] = {};
  };
  std::array<TurnExtremes, 2> TurnExtremesMemo;
  int32_t OemCharCount = 0;
  TcdDrawEvent OnCreate;
  TcdDrawEvent OnInsert;
  TcdConverterEvent OnRead;
  TcdDrawEvent OnViewport;
  int32_t CodePage = 0;
  // A DWG header's code page the program cannot read, named (a number the
  // format's table lacks as "DWG n"); CodePage is then the system's.
  std::string UnreadDwgCodePage;
  // The code page the texts were read in because the DWG header is too
  // short to name one, named.
  std::string AssumedDwgCodePage;
  // The source's texts were UTF-8 and are read as CP932, whatever the
  // header's code page says.
  bool TextsFromUtf8 = false;
  // Which of the program's own DXF exports the source is: their line types,
  // texts and (for the oldest) colours are read by the rules they were
  // written with.
  jv::DxfExportKind ExportKind = jv::DxfExportKind::Foreign;
  TcdCADIterate* Params = nullptr;
  int32_t PointDisplayModeCache = -1;
  const char* Position = nullptr;
  int32_t RefCount = 1;
  std::unique_ptr<TcdSHXFontList> SHXFonts;
  std::unique_ptr<TcdDXFSortEntsTable> SortEntsTable;
  std::vector<char>* Source = nullptr;
  TFMatrix4x3 Transform3d = IdentityMat();
  TFRect ClipBox = BadRect();
  uint8_t Clipping = 0;
  TFMatrix4x3 ViewTwistMatrix = IdentityMat();
  TFPoint ViewDirection{0, 0, 1};
  std::vector<TcdDXFXref*> XRefs;  // not owned
  uint8_t OwnSource = 0;
  // The folder of the drawing read, where the files it names are looked for.
  std::string Folder;
  // Kinds of entity the readers met but could not read, with their counts.
  std::map<std::string, int> UnreadKinds;
  // Objects read held numbers no drawing has (NaN, infinities, numbers past
  // the doubles): the entities among them were left out and are counted in
  // UnreadKinds; the other objects took 0 for them.
  bool DamagedValues = false;
  // The three sections are owned by the converter; the table slots point
  // into the tables section.
  std::array<TcdDXFTable*, 8> Sections{};

 private:
  TcdDXFEntity* Child(TConvSection S, int I) const {
    return Sections[S] ? Sections[S]->GetEntity(I) : nullptr;
  }
  // The table of slot S, made in the tables section when missing.
  TcdDXFTable* NeedTable(TConvSection S, const char* Name);
  bool CountsForExtents(TcdDXFEntity* Entity) const;
  void FireCreated(TcdDXFEntity* Entity) {
    if (OnCreate) OnCreate.Code(OnCreate.Data, Entity);
  }
  // The insert, its block and the block's xref of another drawing.
  std::unique_ptr<TcdDXFInsert> NewXRefInsert(TcdDXFConverter* Owner, const std::string& Name, TcdDXFLayer* Layer,
                                              const TFPoint& Position, const TFPoint& Scale, float Rotation);
  void ReloadAll(bool Circles);
  void SortBySlots(int64_t Smallest);
  void SortByRewrittenHandles();
  template <class WalkFn> void AsOneWalk(TcdCADIterate& P, bool EntityByEntity, WalkFn&& Walk);

  // Where each layer name (in lower case) stood last in the layer table
  // when LayerByName saw it, so that a drawing of many layers is not
  // scanned once per entity; a hit is checked against the table.
  std::unordered_map<std::string, size_t> layer_places_;
  // Each name as asked for, with the count of layers seen when it was
  // found and its place then: entities repeat their layer's name.
  std::unordered_map<std::string, std::pair<size_t, size_t>> layer_names_;
  // The same for a few names, in slots by length and last byte, looked at
  // before the map: a drawing's entities name a few layers in turn.
  struct QuickLayer {
    std::string name;
    size_t seen = SIZE_MAX;
    size_t place = 0;
  };
  std::array<QuickLayer, 16> layer_quick_;
  const TcdDXFTable* layer_places_table_ = nullptr;
  size_t layer_places_seen_ = 0;
  std::array<std::unique_ptr<TcdDXFSection>, 3> own_sections_;
  int32_t walk_depth_ = 0;
  bool entity_walks_ = false;  // IterateEntity has begun a walk
  std::unique_ptr<std::vector<char>> own_source_;
  std::unique_ptr<TcdTableFonts> table_fonts_;
  // GetCodePage's last answer, with what it came from: every text asks,
  // and the header is searched in the source text. A new source forgets it.
  struct CodePageFrom {
    const char* Data = nullptr;
    size_t Size = 0;
    const char* HeaderEnd = nullptr;
    int32_t CodePage = 0;
    bool operator==(const CodePageFrom&) const = default;
  };
  mutable std::optional<std::pair<CodePageFrom, int>> code_page_known_;
};

}  // namespace jv::dwg
