// Single-line texts and attribute definitions: codes, style and font,
// TrueType measuring and the alignment that gives the start point.
#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/files/dxf_text_justification.h"
#include "import/dwg/fonts/truetype_glyphs.h"
#include "import/dwg/model/converter.h"
#include "import/dwg/model/drawn_entities.h"
#include "import/dwg/model/name_case.h"
#include "import/dwg/model/text_codepages.h"
#include "platform/codepages/dxf_text_codes.h"
#include "platform/text/ascii_case.h"

namespace jv::dwg {

namespace {

bool AllBlank(const std::string& S) {
  return std::all_of(S.begin(), S.end(), [](char c) { return c == ' '; });
}
bool AllBlank(const std::u16string& S) {
  return std::all_of(S.begin(), S.end(), [](char16_t c) { return c == u' '; });
}

void ReplaceAll(std::string& S, const std::string& Old, const std::string& New) {
  if (S.size() < Old.size()) return;
  for (size_t at = S.find(Old); at != std::string::npos; at = S.find(Old, at + New.size()))
    S.replace(at, Old.size(), New);
}

// The old fonts' numbered codes of the degree, plus-minus and diameter signs.
void OldFontSignCodes(std::string& S) {
  ReplaceAll(S, "%%127", "%%d");
  ReplaceAll(S, "%%128", "%%p");
  ReplaceAll(S, "%%129", "%%c");
}

// The codes "\U+xxxx", "\M+nxxxx" (or "\m+nxxxx") and "%%ddd" as UTF-16;
// empty for a text without codes.
std::u16string CodesToUnicode(const std::string& Text, int CodePage) {
  if (Text.find_first_of("\\%") == std::string::npos) return {};
  std::u16string out;
  std::string rest = Text;
  bool handled = false;
  const auto multiByte = [](const std::string& S) { return std::min(S.find("\\M+"), S.find("\\m+")); };
  for (;;) {
    const size_t u = rest.find("\\U+"), m = multiByte(rest), p = rest.find("%%");
    const size_t at = std::min({u, m, p});
    if (at == std::string::npos) {
      if (handled) out += TextToUnicode(CodePage, rest);
      return out;
    }
    size_t len;
    char16_t ch = 0;
    bool has_char = true;
    if (at == u) {
      // As every reader of DXF texts takes the code.
      const DxfUnicodeCode code = DxfUnicodeCodeAt(rest, at);
      if (!code.whole) break;
      len = kDxfUnicodeCodeBytes;
      ch = code.unit;
    } else if (at == m) {
      // A double-byte character of the code page the code numbers.
      const DxfMultiByteCode code = DxfMultiByteCodeAt(rest, at);
      if (!code.whole) break;
      len = kDxfMultiByteCodeBytes;
      ch = code.unit;
    } else {
      size_t digits = 0;
      while (digits < 3 && at + 2 + digits < rest.size() &&
             std::isdigit(static_cast<unsigned char>(rest[at + 2 + digits])))
        ++digits;
      len = 2 + digits;
      has_char = digits > 0;
      if (has_char) ch = static_cast<char16_t>(std::stoi(rest.substr(at + 2, digits)));
    }
    out += TextToUnicode(CodePage, rest.substr(0, at));
    if (has_char) out.push_back(ch);
    rest.erase(0, at + len);
    handled = true;
  }
  // A code cut short by the end: the text before it is all there is, and
  // the character it stood for is lost, shown (and counted) as one the
  // drawing cannot hold.
  const size_t at = std::min(rest.find("\\U+"), multiByte(rest));
  out += TextToUnicode(CodePage, rest.substr(0, at));
  out.push_back(u'\uFFFD');
  return out;
}

int CodePageOf(TcdDXFConverter* Converter) { return Converter ? Converter->GetCodePage() : 0; }

bool IsSymbolDiameter(const TcdDXFText& T) { return T.Text == "\xC6" && T.Font.Name() == "Symbol"; }

}  // namespace

TcdDXFText::TcdDXFText() {
  Font.SetName("Arial");
  Font.SetColor(static_cast<uint32_t>(clByLayer));
}

TcdDXFText::~TcdDXFText() = default;

bool TcdDXFText::GetUpsideDown() const {
  const uint8_t g = Style ? static_cast<uint8_t>(Style->Generation | Generation) : Generation;
  return (g & 4) != 0;
}

std::string TcdDXFText::GetFontName() const { return Style ? Style->PrimaryFont : Font.Name(); }

void TcdDXFText::SetTextValue(const std::string& S) {
  Text = ReplaceControlCodes(S);
  RawText = S;
  UnicodeText.clear();
  text_in_cp932_ = false;
}

void TcdDXFText::SetStyle(TcdDXFStyle* Value) {
  if (!Value) return;
  Style = Value;
  std::string face = Value->FontName;
  if (const size_t dot = face.find('.'); dot != std::string::npos) face.erase(dot);
  Font.SetName(face);
  IsTrueType = UpperCased(Value->PrimaryFont).find(".TTF") != std::string::npos;
  if (MTextChild) {
    if (Oblique == 0) Oblique = Value->Oblique;
    if (WidthFactor == 1) WidthFactor = Value->WidthFactor;
  }
}

void TcdDXFText::AssignEntity(TcdDXFEntity* Source) {
  TcdDXFCustomVertex::AssignEntity(Source);
  auto* src = As<TcdDXFText>(Source);
  if (!src || src == this) return;
  Extrusion = src->Extrusion;
  Font.SetName(src->Font.Name());
  Font.SetStyle(src->Font.Style());
  Font.SetColor(src->Font.Color());
  HAlign = src->HAlign;
  Height = src->Height;
  MTextChild = src->MTextChild;
  RunsFullWidth = src->RunsFullWidth;
  Matrix = src->Matrix;
  Oblique = src->Oblique;
  Point2 = src->Point2;
  Rotation = src->Rotation;
  WidthFactor = src->WidthFactor;
  SetStyle(src->Style);
  SHXFontName = src->SHXFontName;
  Text = src->Text;
  text_in_cp932_ = src->text_in_cp932_;
  RawText = src->RawText;
  MultiLineValue = src->MultiLineValue;
  EmbeddedMText = src->EmbeddedMText;
  Generation = src->Generation;
  LineWeight = src->LineWeight;
  VAlign = src->VAlign;
  MText.reset();
  SHXText.clear();
  SHXUnicodeText.clear();
}

std::string TcdDXFText::EntName() const { return TcdDXFEntity::EntName() + " " + Text; }

void TcdDXFText::DoNewText(const std::string& S) {
  if (!Converter || S == Text) return;
  Text = S;
  RawText.clear();
  UnicodeText.clear();
  text_in_cp932_ = false;
  Loaded(Converter);
}

void TcdDXFText::ApplyRotation() {
  if (IsSHXBox || !GetBackward() || !GetUpsideDown()) return;
  Rotation = Rotation > 180 ? Rotation - 180 : Rotation + 180;
}

void TcdDXFText::Invoke(TcdDXFConverter* Converter, TcdCADEntityProc Proc, void* Data) {
  if (!IsInvoke(Converter)) return;
  if (MText)
    MText->Invoke(Converter, Proc, Data);
  else if (Proc)
    Proc(Data, this);
}

void TcdDXFText::PlaceNote(double GlyphSign) {
  const jv::DxfExportKind kind = Converter->ExportKind;
  const double first[2] = {Point.X, Point.Y}, second[2] = {Point2.X, Point2.Y};
  double r = Radian(Rotation);
  const jv::DxfTextRun run = jv::JustifiedDxfText(HAlign, VAlign, first, HasSecond() ? second : nullptr, r, Height,
                                                  WidthFactor, NoteLengthOf(*this, kind), GetBackward());
  Height = run.height;
  NoteBefore = run.before;
  NoteSpan = run.span;
  NoteRoom = run.room;
  if (run.rotation != r) {
    Rotation = static_cast<float>(Degree(run.rotation));
    r = run.rotation;
  }
  // The glyph run starts where the note does or, mirrored, where it ends.
  const double along = (GlyphSign < 0 ? 1 - run.before : -run.before) * NoteLengthOf(*this, kind);
  TFPoint anchor{run.x, run.y, Point.Z};
  TFPoint start{run.x + along * std::cos(r), run.y + along * std::sin(r), Point.Z};
  if (IsExtruded(Extrusion)) {
    DoExtrusion(anchor, Extrusion);
    DoExtrusion(start, Extrusion);
  }
  NoteAnchor = anchor;
  StartPoint = start;
}

void TcdDXFText::Expand(double W, double B, double H, const TFPoint& Signs) {
  if (Converter && Converter->ImportMode == TcdImportMode::imImport && !MTextChild) {
    PlaceNote(Signs.X);
    return;
  }
  TFPoint offset{0, 0, 0};
  TFPoint base = HAlign != 0 || VAlign != 0 ? Point2 : Point;
  if (HAlign == 1 || HAlign == 4) offset.X = W * Signs.Z * WidthFactor / 2;
  if (HAlign == 2) offset.X = W * Signs.Z * WidthFactor;
  if ((HAlign == 3 || HAlign == 5) && W > 0) {
    base = Point;
    const TFPoint v{Point2.X - Point.X, Point2.Y - Point.Y, 0};
    const double f = std::hypot(v.X, v.Y) / W;
    if (HAlign == 3) {
      Height *= f;
      B *= f;
    }
    WidthFactor = ToSingle(WidthFactor * f);
    if (HAlign == 5 && VAlign == 0) {
      if (v.X != 0 && v.Y != 0)
        Rotation = static_cast<float>(Degree(std::atan2(v.Y, v.X)));
      else if (v.X == 0 && v.Y != 0)
        Rotation = v.Y > 0 ? 90.0f : 270.0f;
      WidthFactor = ToSingle(f);
    }
    ApplyRotation();
  }
  switch (VAlign) {
    case 1: offset.Y = B / 3; break;
    case 2: offset.Y = -B / 2; break;
    case 3:
    case 4: offset.Y = -B; break;
    default: break;
  }
  if (HAlign == 4) offset.Y = -H / 2;
  offset = RotateFPoint(offset, Rotation);
  TFPoint p{base.X + offset.X, base.Y + offset.Y, base.Z + offset.Z};
  if (IsExtruded(Extrusion)) DoExtrusion(p, Extrusion);
  StartPoint = NoteAnchor = p;
  NoteBefore = NoteSpan = NoteRoom = 0;
}

void TcdDXFText::HandOverToMText(TcdDXFConverter* Converter, const std::string& Value) {
  ApplyRotation();
  MText = std::make_unique<TcdDXFMText>();
  TcdDXFMText& m = *MText;
  if (Converter->OnCreate) Converter->OnCreate.Code(Converter->OnCreate.Data, &m);
  m.Style = Style;
  m.Scale = {WidthFactor, 1, 1};
  m.Point = Point;
  m.Attachment = 10;
  if (IsExtruded(Extrusion)) DoExtrusion(m.Point, Extrusion);
  m.Extrusion = Extrusion;
  m.Angle = Rotation;
  m.Height = Height;
  if (&Value == &MultiLineValue) {
    // A multi-line attribute stands as the MTEXT it embeds: at its point,
    // in its box's width, attached, turned and of the height it says.
    const jv::DxfEmbeddedMText& e = EmbeddedMText;
    m.Scale = {1, 1, 1};
    m.Attachment = static_cast<uint8_t>(e.Attachment());
    m.ReferenceWidth = static_cast<float>(e.width);
    if (e.pointGiven) m.Point = {e.point[0], e.point[1], e.point[2]};
    if (e.height > 0) m.Height = e.height;
    if (e.directionGiven) m.XDirection = {e.direction[0], e.direction[1], e.direction[2]};
    if (e.rotationGiven) m.Angle = static_cast<float>(e.rotation);
  }
  m.SetColor(GetColor());
  m.Text = Value;
  m.Layer = Layer;
  m.PaperSpace = PaperSpace;
  m.LineWeight = LineWeight;
  m.Loaded(Converter);
  Box = m.GetBox();
}

void TcdDXFText::Loaded(TcdDXFConverter* Converter) {
  IsSHXBox = false;
  if (!Converter) return;
  for (std::string* s : {&RawText, &Text, &MultiLineValue})
    if (s->size() > kMaxLaidOutTextBytes) {
      *s = ShortenedCp932(*s, kMaxLaidOutTextBytes);
      Converter->TextsCut = true;
    }
  if (!Style) SetStyle(Converter->StyleByName("STANDARD"));
  const bool import = Converter->ImportMode == TcdImportMode::imImport;
  // An import shows the codes as the drawing's own characters.
  if (import && !RawText.empty()) {
    Text = ReplaceControlCodes(RawText, true);
    text_in_cp932_ = false;
  }
  Converter->ScanOEM(Text);
  if (import && Text.find('%') != std::string::npos) {
    OldFontSignCodes(Text);
    ReplaceAll(Text, "%%176", "\xB0");
    ReplaceAll(Text, "%%179", "?");
    ReplaceAll(Text, "%%220", "U");
  }
  if (import) {
    // A drawing's text has no under- or overline: the on/off marks go and
    // the text stays one piece at one height.
    if (!MTextChild) std::erase_if(Text, [](char c) { return c >= cUnderlineOn && c <= cOverlineOff; });
  }
  MText.reset();
  const bool formatted = Text.find("\\U+2205") != std::string::npos ||
                         (!MTextChild && Text.find_first_of("\x01\x02\x03\x04") != std::string::npos);
  if (formatted || !MultiLineValue.empty()) {
    this->Converter = Converter;
    if (MultiLineValue.empty())
      HandOverToMText(Converter, Text);
    else
      HandOverToMText(Converter, MultiLineValue);
    return;
  }
  if (std::u16string codes = CodesToUnicode(Text, TextCodePage(Converter)); !codes.empty())
    UnicodeText = std::move(codes);
  if (!HasSecond()) HAlign = VAlign = 0;
  this->Converter = Converter;
  if (!Layer) Layer = Converter->LayerByName("0");
  Box = BadRect();
  if (Text.empty() && UnicodeText.empty()) return;
  if (!MTextChild && AllBlank(Text) && AllBlank(UnicodeText)) return;
  MeasureTrueType(Converter);
}

int TcdDXFText::TextCodePage(TcdDXFConverter* Converter) const {
  return text_in_cp932_ ? 932 : CodePageOf(Converter);
}

void TcdDXFText::MeasureTrueType(TcdDXFConverter* Converter) {
  // An import's ASCII text is its own Unicode and its own Shift-JIS, in
  // the file's code page as in the drawing's: nothing to convert.
  const bool import = Converter->ImportMode == TcdImportMode::imImport;
  const bool ascii = import && UnicodeText.empty() && !Text.empty() &&
                     ReadsAsItself(TextCodePage(Converter), Text) && ReadsAsItself(932, Text);
  if (ascii) {
    text_in_cp932_ = true;
  } else if (UnicodeText.empty() && !IsSymbolDiameter(*this)) {
    UnicodeText = TextToUnicode(TextCodePage(Converter), Text);
  }
  if (import && !UnicodeText.empty()) {
    // The drawing's texts are Shift-JIS, whatever the file's code page.
    size_t replaced = 0;
    Text = UnicodeToText(932, UnicodeText, &replaced);
    if (replaced > 0) Converter->ReplacedCharacters.fetch_add(replaced, std::memory_order_relaxed);
    UnicodeText.clear();
    text_in_cp932_ = true;
  }
  // The face to measure with.
  std::string file = MTextChild ? Font.Name() : GetFontName();
  const std::string upperFile = UpperCased(file);
  const bool ttf = upperFile.find(".TTF") != std::string::npos;
  if (file.empty()) {
    Font.SetName("Arial");
  } else if (!ttf) {
    if (upperFile.find(".FON") != std::string::npos || !MTextChild) Font.SetName("Arial");
  } else {
    const std::string face = Converter->TableFonts().GetFontName(file);
    if (!face.empty()) {
      TmvFontStyles st = Font.Style();
      if (face.find(" Italic") != std::string::npos) st.set(fmItalic);
      if (face.find(" Bold") != std::string::npos) st.set(fmBold);
      Font.SetStyle(st);
      Font.SetName(Style && !Style->FontName.empty() ? Style->FontName
                                                      : TcdTableFonts::ClearStyleInFontName(face));
    }
  }
  // Caret and space is a caret; in Shift-JIS the caret may be the second
  // byte of a character, whose following space stays.
  if (Text.find("^ ") != std::string::npos) {
    const bool doubleByte = TextCodePage(Converter) == 932;
    std::string out;
    out.reserve(Text.size());
    for (size_t i = 0; i < Text.size(); ++i) {
      const auto b = static_cast<unsigned char>(Text[i]);
      out += Text[i];
      if (doubleByte && ((b > 0x80 && b < 0xA0) || b >= 0xE0) && i + 1 < Text.size())
        out += Text[++i];
      else if (Text[i] == '^' && i + 1 < Text.size() && Text[i + 1] == ' ')
        ++i;
    }
    Text = std::move(out);
  }

  TcdContainerOfTextGlyphs& glyphs = ContainerOfTextGlyphs();
  const int at = glyphs.IndexOf(Font.Name(), GlyphStyleOf(Font));
  TcdTextGlyph* set = at >= 0 ? glyphs.GetTextGlyph(at) : glyphs.AddTextGlyphsByFont(Font);
  if (!set) return;
  // Shift-JIS bytes are measured as the characters they are, not byte by
  // byte: a symbol or a Japanese character keeps its width.
  const std::u16string wide = ascii                                   ? std::u16string(Text.begin(), Text.end())
                              : text_in_cp932_ && UnicodeText.empty() ? TextToUnicode(932, Text)
                                                                      : UnicodeText;
  set->LoadedW(Text, wide, Font);
  if (set->Koef <= 0) return;
  const double k = Height * set->Koef / kGlyphHeight;

  // The glyph matrix: mirrored for a Y-up device, slanted by the oblique
  // angle, then scaled to the text height.
  const double ys = GetUpsideDown() ? -1 : 1;
  const int kind = 2 * (Style && Style->GetBackward() ? 1 : 0) + (GetBackward() ? 1 : 0);
  const double xs = kind == 0 ? 1 : -1;
  const double zs = kind == 2 ? 1 : -1;
  IsSHXBox = true;
  Matrix = Converter->DeviceYDown ? IdentityMat() : StdMat({1, -1, 1}, {0, 0, 0});
  if (Oblique != 0 && WidthFactor != 0) {
    const double t = std::tan(Radian(Oblique)) / WidthFactor;
    if (std::isfinite(t)) Matrix.M[1][0] = t;
  }
  Matrix = MatXMat(Matrix, StdMat({k * WidthFactor, k, 1}, {0, 0, 0}));
  // The run is boxed once and taken through both matrices.
  TcdGlyphBox run;
  const bool measured = set->RunBoxW(Text, wide, run);
  if (measured && import && k * WidthFactor != 0) {
    // An import draws the text as a note: the run is as long as the note
    // from its start, so that it is aligned, wrapped and boxed as drawn.
    run.Left = 0;
    run.Right = static_cast<float>(NoteLengthOf(*this, Converter->ExportKind) / (k * WidthFactor));
  }
  Box = measured ? TcdTextGlyph::RunBoxThrough(run, Matrix) : BadRect();
  if (IsBadRect(Box)) return;
  double w = Box.Right - Box.Left;
  if (std::fabs(WidthFactor) > 1e-6) w /= WidthFactor;
  Expand(xs * w, Height * ys, Height, {xs, ys, zs});
  TFMatrix4x3 turn;
  MatFromExtr(Extrusion, turn, Rotation);
  Matrix = MatXMat(Matrix, turn);
  Matrix = MatXMat(Matrix, StdMat({xs, ys, 1}, StartPoint));
  Box = TcdTextGlyph::RunBoxThrough(run, Matrix);
}

std::string NoteValueOf(const TcdDXFText& T) {
  std::string s = T.Text;
  if (s == "\xC6") {
    if (jv::AsciiEqualNoCase(T.Font.Name(), "symbol")) return "\x83\xD3";
  }
  if (s.find('%') == std::string::npos) return s;  // every code below holds one
  OldFontSignCodes(s);
  ReplaceAll(s, "%%c", "\x83\xD3");
  ReplaceAll(s, "%%d", "\xDF");
  ReplaceAll(s, "%%p", "\x81\x7D");
  ReplaceAll(s, "%%%", "%");
  return s;
}

jv::DxfTextRule NoteRuleOf(const TcdDXFText& T, jv::DxfExportKind Kind, std::string_view Value) {
  if (T.MTextChild) return jv::DxfTextRuleByFullWidth(Kind, T.WidthFactor, T.RunsFullWidth);
  return jv::DxfTextRuleOf(Kind, T.WidthFactor, Value);
}

double NoteLengthOf(const TcdDXFText& T, jv::DxfExportKind Kind) {
  const std::string value = NoteValueOf(T);
  return jv::NoteLengthOfDxfText(NoteRuleOf(T, Kind, value), T.Height, T.WidthFactor, value);
}

// --- attribute definitions ---

std::string TcdDXFAttdef::EntName() const {
  std::string name = TcdDXFText::EntName();
  const size_t blank = name.find(' ');
  if (blank == std::string::npos) return name;
  return name.substr(0, blank + 1) + Tag + " = " + name.substr(blank + 1);
}

void TcdDXFAttdef::Loaded(TcdDXFConverter* Converter) {
  TcdDXFText::Loaded(Converter);
  if (Flags & kInvisible) SetVisibility(false);
}

void TcdDXFAttdef::ReloadOther(TcdDXFConverter* Converter) {
  Other.reset();
  if (!Converter) return;
  Other = std::make_unique<TcdDXFText>();
  TcdDXFText& t = *Other;
  if (Converter->OnCreate) Converter->OnCreate.Code(Converter->OnCreate.Data, &t);
  t.Font.SetName(Font.Name());
  t.Font.SetStyle(Font.Style());
  t.Font.SetColor(Font.Color());
  t.Layer = Layer;
  t.SetVisibility(GetVisibility());
  t.SetStyle(Style);
  t.HAlign = HAlign;
  t.Height = Height;
  t.Oblique = Oblique;
  t.Point = Point;
  t.Point2 = Point2;
  t.Rotation = Rotation;
  t.VAlign = VAlign;
  t.WidthFactor = WidthFactor;
  t.Extrusion = Extrusion;
  // Tags stay as the file spells them; shown, the tag is a text of the
  // file, which from UTF-8 the reader has made Shift-JIS before this.
  if (Converter->TextsFromUtf8) {
    size_t replaced = 0;
    t.Text = Utf8TextToCp932(Tag, &replaced);
    if (replaced > 0) Converter->ReplacedCharacters.fetch_add(replaced, std::memory_order_relaxed);
  } else {
    t.Text = Tag;
  }
  t.Loaded(Converter);
}

void TcdDXFAttdef::Invoke(TcdDXFConverter* Converter, TcdCADEntityProc Proc, void* Data) {
  if (!IsExactly<TcdDXFAttdef>(this)) {
    TcdDXFText::Invoke(Converter, Proc, Data);
    return;
  }
  const bool in_insert = Converter && Converter->Params && Converter->Params->Insert;
  if (in_insert && Flags == 0) return;
  if (SkipOnce) {
    SkipOnce = false;
    return;
  }
  // A definition marked invisible shows nothing where it is placed.
  if (in_insert && (Flags & kInvisible)) return;
  if (!in_insert) {
    if (!Other) ReloadOther(Converter ? Converter : this->Converter);
    if (Other) Other->Invoke(Converter, Proc, Data);
    return;
  }
  TcdDXFText::Invoke(Converter, Proc, Data);
}

}  // namespace jv::dwg
