#pragma once
// Shows a document with the desktop's own opener (xdg-open), which starts
// at once and may fail later ("no method available"): its exit status is
// what tells whether anything showed the document.
#include <QString>

#include <chrono>
#include <functional>

namespace jv {

// How long an opener's exit is waited for, without holding the program: one
// still running then waits for the viewer it started (a browser started in
// the foreground), taken to show the document, and is left to run.
// xdg-open on a desktop it does not know tries a score of browsers in turn,
// which took 4 s on a busy machine before it said it found none.
inline constexpr std::chrono::milliseconds kOpenerExitBound{20000};

// Starts `opener url` and returns at once. `told` runs once, at once or
// later from the event loop: false when the opener could not start, or ended
// within `bound` by a signal or with a status other than 0; true when it
// ended well, or still runs at the bound. Its output goes nowhere, its
// errors to the program's own.
void OpenWithDesktop(const QString& opener, const QString& url, std::function<void(bool shown)> told,
                     std::chrono::milliseconds bound = kOpenerExitBound);

}  // namespace jv
