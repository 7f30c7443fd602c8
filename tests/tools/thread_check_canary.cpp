// A race on purpose, built only in the thread checker's tree: tools/thread-check
// runs it first and stops unless the checker reports it in this file, so
// that a checker that sees nothing (flags, suppressions) cannot pass.
#include <atomic>
#include <thread>

namespace {

volatile int gCount = 0;  // added to by two threads, in no order
std::atomic<int> gStarted{0}, gDone{0};

// Both threads arrive before either goes on. Relaxed: it orders nothing,
// and neither thread ends before both have added.
void Meet(std::atomic<int>& arrived) {
  arrived.fetch_add(1, std::memory_order_relaxed);
  while (arrived.load(std::memory_order_relaxed) < 2) std::this_thread::yield();
}

void Add() {
  Meet(gStarted);
  for (int i = 0; i < 1000; ++i) gCount = gCount + 1;
  Meet(gDone);
}

}  // namespace

int main() {
  std::thread other(Add);
  Add();
  other.join();
  return gCount > 0 ? 0 : 1;
}
