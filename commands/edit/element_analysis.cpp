// Element analysis: the data of one picked element as a report.
#include <cmath>
#include <string>

#include "platform/text/language_texts.h"
#include "commands/edit/analysis_text.h"
#include "commands/edit/edit_command_support.h"
#include "core/geometry/geometry_helpers.h"
#include "core/model/element_store.h"

namespace {

using namespace jv;
using namespace jv::edit;
using jv::tgDrawBase;

std::string AnalysisText(int id) { return ProgramTexts().TextById(id); }
std::string N(double v) { return AnalysisNumberText(v); }
std::string Degrees(double radians) { return N(jv::RadToDeg(radians)) + kDegreeMark; }
// One report line, ended with a line break. Pen has none, because it closes the data of an element
// and Report adds the break itself.
std::string Line(int label, const std::string& values) { return AnalysisText(label) + values + "\r\n"; }
std::string Pen(const tgDrawBase& e) {
  return AnalysisText(0x9902) + LineTypeName(e.LineType) + "," + LineWidthName(e.LineWidth) + "," + ColorName(e.Color);
}

// The symbols of the current page drawn from `file`, on any layer.
int SymbolUses(const jv::Drawing& d, const std::string& file) {
  // A page number out of range or a page that is not shown counts as no uses.
  const int page = d.CurrentPage;
  if (page < 0 || page >= static_cast<int>(d.Pages.size()) || !d.Pages[page].Shown) return 0;
  int count = 0;
  for (const tgDrawBase& e : d.Elements)
    if (e.Type == jv::kSymbol && e.Page == page && !e.Deleted && jv::GetElementString(d, e.Text1) == file)
      ++count;
  return count;
}

// Builds the report by type: a heading with the element's index, its values, and the page and
// layer for all of them. Angles are stored in radians and go through Degrees.
std::string Report(const jv::Drawing& d, int index) {
  const tgDrawBase& e = d.Elements[index];
  auto head = [&](int id) { return AnalysisText(id) + "," + std::to_string(index) + "\r\n"; };
  auto xy = [&](int a, int b) { return N(e.R(a)) + "," + N(e.R(b)); };
  std::string s;
  switch (e.Type) {
    case jv::kPoint:
      s = head(0x9900) + Line(0x9901, xy(0, 1)) + AnalysisText(0x9902) + ColorName(e.Color);
      break;
    case jv::kLine: {
      // Direction from the first end of the line to the second, so exchanging the ends turns it by
      // 180 degrees.
      const double angle =
          jv::PseudoAngleToRad(jv::PseudoAngle(e.R(0), e.R(1), e.R(2), e.R(3)));
      s = head(0x9903) + Line(0x9904, xy(0, 1)) + Line(0x9905, xy(2, 3)) + Line(0x9906, Degrees(angle)) +
          Line(0x9907, N(jv::PointDistance(e.R(0), e.R(1), e.R(2), e.R(3)))) + Pen(e);
      break;
    }
    case jv::kCircle:
      // The radius, with the diameter in brackets behind it: 2.5 is followed by 5.
      s = head(0x9908) + Line(0x9909, xy(0, 1)) + Line(0x9910, N(e.R(2)) + " (" + N(2 * e.R(2)) + ")") + Pen(e);
      break;
    case jv::kArc:
      // The last value before the pen is the arc length, radius times angle in radians. A radius
      // of 10 from 0 to 90 degrees gives 10 * 1.5708 = 15.708.
      s = head(0x9911) + Line(0x9909, xy(0, 1)) + Line(0x9910, N(e.R(2)) + " (" + N(2 * e.R(2)) + ")") +
          Line(0x9912, Degrees(e.R(3))) + Line(0x9913, Degrees(e.R(4))) +
          Line(0x9914, N(e.R(2) * std::abs(e.R(4) - e.R(3)))) + Pen(e);
      break;
    case jv::kSymbol: {
      const std::string file = jv::GetElementString(d, e.Text1);
      s = head(0x9915) + Line(0x9916, file) + Line(0x9901, xy(0, 1)) + Line(0x9917, N(e.R(3))) +
          Line(0x9906, Degrees(e.R(2)));
      // SymbolUses looks at the current page only, so a symbol on another page gets a fixed text
      // instead of a count. The count includes the picked symbol itself.
      s += e.Page == d.CurrentPage ? AnalysisText(0x9918) + std::to_string(SymbolUses(d, file)) : AnalysisText(0x9919) + "\r\n";
      break;
    }
    case jv::kEllipse:
      // The angles of an ellipse are in R(5) and R(6), not in R(3) and R(4) as for an arc; those
      // hold plain lengths here.
      s = head(0x9920) + Line(0x9909, xy(0, 1)) + Line(0x9906, Degrees(e.R(2))) + Line(0x9921, N(e.R(3))) +
          Line(0x9922, N(e.R(4))) + Line(0x9912, Degrees(e.R(5))) + Line(0x9913, Degrees(e.R(6))) + Pen(e);
      break;
    default:  // note text
      // Only notes get here, since the command refuses the other types beyond the ellipse.
      // Byte(32) merely selects one of two texts, which stands without a value.
      s = head(0x9923) + Line(0x9901, xy(0, 1)) + Line(0x9906, Degrees(e.R(2))) +
          Line(0x9924, jv::GetElementString(d, e.Text1)) + Line(0x9925, N(e.R(3))) +
          Line(e.Byte(32) ? 0x9926 : 0x9927, "") + AnalysisText(0x9902) + ColorName(e.Color);
      break;
  }
  return s + "\r\n" + AnalysisText(0x9928) + std::to_string(e.Page) + "," + std::to_string(e.Layer) + "\r\n";
}

}  // namespace

// Step 0 asks for an element, step 1 reports on it and starts over.
void TDrawForm::ElementAnalysisCommand(int event) {
  if (Step() == 0) {
    ShowPrompt(0x9001);
    SetInputState(0x23F, 0, 0, 0);
    SetStep(1);
    return;
  }
  const int i = input.PickedElement;
  // The index is checked against the store before it is used, and an event other than a pick
  // restarts the command.
  if (event != kEventPickedElement || i < 0 || i >= static_cast<int>(drawing.Elements.size())) {
    Beep();
    setFocus();
    Restart(*this);
    return;
  }
  const int type = drawing.Elements[i].Type;
  // An element without a report only beeps. The command stays in step 1, so another one can be
  // picked at once.
  if (type > jv::kEllipse && type != jv::kNote) {
    Beep();
    return;
  }
  ShowInformationReport(Report(drawing, i));
  setFocus();
  Restart(*this);
}
