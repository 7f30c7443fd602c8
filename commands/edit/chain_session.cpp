/*
 * Drives the chaining of one contour for the editing commands, with a single session shared by the
 * whole program. StartChaining fills that session from the picked element and installs a step
 * callback in the form; the callback and the immediate first step both go through RunStep, so they
 * work on the same buffer and chain.
 */
#include "commands/edit/chain_session.h"

#include <memory>

namespace jv::edit {
namespace {

class WindowChainDisplay : public jorvak::ChainDisplay {
 public:
  explicit WindowChainDisplay(TDrawForm& f) : f_(f) {}
  void DrawElement(int index, int colour) override { f_.DrawElement(index, colour); }

 private:
  TDrawForm& f_;
};

struct Session {
  jorvak::ContourBuffer buffer;
  jorvak::ContourChain chain;
};

Session& TheSession() {
  static auto s = std::make_unique<Session>();  // the buffer is large: not on the stack
  return *s;
}

int RunStep(TDrawForm& f) {
  WindowChainDisplay display(f);
  Session& s = TheSession();
  return jorvak::ChainStep(f.drawing, s.buffer, s.chain, f.input.ChainState, f.input.CurrentPoint.x,
                           f.input.CurrentPoint.y, &display);
}

}  // namespace

jorvak::ContourBuffer& ChainedContour() { return TheSession().buffer; }

bool StartChaining(TDrawForm& f, int element) {
  Session& s = TheSession();
  WindowChainDisplay display(f);
  if (jorvak::ChainContour(f.drawing, s.buffer, s.chain, element, f.input.CurrentPoint.x, f.input.CurrentPoint.y,
                           &display) != 1)
    return false;
  f.input.ChainState = jorvak::kChaining;
  // The callback holds the form by reference, so the form must outlive it.
  f.interactionHost.ChainStep = [&f] { return RunStep(f); };
  // The first click of the walk is the pick itself.
  const int r = RunStep(f);
  // RunStep only returns its event; the three that end a chaining are passed on here.
  if (r == kEventContourClosed || r == kEventContourOpen || r == kEventChainAbandoned) f.ExecuteCommand(r);
  return true;
}

void RedrawChained(TDrawForm& f) {
  const jorvak::ContourBuffer& b = ChainedContour();
  // Stops at the capacity even if the count is larger.
  for (int k = 0; k < b.ContourCount && k < jorvak::kContourCapacity; ++k) {
    const int i = b[k].Element;
    if (i >= 0 && i < static_cast<int>(f.drawing.Elements.size())) f.DrawElement(i, f.drawing.Elements[i].Color);
  }
}

}  // namespace jv::edit
