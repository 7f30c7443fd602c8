#pragma once
// When a full redraw draws a large page in parts on several threads.

namespace jv {

// From `MinElements` shown elements on, in `Parts` parts (0: one per core;
// at least 2 and at most 8). One part draws the page on one thread.
struct RedrawSplit {
  int MinElements = 20000;
  int Parts = 0;
};

}  // namespace jv
