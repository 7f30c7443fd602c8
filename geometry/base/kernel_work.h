// How much inner work the kernel has done on this thread: the steps of its
// searches rather than their time, so that a test can hold an algorithm to
// a bound that means the same on any machine, loaded or not. The counts only
// grow; a test takes their difference over a call (KernelWorkSince).
#pragma once

#include <cstdint>

struct KernelWork {
  std::uint64_t rayTests = 0;       // a curve tested for crossings with a ray from a point
  std::uint64_t edgePairs = 0;      // two edges intersected for links, their boxes meeting
  std::uint64_t linkSteps = 0;      // edges and links stepped over to put a new link in order
  std::uint64_t nearestOffers = 0;  // edges measured in a search for a point's nearest foot
};

inline KernelWork& ThreadKernelWork() {
  static thread_local KernelWork work;
  return work;
}

inline KernelWork KernelWorkSince(const KernelWork& before) {
  const KernelWork& now = ThreadKernelWork();
  return {now.rayTests - before.rayTests, now.edgePairs - before.edgePairs, now.linkSteps - before.linkSteps,
          now.nearestOffers - before.nearestOffers};
}
