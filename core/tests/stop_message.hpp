#pragma once
// The message a call stops with, or "<no stop>" when it returns normally.
#include <string>
#include <utility>

#include "quorvantile/stop.hpp"

namespace quorvantile::testing {

template <class F>
std::string stop_message(F&& f) {
  try {
    std::forward<F>(f)();
  } catch (const Stop& s) {
    return s.what();
  }
  return "<no stop>";
}

}  // namespace quorvantile::testing
