#pragma once
// What cursor tracking and the keys need of the main window: its snap
// switches, status panes, input box and command state. The main window
// fills these when it hosts the drawing window; unset functions read as
// "up", "no repeat value" and do nothing.
#include <cstdint>
#include <functional>
#include <string>

#include "core/interaction/object_snap.h"

class QLineEdit;

namespace jv {

struct InteractionHost {
  std::function<SnapButtons()> Snaps;
  std::function<bool()> BackLayerColourDown;
  // "X %.3f" and "Y %.3f" for XPosStat and YPosStat.
  std::function<void(const std::string& x, const std::string& y)> ShowPosition;
  // The input box takes the text (CP932), gets the focus and puts the
  // caret last; AddToInputBox types more text at the caret.
  std::function<void(const std::string& text)> TypeIntoInputBox;
  std::function<void(const std::string& text)> AddToInputBox;
  std::function<void()> FocusInputBox;
  // The input box's line: a word the input method composes in the drawing
  // window shows there, and its choices open at its caret.
  std::function<QLineEdit*()> InputBoxLine;
  std::function<bool()> RepeatOffered;
  std::function<double()> RepeatValue;
  std::function<void()> ResumeCommand;      // the end of a temporary command
  std::function<void()> StartDeleteCommand; // the Delete key: command 7070
  std::function<void()> OpenPopupMenu;
  std::function<void()> PushView;
  std::function<void()> OpenHelp;          // F1: the command list
  std::function<void()> OpenHelpContents;  // Shift+F1: the contents
  // The contour chaining step for a left click while chaining runs; its
  // result 20, 21 or 9999 is sent to the command, anything else nothing.
  std::function<int()> ChainStep;
};

}  // namespace jv
