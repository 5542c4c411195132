#pragma once
// The successor list of a puzzle move set: each state at cost 1.
#include <initializer_list>

#include "quorvantile/traits.hpp"

namespace quorvantile::testing {

inline Successors<ByteState> unit_moves(std::initializer_list<ByteState> states) {
  Successors<ByteState> out;
  for (const auto& s : states) out.emplace_back(s, 1.0);
  return out;
}

}  // namespace quorvantile::testing
