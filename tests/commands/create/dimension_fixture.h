#pragma once
// The dimension commands through the dispatcher: what a made dimension
// holds, and Shift held at a pick.
#include <QKeyEvent>
#include <QCoreApplication>

#include "core/model/element_store.h"
#include "create_fixture.h"

namespace create_test {

class DimensionTest : public CreateTest {
 public:
  DimensionTest() {
    // Error boxes show the text of their id.
    jv::ProgramTexts().SetLines({"(5005)same x", "(5015)same y", "(5023)same element", "(5025)not parallel",
                                 "(5026)same circle", "(5027)no distance", "(5072)not radius",
                                 "(5073)outer radius", "(5075)outside", "(5103)same line", "(5104)parallel"});
  }

  // Shift as the window sees it at the next pick: the modifiers of a key
  // that does nothing (a Shift key event would report Shift toggled).
  void HoldShift(bool down) {
    QKeyEvent e(QEvent::KeyPress, Qt::Key_F35, down ? Qt::ShiftModifier : Qt::NoModifier);
    QCoreApplication::sendEvent(&form, &e);
  }
  void ShiftPick(int element, double x, double y) {
    HoldShift(true);
    Pick(element, x, y);
    HoldShift(false);
  }

  std::string Text(int stringIndex) const { return jv::GetElementString(form.drawing, stringIndex); }
  std::vector<std::string> Messages() const {
    std::vector<std::string> out;
    for (const auto& m : ui.messages) out.push_back(m.text);
    return out;
  }
  // The one element the operation made; fails the test otherwise.
  jv::tgDrawBase OnlyMade(size_t from) const {
    const auto made = Made(from);
    EXPECT_EQ(made.size(), 1u);
    return made.empty() ? jv::tgDrawBase{} : made[0];
  }
};

}  // namespace create_test
