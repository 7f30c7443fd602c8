/*
 * Turns a drawing into file bytes and back, in two formats that keep the same order of records:
 * magic text, header block, pages each followed by its layers and an end record, one more end
 * record, then elements up to the end of the file. Loading builds a separate drawing and replaces
 * the caller's only as its last act, so a refused file changes nothing, while a damaged one yields
 * what was read before the damage, with the issues listed. Saving encodes everything in memory
 * first and updates the drawing's state only after the write has succeeded.
 */
#include "core/files/drawing_file.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "core/files/byte_io.h"
#include "core/files/element_record.h"
#include "core/files/file_io.h"
#include "core/files/note_size.h"
#include "core/geometry/geometry_helpers.h"
#include "core/model/element_store.h"
#include "core/model/pages_layers.h"
#include "core/model/stored_names.h"

namespace jv {
namespace {

constexpr char kNativeMagic[] = "JORVAK V1";
constexpr char kQx7Magic[] = "HVDRAW V7";
// Both magic texts are nine characters long; the zero byte written after them is not compared.
constexpr std::size_t kMagicCompared = 9;

const char* MagicOf(HeadFormat f) { return f == HeadFormat::Native ? kNativeMagic : kQx7Magic; }
const char* StopTextOf(HeadFormat f) {
  return f == HeadFormat::Native ? "JV1 Read Erroe..." : "QX7 Read Erroe...";
}

bool Contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

void WriteHead(ByteWriter& w, HeadFormat f, int16_t type) {
  RecordHead h;
  h.type = type;
  // The buffer starts as zeros and must hold the longer of the two head layouts; only the bytes
  // that the format uses are written.
  std::array<uint8_t, 24> b{};
  EncodeHead(b, f, h);
  w.bytes(b.data(), HeadBytes(f));
}

// The drawing's names fit their fields already; a name cut here would be
// cut between characters all the same.
void WriteName(ByteWriter& w, const std::string& name) {
  const std::string kept = StoredName(name);
  w.bytes(kept.data(), kept.size());
  // The kept name must not be longer than the field: the subtraction is unsigned and would wrap to
  // a huge count.
  w.zeros(kNameFieldBytes - kept.size());
}

// A field without its zero holds a name one byte too long: damage, cut.
std::string ReadName(std::span<const uint8_t> field, bool& cut) {
  // `cut` is only ever set here, never cleared, so one flag can gather the result of many names.
  std::string s = FixedText(field);
  if (!FitsStoredName(s)) {
    cut = true;
    s = StoredName(s);
  }
  return s;
}

// Takes the fields in the order DrawingFileBytes writes them, including the four filler bytes
// after the two codes; the two functions have to change together.
void ReadPagePayload(std::span<const uint8_t> p, tgPage& page, bool& nameCut) {
  ByteReader r(p);
  page.PageName = ReadName(r.take(kNameFieldBytes), nameCut);
  page.FrameFile = ReadName(r.take(kNameFieldBytes), nameCut);
  page.PaperCode = static_cast<uint8_t>(r.u16());  // the low bytes of the two codes
  page.Orientation = static_cast<uint8_t>(r.u16());
  r.skip(4);
  page.OriginX = r.f64();
  page.OriginY = r.f64();
  page.PageScale = r.f64();
  page.SizeFactor = r.f64();
}

// Turns one record read from the file into an element of `d`; false when
// no slot could be had. A note's size below what the file keeps is raised
// to it and counted in `raisedNotes`.
bool StoreElement(Drawing& d, const ElementRecord& rec, HeadFormat f, const ModelSettings& s,
                  std::size_t& raisedNotes) {
  int32_t colour = rec.head.color;
  if (s.WhiteConvertCheck && colour == 7) colour = s.AutoPenLine;
  if (s.BlackConvertCheck && colour == 0) colour = s.AutoPenLine;
  // The slot is claimed before any curve block, hatch list or string is added, so a refusal leaves
  // no side data without an owner.
  const int i = AllocateElement(d);
  if (i < 0) return false;
  tgDrawBase e;
  e.Geometry = rec.geometry;
  if (rec.head.type == kCurve) {
    tgP100 block;
    block.P.assign(rec.points);
    d.CurvePoints.push_back(std::move(block));
    // Points and hatch segments live in lists of the drawing, and the element holds only an index
    // into them. The index is the last position, so it must be taken after the push: the first
    // curve gets 0, the second 1.
    e.SetInt(kCurveBlockOffset, static_cast<int32_t>(d.CurvePoints.size() - 1));
  } else if (rec.head.type == kHatch) {
    d.Hatches.push_back(rec.segments);
    e.SetInt(kHatchListOffset, static_cast<int32_t>(d.Hatches.size() - 1));
  } else if (rec.head.type == kNote) {
    const FileNoteSize kept = NoteSizeInFile(e.R(3));
    e.SetR(3, kept.size);
    raisedNotes += kept.raised;
  }
  e.Type = static_cast<uint8_t>(rec.head.type);
  e.Page = rec.head.page;
  e.Layer = rec.head.layer;
  e.Color = static_cast<uint8_t>(colour);
  e.LineType = static_cast<uint8_t>(rec.head.lineType);
  e.LineWidth = static_cast<uint8_t>(rec.head.lineWidth);
  std::string text1 = rec.texts[0];
  if (f == HeadFormat::Qx7 && rec.head.type == kSymbol && !text1.empty()) {
    // The sibling's symbols are looked up as our own symbol files of the same name.
    text1 = ChangeStoredNameExt(text1, ".JVS");
  }
  e.Text1 = AddString(d, text1);
  e.Text2 = AddString(d, rec.texts[1]);
  e.Text3 = AddString(d, rec.texts[2]);
  d.Elements[i] = e;
  return true;
}

}  // namespace

// The two counters are optional and behave differently: `raisedNotes` is added to, so the caller
// must start it at zero, while `cutTexts` is overwritten with the total.
std::vector<uint8_t> DrawingFileBytes(const Drawing& d, HeadFormat f, std::size_t* raisedNotes,
                                      std::size_t* cutTexts) {
  std::size_t cut = 0;
  ByteWriter w;
  w.bytes(MagicOf(f), kMagicCompared);
  w.u8(0);
  // Works on a copy, as the drawing is const; the first two bytes are replaced by the number 7
  // whatever the drawing holds there.
  auto header = d.HeaderBlock;
  const int16_t seven = 7;
  std::memcpy(header.data(), &seven, 2);
  w.bytes(header.data(), header.size());
  for (const tgPage& p : d.Pages) {
    WriteHead(w, f, kPageRecord);
    WriteName(w, p.PageName);
    WriteName(w, p.FrameFile);
    w.u16(p.PaperCode);
    w.u16(p.Orientation);
    w.zeros(4);
    w.f64(p.OriginX);
    w.f64(p.OriginY);
    w.f64(p.PageScale);
    w.f64(p.SizeFactor);
    for (const tgLayer& l : p.Layers) {
      WriteHead(w, f, kLayerRecord);
      WriteName(w, l.LayerName);
      // A layer's payload carries nothing but its name; the reader likewise looks at the name
      // field alone.
      w.zeros(kLayerPayloadBytes - kNameFieldBytes);
    }
    WriteHead(w, f, kEndRecord);
  }
  // Closes the page list as a whole, apart from the end record of each page. Two pages with one
  // layer each give: page, layer, end, page, layer, end, end.
  WriteHead(w, f, kEndRecord);
  for (const tgDrawBase& e : d.Elements) {
    if (e.Deleted || !IsElementType(e.Type)) continue;
    if (e.Type != kNote) {
      cut += WriteElementRecord(w, f, RecordOfElement(d, e));
      continue;
    }
    // The size as the file will give it back.
    tgDrawBase note = e;
    const FileNoteSize kept = NoteSizeInFile(e.R(3));
    note.SetR(3, kept.size);
    if (kept.raised && raisedNotes) ++*raisedNotes;
    cut += WriteElementRecord(w, f, RecordOfElement(d, note));
  }
  if (cutTexts) *cutTexts = cut;
  return std::move(w.out());
}

// `ok` is false only when the magic text does not match. A file damaged further on still loads
// with `ok` true, and the caller learns of the loss from `issues` and the drawing's Modified flag.
FileResult ParseDrawingFile(std::span<const uint8_t> bytes, HeadFormat f, const std::string& fileName,
                            const ModelSettings& s, Drawing& d) {
  FileResult res;
  if (bytes.size() < kMagicBytes || std::memcmp(bytes.data(), MagicOf(f), kMagicCompared) != 0) {
    res.notes.push_back({NoteKind::Beep, ""});
    res.notes.push_back({NoteKind::ErrorBox, "バージョンが違います。"});
    return res;
  }
  ByteReader r(bytes);
  r.skip(kMagicBytes);
  Drawing nd;
  {
    // A file that ends inside the header block still loads: the bytes present are taken, both
    // record loops then find nothing to read, and the missing page list is reported as well.
    const std::size_t n = std::min<std::size_t>(kHeaderBlockBytes, r.remaining());
    r.bytes(nd.HeaderBlock.data(), n);
    if (n < kHeaderBlockBytes) res.issues.push_back({r.offset(), "header block cut short"});
  }
  NewDrawing(nd, fileName, s);
  // A native drawing keeps the name it was opened by (".JV1" stays).
  if (f == HeadFormat::Native) nd.FileName = fileName;
  nd.Pages.clear();
  const std::size_t hb = HeadBytes(f);
  // Callers check that a full head remains before each call, since a short take would hand
  // DecodeHead an empty span.
  auto nextHead = [&]() { return DecodeHead(r.take(hb), f); };
  bool damaged = false;

  // Pages with their layers, up to the end record that closes the list.
  bool pagesClosed = false;
  std::size_t droppedPages = 0, droppedLayers = 0;
  bool nameCut = false;
  while (!damaged && r.remaining() >= hb) {
    RecordHead head = nextHead();
    if (head.type == kEndRecord) {
      pagesClosed = true;
      break;
    }
    if (head.type != kPageRecord) continue;
    const auto payload = r.take(kPagePayloadBytes);
    if (r.failed()) {
      res.issues.push_back({r.offset(), "page record cut short"});
      damaged = true;
      break;
    }
    // Every page is read, the sibling's as ours: its files and the export
    // of ours number their elements' pages alike.
    tgPage* page = nullptr;
    // A page past the limit keeps `page` null, but its layer records are still read below, so that
    // the reader stays in step with the records that follow.
    if (nd.Pages.size() >= static_cast<std::size_t>(kMaxPages)) {
      ++droppedPages;
    } else {
      page = &nd.Pages[NewPage(nd, "", s)];
      ReadPagePayload(payload, *page, nameCut);
      page->Shown = 0;
      page->Layers.clear();
      if (f == HeadFormat::Qx7) {
        if (Contains(page->FrameFile, ".rf4") || Contains(page->FrameFile, ".RF4"))
          page->FrameFile = ChangeStoredNameExt(page->FrameFile, ".RF7");
        if (page->PaperCode < 3) page->PaperCode = 3;  // A0-A2 become A3
      }
    }
    bool pageEnded = false;
    // Leaving this loop without `pageEnded` means the bytes ran out, in a head or in a layer's
    // payload. Any head that is not a layer's ends the list and is consumed by that.
    while (r.remaining() >= hb) {
      head = nextHead();
      if (head.type != kLayerRecord) {  // normally the page's end record
        pageEnded = true;
        break;
      }
      const auto layer = r.take(kLayerPayloadBytes);
      if (r.failed()) break;
      if (!page) continue;
      if (page->Layers.size() < static_cast<std::size_t>(kMaxLayersPerPage))
        page->Layers.push_back({ReadName(layer.first(kNameFieldBytes), nameCut), 1});
      else
        ++droppedLayers;
    }
    // Every page needs a layer; a page stored without any gets one.
    if (page && page->Layers.empty()) page->Layers.push_back({"Layer0", 1});
    if (!pageEnded) {
      res.issues.push_back({r.offset(), "layer list cut short"});
      damaged = true;
    }
  }
  // Numbers past 16 bits would name other pages and layers.
  if (droppedPages > 0) res.issues.push_back({r.offset(), std::to_string(droppedPages) + " pages left out"});
  if (droppedLayers > 0) res.issues.push_back({r.offset(), std::to_string(droppedLayers) + " layers left out"});
  if (nameCut) res.issues.push_back({r.offset(), "a name without its end cut to 255 bytes"});
  // Skipped when damage was already noted in the loop, so that one break in the page records is
  // not reported twice.
  if (!damaged && !pagesClosed) {
    res.issues.push_back({r.offset(), "page list cut short"});
    damaged = true;
  }

  // Elements, to the end of the file.
  while (!damaged && r.remaining() >= hb) {
    // Taken before the record is read, so an issue names where the record starts and not where
    // reading stopped.
    const std::size_t at = r.offset();
    ElementRecord rec;
    const RecordStatus st = ReadElementRecord(r, f, rec);
    // The first record that cannot be read or stored ends the loop, and the elements before it are
    // kept. Only an unknown type also shows the user a box; the other cases are just listed as
    // issues.
    if (st == RecordStatus::UnknownType) {
      res.notes.push_back({NoteKind::StopBox, StopTextOf(f)});
      res.issues.push_back({at, "unknown element type " + std::to_string(rec.head.type)});
      damaged = true;
    } else if (st == RecordStatus::Truncated) {
      res.issues.push_back({at, "element record cut short"});
      damaged = true;
    } else if (st == RecordStatus::BadLength) {
      res.issues.push_back({at, "negative text length or count"});
      damaged = true;
    } else {
      // A shortened curve does not stop the reading, but as an issue it still marks the drawing as
      // changed.
      if (rec.pointsCut) res.issues.push_back({at, "curve of more than 100 points cut to 100"});
      if (!StoreElement(nd, rec, f, s, res.raisedNoteSizes)) {
        res.issues.push_back({at, "no room for the element"});
        damaged = true;
      }
    }
  }
  if (!damaged && r.remaining() > 0) res.issues.push_back({r.offset(), "record head cut short"});

  // Also reached when the first page record was cut short. The lines below index page 0, so one
  // page must exist by here.
  if (nd.Pages.empty()) NewPage(nd, "", s);  // a file without a page record
  nd.CurrentPage = 0;
  nd.CurrentLayer = 0;
  nd.Pages[0].Shown = 1;
  CheckPageLayerRange(nd);
  // What the drawing lacks of the file would be lost for good by a save
  // over it; the drawing counts as changed from its file.
  nd.Modified = !res.issues.empty();
  if (nd.Modified) nd.DamagedSource = fileName;
  // The notes gathered while reading go out with the result, and those already waiting in the
  // caller's drawing move into the new one; this has to happen before `d` is replaced, or they
  // would be lost.
  res.notes.insert(res.notes.end(), nd.Notes.begin(), nd.Notes.end());
  nd.Notes = std::move(d.Notes);
  d = std::move(nd);
  res.ok = true;
  return res;
}

namespace {

// With `copyMode` the file is written as a copy with that mode. A failed write returns before the
// drawing is touched, so it still counts as changed.
FileResult Save(Drawing& d, const std::filesystem::path& path, HeadFormat f, std::optional<mode_t> copyMode = {}) {
  FileResult res;
  std::size_t raisedNotes = 0, cutTexts = 0;
  const std::vector<uint8_t> bytes = DrawingFileBytes(d, f, &raisedNotes, &cutTexts);
  if (const SaveResult written =
          copyMode ? WriteCopyAtomically(path, bytes, *copyMode) : WriteFileAtomically(path, bytes);
      !written) {
    res.notes.push_back({NoteKind::ErrorBox, "保存に失敗しました！", written.Reason()});
    return res;
  }
  d.Modified = false;
  // The damage mark goes only when the damaged file itself has been overwritten; a save under
  // another name leaves it set.
  if (!d.DamagedSource.empty() && SameFile(path, d.DamagedSource)) d.DamagedSource.clear();
  res.raisedNoteSizes = raisedNotes;
  res.cutTexts = cutTexts;
  res.ok = true;
  return res;
}

FileResult Load(Drawing& d, const std::filesystem::path& path, const ModelSettings& s, HeadFormat f) {
  const auto bytes = ReadWholeFile(path);
  if (!bytes) {
    FileResult res;
    res.notes.push_back({NoteKind::ErrorBox, "ファイルが開けませんでした！"});
    return res;
  }
  return ParseDrawingFile(*bytes, f, path.string(), s, d);
}

}  // namespace

FileResult SaveDrawingFile(Drawing& d, const std::filesystem::path& path) {
  return Save(d, path, HeadFormat::Native);
}
FileResult SaveSiblingFile(Drawing& d, const std::filesystem::path& path) { return Save(d, path, HeadFormat::Qx7); }
FileResult SaveDrawingCopy(Drawing& d, const std::filesystem::path& path) {
  // The mode comes from the drawing's stored file, not from the path being written.
  return Save(d, path, HeadFormat::Native, CopyMode(d.StoredFile));
}
FileResult LoadDrawingFile(Drawing& d, const std::filesystem::path& path, const ModelSettings& s) {
  return Load(d, path, s, HeadFormat::Native);
}
FileResult LoadSiblingFile(Drawing& d, const std::filesystem::path& path, const ModelSettings& s) {
  return Load(d, path, s, HeadFormat::Qx7);
}

}  // namespace jv
