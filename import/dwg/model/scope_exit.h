// Runs a step when the scope is left, on an exception too: the walk puts
// back what it changed this way.
#pragma once

#include <utility>

namespace jv::dwg {

template <class F> class OnScopeExit {
 public:
  explicit OnScopeExit(F f) : f_(std::move(f)) {}
  ~OnScopeExit() { f_(); }
  OnScopeExit(const OnScopeExit&) = delete;
  OnScopeExit& operator=(const OnScopeExit&) = delete;

 private:
  F f_;
};

}  // namespace jv::dwg
