// Multi-line texts: runs of equal formatting become child texts of a
// private block, which are wrapped, stacked into lines, aligned and placed
// by the attachment point.
#include <algorithm>
#include <cfenv>
#include <cmath>
#include <optional>
#include <utility>

#include "core/files/dxf_text_justification.h"
#include "import/dwg/model/converter.h"
#include "import/dwg/model/drawn_entities.h"
#include "import/dwg/model/groups.h"
#include "import/dwg/model/text_codepages.h"
#include "platform/text/ascii_case.h"

namespace jv::dwg {

namespace {

bool HasText(const TcdDXFText& T) { return !T.Text.empty() || !T.UnicodeText.empty(); }

uint8_t StateOf(const TcdDXFText& T) { return T.FormatState ? T.FormatState->StackState : 0; }

bool HasUpperCase(const std::string& S) {
  return std::any_of(S.begin(), S.end(), [](char c) { return jv::AsciiLower(c) != c; });
}

TFPoint CrossProduct(const TFPoint& A, const TFPoint& B) {
  return {A.Y * B.Z - A.Z * B.Y, A.Z * B.X - A.X * B.Z, A.X * B.Y - A.Y * B.X};
}

std::string TrimLeft(const std::string& S) {
  const size_t at = S.find_first_not_of(' ');
  return at == std::string::npos ? std::string() : S.substr(at);
}

}  // namespace

class TcdDXFMText::Layout {
 public:
  Layout(TcdDXFMText& M, TcdDXFConverter* C, bool FullWidth)
      : m_(M), conv_(C), block_(*M.own_block_), code_page_(C ? C->GetCodePage() : 0), full_width_(FullWidth) {}

  void Build(const std::string& Value);
  void Lines();
  bool ParagraphsTaken() const { return paragraphs_taken_; }

 private:
  double D(double H) const {
    if (m_.Attachment == 7) return m_.SpacingMode == 2 ? 0 : -0.27 * H;
    return 0.27 * H;
  }
  double P(double H) const {
    if (m_.Attachment == 7) return m_.SpacingMode == 2 ? 0 : 0.27 * H;
    return 1.6 * H;
  }
  // The length of the note the child's run is drawn as, by the rule the
  // whole text's notes take (their size).
  double Drawn(const TcdDXFText& T) const {
    return NoteLengthOf(T, conv_ ? conv_->ExportKind : jv::DxfExportKind::Foreign);
  }
  static double Right(const TcdDXFText& T) { return IsBadRect(T.Box) ? T.Point2.X : T.Box.Right; }

  std::unique_ptr<TcdDXFText> NewChild(const TcdParagraphState& Previous);
  std::unique_ptr<TcdDXFText> SameFormat(const TcdDXFText& From);
  TcdDXFText* Add(std::unique_ptr<TcdDXFText> Child);
  TcdDXFText* Last() const { return static_cast<TcdDXFText*>(block_.Entities.back().get()); }
  void LineFeeds(TcdDXFText& C, int Feeds);
  void Wrap(TcdDXFText* C);
  void Stack(TcdDXFText* C);
  void StartLine(TcdDXFText& C) {
    C.Point.X = C.Point2.X = 0;
    C.Loaded(conv_);
  }
  void SetText(TcdDXFText& C, const std::string& S) {
    C.Text = S;
    C.UnicodeText.clear();
    C.Loaded(conv_);
  }

  TcdDXFMText& m_;
  TcdDXFConverter* conv_;
  TcdDXFBlock& block_;
  const int code_page_;  // of the value's bytes
  const bool full_width_;  // a run holds a full-width character
  double x_ = 0;          // the X cursor
  double feed_sum_ = 0;   // line-feed offsets waiting for a child with text
  double feed_step_ = 0;  // the previous feed step
  bool new_line_ = false;
  double line_width_ = 0;  // of the line being wrapped
  int column_ = 0;          // of the run being read
  bool paragraphs_taken_ = false;  // a code took paragraphs in
};

std::unique_ptr<TcdDXFText> TcdDXFMText::Layout::NewChild(const TcdParagraphState& Previous) {
  auto c = std::make_unique<TcdDXFText>();
  c->MTextChild = true;
  c->RunsFullWidth = full_width_;
  c->Converter = conv_;
  c->SetStyle(m_.Style);
  if (m_.Style) c->WidthFactor = m_.Style->WidthFactor;
  c->Layer = m_.Layer;
  c->Height = m_.Height;
  c->VAlign = 3;
  c->HAlign = 0;
  c->Point = {x_, 0, 0};
  c->Point2 = c->Point;
  c->SetColor(m_.GetColor());
  c->FormatState = std::make_unique<TcdParagraphState>(Previous);
  c->FormatState->TabX = c->FormatState->LineOffset = 0;
  c->FormatState->StackState = 0;
  c->FormatState->ColumnBreaks = 0;
  c->FormatState->Column = column_;
  c->FormatState->ParagraphsTaken = false;
  c->LineWeight = m_.LineWeight;
  c->Font.SetStyle({});
  return c;
}

std::unique_ptr<TcdDXFText> TcdDXFMText::Layout::SameFormat(const TcdDXFText& From) {
  auto c = std::make_unique<TcdDXFText>();
  c->AssignEntity(const_cast<TcdDXFText*>(&From));
  c->IsTrueType = From.IsTrueType;
  c->PaperSpace = From.PaperSpace;
  c->FormatState = std::make_unique<TcdParagraphState>(*From.FormatState);
  c->FormatState->TabX = c->FormatState->LineOffset = 0;
  c->FormatState->StackState = 0;
  return c;
}

TcdDXFText* TcdDXFMText::Layout::Add(std::unique_ptr<TcdDXFText> Child) {
  TcdDXFText* raw = Child.get();
  if (conv_ && conv_->OnCreate) conv_->OnCreate.Code(conv_->OnCreate.Data, raw);
  std::unique_ptr<TcdDXFEntity> e = std::move(Child);
  block_.AddEntity(e);
  raw->Loaded(conv_);
  return raw;
}

void TcdDXFMText::Layout::Build(const std::string& Value) {
  size_t pos = 0;
  const size_t lastSemicolon = Value.rfind(';');
  std::vector<int> groups;
  TcdParagraphState previous;
  while (pos < Value.size()) {
    std::unique_ptr<TcdDXFText> c = NewChild(previous);
    const size_t before = pos;
    const int feeds = c->Parse(Value, pos, &block_, groups, code_page_, lastSemicolon);
    if (pos == before) ++pos;  // every run takes at least one character
    if (!c->IsTrueType && c->Font.Style().test(fmItalic)) c->Oblique = 15;
    paragraphs_taken_ |= c->FormatState->ParagraphsTaken;
    LineFeeds(*c, feeds);
    // A run after a column break starts the next column; a break with no
    // text after it waits for a run that has some.
    column_ += c->FormatState->ColumnBreaks;
    c->FormatState->ColumnBreaks = 0;
    c->FormatState->Column = column_;
    previous = *c->FormatState;
    if (!HasText(*c)) continue;
    c->PaperSpace = m_.PaperSpace;
    TcdDXFText* child = Add(std::move(c));
    if (child->FormatState->StackState) {
      Stack(child);
      continue;
    }
    if (m_.ReferenceWidth > 0) Wrap(child);
    TcdDXFText* last = Last();
    last->Loaded(conv_);
    x_ = Right(*last);
  }
}

void TcdDXFMText::Layout::LineFeeds(TcdDXFText& C, int Feeds) {
  TcdParagraphState& fs = *C.FormatState;
  if (Feeds > 0) {
    x_ = 0;
    new_line_ = true;
    C.Loaded(conv_);
    if (m_.Attachment == 7 && m_.SpacingMode != 2 && HasText(C) && !C.IsSHXBox)
      fs.LineOffset = fs.LineOffset * (Feeds - 1) / Feeds + D(C.Height);
    feed_sum_ += fs.LineOffset - Feeds * D(C.Height);
  }
  if (!new_line_) return;
  if (Feeds > 0) {
    const double step = fs.LineOffset / Feeds;
    if (feed_step_ == 0) {
      feed_step_ = step;
      fs.LineOffset = 0;
    } else if (std::fabs(feed_step_ - step) <= 0.01) {
      fs.LineOffset = 0;
    } else {
      feed_step_ = 0;
      fs.LineOffset = D(C.Height) + (HasUpperCase(C.Text) ? C.Height : 0);
    }
  } else {
    fs.LineOffset = 0;
  }
  fs.LineOffset += feed_sum_;
  C.Point.X = C.Point2.X = 0;
  if (HasText(C)) {
    feed_sum_ = 0;
    new_line_ = false;
  }
}

// Breaks at blanks so that no line's notes, as drawn, pass the reference
// width; a word longer than the width keeps a line of its own.
void TcdDXFMText::Layout::Wrap(TcdDXFText* C) {
  const double limit = m_.ReferenceWidth;
  while (C) {
    if (C->Point.X == 0) line_width_ = 0;
    const double width = Drawn(*C);
    if (line_width_ + width <= limit) {
      line_width_ += width;
      return;
    }
    const std::string text = C->Text;
    // Word ends: the text up to ends[i] holds words 0..i.
    std::vector<size_t> ends;
    for (size_t at = text.find_first_not_of(' '); at != std::string::npos;) {
      const size_t end = text.find(' ', at);
      ends.push_back(end == std::string::npos ? text.size() : end);
      if (end == std::string::npos) break;
      at = text.find_first_not_of(' ', end);
    }
    if (ends.empty()) {
      line_width_ += width;
      return;
    }
    const auto fits = [&](size_t words) {
      SetText(*C, text.substr(0, ends[words - 1]));
      return line_width_ + Drawn(*C) <= limit;
    };
    if (line_width_ > 0 && !fits(1)) {
      StartLine(*C);
      C->Point2.Y = 0;
      line_width_ = 0;
    }
    // The most words that fit, found by doubling and halving so that a long
    // run is measured a logarithmic number of times.
    size_t good = 1, bad = ends.size() + 1;
    for (size_t n = 2; n < bad; n *= 2) {
      if (fits(n)) {
        good = n;
      } else {
        bad = n;
        break;
      }
    }
    if (bad > ends.size() && good < ends.size() && fits(ends.size())) good = ends.size();
    while (bad - good > 1 && good < ends.size()) {
      const size_t mid = (good + bad) / 2;
      if (mid > ends.size()) break;
      if (fits(mid))
        good = mid;
      else
        bad = mid;
    }
    const std::string rest = TrimLeft(text.substr(ends[good - 1]));
    SetText(*C, text.substr(0, ends[good - 1]));
    if (rest.empty()) {
      line_width_ += Drawn(*C);
      return;
    }
    std::unique_ptr<TcdDXFText> next = SameFormat(*C);
    next->Text = rest;
    next->UnicodeText.clear();
    next->Point.X = next->Point2.X = 0;
    C = Add(std::move(next));
    line_width_ = 0;
  }
}

void TcdDXFMText::Layout::Stack(TcdDXFText* C) {
  TcdParagraphState& fs = *C->FormatState;
  const std::string v = C->Text;
  // A diagonal fraction stays on its line, written with a slash.
  if (const size_t hash = v.find('#'); hash != std::string::npos && v.find_first_of("/^") == std::string::npos) {
    fs.StackState = 0;
    SetText(*C, v.substr(0, hash) + "/" + v.substr(hash + 1));
    C->Loaded(conv_);
    x_ = Right(*C);
    return;
  }
  size_t sep = v.find('/');
  const bool bar = sep != std::string::npos;
  if (!bar) sep = v.find('^');
  if (sep == std::string::npos) {
    fs.StackState = 3;
  } else if (v.find_first_not_of(' ') == sep) {
    fs.StackState = 5;
    SetText(*C, TrimLeft(v.substr(sep + 1)));
  } else {
    const std::string upper = v.substr(0, sep);
    const std::string rest = v.substr(sep + 1);
    fs.StackState = 4;
    SetText(*C, upper);
    if (const size_t first = rest.find_first_not_of(' '); first != std::string::npos) {
      fs.StackState = 1;
      std::unique_ptr<TcdDXFText> lower = SameFormat(*C);
      lower->Text = rest.substr(first);
      lower->FormatState->StackState = 2;
      lower->Point = C->Point;
      lower->Point2 = C->Point2;
      if (bar) {
        TmvFontStyles s = C->Font.Style();
        s.set(fmUnderline);
        C->Font.SetStyle(s);
      }
      TcdDXFText* low = Add(std::move(lower));
      const int d = static_cast<int>(low->Text.size()) - static_cast<int>(upper.size());
      const double k = std::nearbyint(d / 2.0 - 0.5);  // halves go to the even neighbour
      const std::string up =
          k > 0 ? std::string(static_cast<size_t>(k) + 1, ' ') + upper + std::string(static_cast<size_t>(k) + 1, ' ')
                : upper;
      SetText(*C, up);
      low->Loaded(conv_);
      x_ = std::max(Right(*C), Right(*low));
      return;
    }
  }
  C->Loaded(conv_);
  x_ = Right(*C);
}

void TcdDXFMText::Layout::Lines() {
  std::vector<TcdDXFText*> kids;
  for (const auto& e : block_.Entities)
    if (auto* t = As<TcdDXFText>(e.get())) kids.push_back(t);
  m_.line_starts_.clear();
  for (size_t i = 0; i < kids.size(); ++i)
    if (i == 0 || (kids[i]->Point.X == 0 && StateOf(*kids[i]) != 2)) m_.line_starts_.push_back(i);

  double y = 0;
  int column = 0;
  // Columns the lines flowed into, each when the one before was full: a
  // column break after them starts the column after theirs.
  int flowed = 0;
  const auto heightOf = [&](int c) {
    const std::vector<double>& h = m_.ColumnHeights;
    return h.empty() ? 0.0 : h[std::min<size_t>(static_cast<size_t>(c), h.size() - 1)];
  };
  m_.line_lefts_.clear();
  for (size_t l = 0; l < m_.line_starts_.size(); ++l) {
    const size_t from = m_.line_starts_[l];
    const size_t to = l + 1 < m_.line_starts_.size() ? m_.line_starts_[l + 1] : kids.size();
    const double foot = heightOf(column);
    if (m_.ColumnPitch > 0 && l > 0 && foot > 0 && -y >= foot) ++flowed;
    // Columns side by side: the first line of the next starts at the top.
    const bool newColumn = m_.ColumnPitch > 0 && kids[from]->FormatState->Column + flowed != column;
    if (newColumn) {
      column = kids[from]->FormatState->Column + flowed;
      y = 0;
    }
    const double left = m_.ColumnPitch > 0 ? column * m_.ColumnPitch : 0;
    m_.line_lefts_.push_back(left);
    double line_h = -1;
    bool stacked = false, centred = false;
    for (size_t i = from; i < to; ++i) {
      const uint8_t st = StateOf(*kids[i]);
      line_h = std::max(line_h, kids[i]->Height * (st == 1 || st == 4 ? 2 : 1));
      stacked |= st != 0;
      centred |= kids[i]->VAlign > 3;
    }
    TcdDXFText& first = *kids[from];
    const double offset = newColumn ? 0 : first.FormatState->LineOffset;
    const bool paragraph = offset != 0;
    const double extra = paragraph ? P(first.Height) + offset : 0;
    double previous_right = 0;
    const TcdDXFText* upper = nullptr;
    const TcdDXFText* last_half = nullptr;
    for (size_t i = from; i < to; ++i) {
      TcdDXFText& c = *kids[i];
      const TcdParagraphState& fs = *c.FormatState;
      const uint8_t st = fs.StackState;
      double x;
      if (st == 2 && upper)
        x = upper->Point2.X - left;
      else if (fs.TabX > 0)
        x = fs.TabX;
      else if (i > from)
        x = previous_right;
      else
        x = fs.TabStop > 0 ? fs.TabStop : 0;
      if (i == from || fs.TabX > 0) {
        if (fs.TabStop >= 0 && fs.FirstIndent >= 0) x = fs.TabX > 0 && fs.LeftIndent < 0 ? 0 : x + fs.LeftIndent;
        if (fs.FirstIndent > 0 && paragraph && i == from) x += fs.FirstIndent;
        if (fs.FirstIndent < 0 && !(paragraph && i == from) && -fs.FirstIndent > fs.TabX) x += -fs.FirstIndent;
      }
      double cy = y + (c.Height - line_h) + extra + (c.IsSHXBox ? 0 : D(c.Height));
      switch (st) {
        case 1: cy += P(c.Height); break;
        case 3: cy += D(c.Height); break;
        case 4: cy += P(c.Height) / 2; break;
        case 5: cy -= P(c.Height) / 2; break;
        default: break;
      }
      if (stacked && centred && st == 0) {
        // "A" 1 centres the plain runs on the stacked height, "A" 2 tops them.
        cy = y + extra - (c.VAlign == 4 ? (line_h - c.Height) / 2 : 0);
        c.VAlign = 3;
      }
      c.Point2.X = x + left;
      c.Point2.Y = cy;
      c.Point.X = c.Point.Y = 0;
      c.Loaded(conv_);
      previous_right = Right(c) - left;
      if (st == 1) upper = &c;
      if (st == 4 || st == 5) last_half = &c;
    }
    const TcdDXFText& last = *kids[to - 1];
    if (!IsBadRect(last.Box)) y = last.Box.Bottom;
    if (last_half) y += P(last_half->Height) / 2;
    if (last.IsSHXBox) y -= D(last.Height);
    if (conv_ && !conv_->DeviceYDown && !IsBadRect(last.Box)) y += last.Box.Top - last.Box.Bottom;
  }
}

TcdDXFMText::TcdDXFMText() : own_block_(std::make_unique<TcdDXFBlock>()) { Block = own_block_.get(); }

TcdDXFMText::~TcdDXFMText() = default;

bool TcdDXFMText::RunsHoldFullWidth() const {
  return std::any_of(own_block_->Entities.begin(), own_block_->Entities.end(), [](const auto& e) {
    const auto* run = As<TcdDXFText>(e.get());
    return run && jv::HoldsFullWidth(NoteValueOf(*run));
  });
}

std::string TcdDXFMText::EntName() const { return TcdDXFInsert::EntName() + " " + Text; }

void TcdDXFMText::AssignEntity(TcdDXFEntity* Source) {
  TcdDXFInsert::AssignEntity(Source);
  Block = own_block_.get();
  BlockName.clear();
  own_block_->Entities.clear();
  own_block_->Box = BadRect();
  line_starts_.clear();
  Style = nullptr;
  auto* src = As<TcdDXFMText>(Source);
  if (!src || src == this) return;
  Attachment = src->Attachment;
  Height = src->Height;
  XDirection = src->XDirection;
  LineSpacingFactor = src->LineSpacingFactor;
  ReferenceWidth = src->ReferenceWidth;
  ColumnPitch = src->ColumnPitch;
  ColumnHeights = src->ColumnHeights;
  SpacingMode = src->SpacingMode;
  Text = src->Text;
  LineWeight = src->LineWeight;
}

void TcdDXFMText::AdjustChildren() {
  const auto& kids = own_block_->Entities;
  // The part of the room a line leaves that goes before it: by its
  // paragraph's justification, else by the attachment's column.
  const auto share = [&](size_t from) {
    const auto* first = As<TcdDXFText>(kids[from].get());
    const char justified = first && first->FormatState ? first->FormatState->Justified : 0;
    const bool half = Attachment == 2 || Attachment == 5 || Attachment == 8;
    const bool full = Attachment == 3 || Attachment == 6 || Attachment == 9;
    return jv::DxfParagraphShare(justified, half ? 0.5 : full ? 1.0 : 0.0);
  };
  bool any = false;
  for (size_t l = 0; l < line_starts_.size(); ++l) any |= share(line_starts_[l]) > 0;
  if (!any) return;
  // Where each line ends, from its column's left.
  const auto lineEnd = [&](size_t l) -> std::optional<double> {
    const size_t to = l + 1 < line_starts_.size() ? line_starts_[l + 1] : kids.size();
    auto* last = As<TcdDXFText>(kids[to - 1].get());
    if (!last || IsBadRect(last->Box)) return std::nullopt;
    return last->Box.Right - (l < line_lefts_.size() ? line_lefts_[l] : 0);
  };
  // The lines are aligned inside the reference width, or the widest line
  // where one passes it or the text has none: the text is placed by that
  // width, so that every line of it stands at its attachment point.
  double width = ReferenceWidth;
  for (size_t l = 0; l < line_starts_.size(); ++l) width = std::max(width, lineEnd(l).value_or(width));
  if (!(width > 0)) return;
  const jv::DxfExportKind kind = Converter ? Converter->ExportKind : jv::DxfExportKind::Foreign;
  for (size_t l = 0; l < line_starts_.size(); ++l) {
    const size_t from = line_starts_[l];
    const size_t to = l + 1 < line_starts_.size() ? line_starts_[l + 1] : kids.size();
    const std::optional<double> end = lineEnd(l);
    if (!end) continue;
    const double part = share(from);
    const double s = (width - *end) * part;
    for (size_t i = from; i < to; ++i) {
      auto* c = As<TcdDXFText>(kids[i].get());
      if (!c) continue;
      if (s > 0) {
        c->StartPoint.X += s;
        if (!IsBadRect(c->Box)) OffsetFRect(c->Box, s, 0, 0);
        if (c->IsSHXBox) c->Matrix.M[3][0] += s;
      }
      // An import's note is justified where a block puts it, as the line
      // is in the box: a block stretched along the line keeps a line
      // aligned right ending, and a centred one centred, on its point.
      c->NoteBefore = part;
      c->NoteAnchor = c->StartPoint;
      c->NoteAnchor.X += part * NoteLengthOf(*c, kind);
    }
  }
}

void TcdDXFMText::Loaded(TcdDXFConverter* Converter) {
  this->Converter = Converter;
  Block = own_block_.get();
  if (Text.size() > kMaxLaidOutTextBytes) {
    Text = ShortenedCp932(Text, kMaxLaidOutTextBytes);
    if (Converter) Converter->TextsCut = true;
  }
  const std::string value =
      ReplaceControlCodes(Text, Converter && Converter->ImportMode == TcdImportMode::imImport);
  if (!Style && Converter) Style = Converter->StyleByName("STANDARD");
  TcdDXFBlock& block = *own_block_;
  block.Entities.clear();
  block.AddCount = 0;
  block.IsLoaded = 0;
  block.BasePoint = {0, 0, 0};
  line_starts_.clear();
  line_lefts_.clear();
  if (!value.empty()) {
    // Runs are wrapped and set side by side by the size of their notes,
    // which is the larger where any run holds a full-width character: a
    // text found to hold one is wrapped again at that size, and one that
    // does not wrap has its runs set out at it.
    Layout layout(*this, Converter, false);
    layout.Build(value);
    if (layout.ParagraphsTaken() && Converter && !std::exchange(paragraphs_taken_told_, true))
      Converter->ParagraphsTaken.fetch_add(1, std::memory_order_relaxed);
    const bool fullWidth = RunsHoldFullWidth();
    if (fullWidth && ReferenceWidth > 0) {
      block.Entities.clear();
      block.AddCount = 0;
      Layout full(*this, Converter, true);
      full.Build(value);
      full.Lines();
    } else {
      if (fullWidth)
        for (const auto& e : block.Entities)
          if (auto* run = As<TcdDXFText>(e.get())) run->RunsFullWidth = true;
      layout.Lines();
    }
    AdjustChildren();
  }
  block.TcdDXFGroup::Loaded(Converter);
  const TFRect& bb = block.Box;
  const double w = std::max<double>(IsBadRect(bb) ? 0 : bb.Right - bb.Left, ReferenceWidth);
  const double hb = IsBadRect(bb) ? 0 : bb.Top - bb.Bottom;
  switch (Attachment) {
    case 2: case 5: case 8: block.BasePoint.X = w / 2; break;
    case 3: case 6: case 9: block.BasePoint.X = w; break;
    case 10: block.BasePoint.X = 0; break;
    default: break;
  }
  switch (Attachment) {
    case 4: case 5: case 6: block.BasePoint.Y = -hb / 2; break;
    case 7: case 8: case 9: block.BasePoint.Y = -hb; break;
    case 10: block.BasePoint.Y = -hb / 2 - Height / 2; break;
    default: break;
  }
  if (!Layer && Converter) Layer = Converter->LayerByName("0");
  if (XDirection.X != kUnsetCoord && XDirection.Y != kUnsetCoord && PointsDiffer(XDirection, Extrusion)) {
    const TFPoint n = CrossProduct(XDirection, CrossProduct(Extrusion, XDirection));
    if (IsNonZero(n)) Extrusion = n;
    TFPoint x = XDirection;
    DoPreExtrusion(x, Extrusion);
    Angle = static_cast<float>(Degree(std::atan2(x.Y, x.X)));
  }
  Matrix = StdMat(Scale, {0, 0, 0});
  Matrix = MatXMat(Matrix, StdMat({1, 1, 1}, {-block.BasePoint.X, -block.BasePoint.Y, -block.BasePoint.Z}));
  TFMatrix4x3 turn;
  MatFromExtr(Extrusion, turn, Angle);
  Matrix = MatXMat(Matrix, turn);
  Matrix = MatXMat(Matrix, StdMat({1, 1, 1}, Point));
  Box = bb;
  if (!IsBadRect(Box)) TransRectCorners(Box, Matrix);
}

}  // namespace jv::dwg
