// Duplicate element deletion: elements of the current page that an element
// of the current layer covers are deleted as one undo group.
#include <algorithm>
#include <cmath>
#include <vector>
#include <string>

#include "platform/text/language_texts.h"
#include "commands/edit/analysis_text.h"
#include "commands/edit/edit_command_support.h"
#include "core/geometry/geometry_helpers.h"
#include "core/model/element_store.h"
#include "core/model/undo_history.h"
#include "core/display/draw_context.h"

namespace {

using namespace jv;
using namespace jv::edit;
using jv::tgDrawBase;

constexpr double kSamePlace = 0.00005;
constexpr int kChainedColour = 24;

bool Near(double x1, double y1, double x2, double y2) {
  return jv::PointDistance(x1, y1, x2, y2) <= kSamePlace;
}

bool SameCircle(const tgDrawBase& q, const tgDrawBase& k) {
  return q.LineType != kLineAuxiliary && q.R(2) == k.R(2) && Near(q.R(0), q.R(1), k.R(0), k.R(1));
}

bool Covers(const jv::Drawing& d, const tgDrawBase& q, const tgDrawBase& k) {
  switch (q.Type) {
    case jv::kPoint:
      return Near(q.R(0), q.R(1), k.R(0), k.R(1));
    case jv::kLine: {
      auto onQ = [&q](double x, double y) {
        return jv::PointSegmentDistance(q.R(0), q.R(1), q.R(2), q.R(3), x, y) <= kSamePlace;
      };
      return q.LineType != kLineAuxiliary && onQ(k.R(0), k.R(1)) && onQ(k.R(2), k.R(3));
    }
    case jv::kCircle:
      return SameCircle(q, k);
    case jv::kArc: {
      auto within = [&q](double a) { return q.R(3) <= a && a <= q.R(4); };
      return SameCircle(q, k) && within(k.R(3)) && within(k.R(4));
    }
    default:  // symbol
      return q.R(2) == k.R(2) && q.R(3) == k.R(3) && Near(q.R(0), q.R(1), k.R(0), k.R(1)) &&
             jv::GetElementString(d, q.Text1) == jv::GetElementString(d, k.Text1);
  }
}

// The left and right end of an element's extent along x; whatever a
// keeper covers starts within its extent.
void XExtent(const tgDrawBase& e, double& left, double& right) {
  switch (e.Type) {
    case jv::kLine:
      left = std::min(e.R(0), e.R(2));
      right = std::max(e.R(0), e.R(2));
      return;
    case jv::kCircle:
    case jv::kArc:
      left = e.R(0) - e.R(2);
      right = e.R(0) + e.R(2);
      return;
    default:  // a point or a symbol's insertion point
      left = right = e.R(0);
      return;
  }
}

struct Candidate {
  double left;
  int index;
  bool operator<(const Candidate& o) const { return left < o.left; }
};

// Deletes what the keepers cover; the number deleted. Only candidates that
// start within a keeper's extent are compared, so a drawing of many
// elements is not compared pair by pair.
int DeleteCovered(TDrawForm& f) {
  jv::Drawing& d = f.drawing;
  auto& el = d.Elements;
  const int n = static_cast<int>(el.size());
  std::vector<Candidate> byType[jv::kSymbol + 1];
  for (int i = 0; i < n; ++i) {
    if (el[i].Type > jv::kSymbol || el[i].Page != d.CurrentPage) continue;
    double left, right;
    XExtent(el[i], left, right);
    byType[el[i].Type].push_back({left, i});
  }
  for (auto& list : byType) std::sort(list.begin(), list.end());
  // Wider than the covering distance, so that rounding loses no candidate.
  constexpr double kMargin = 2 * kSamePlace;
  int count = 0;
  std::vector<int> covered;
  for (int q = 0; q < n; ++q) {
    if (el[q].Type > jv::kSymbol || !OnCurrentLayer(d, el[q])) continue;
    double left, right;
    XExtent(el[q], left, right);
    const auto& list = byType[el[q].Type];
    covered.clear();
    for (auto c = std::lower_bound(list.begin(), list.end(), Candidate{left - kMargin, -1});
         c != list.end() && c->left <= right + kMargin; ++c) {
      const int k = c->index;
      if (k != q && !el[k].Deleted && Covers(d, el[q], el[k])) covered.push_back(k);
    }
    std::sort(covered.begin(), covered.end());
    for (int k : covered) {
      jv::RecordUndo(d, 11, k);
      f.DrawElement(k, kChainedColour);
      el[k].Deleted = 1;
      ++count;
    }
  }
  return count;
}

}  // namespace

void TDrawForm::DuplicateDeleteCommand(int event) {
  if (Step() == 0) {
    ShowPrompt(0x9061);
    SetInputState(0, kInputYesNo, 0, 0);
    SetStep(1);
    return;
  }
  if (event == kEventYes) {
    int count = 0;
    {
      BusyCursor busy;
      count = DeleteCovered(*this);
    }
    const auto& texts = ProgramTexts();
    if (count > 0) {
      jv::CommitUndoGroup(drawing);
      ShowCaptionReport(texts.TextById(0x9062) + std::to_string(count) + texts.TextById(0x9063));
    } else {
      ShowCaptionReport(texts.TextById(0x9064));
    }
  } else if (event != kEventNo) {
    Beep();
    return;
  }
  Restart(*this);
}
