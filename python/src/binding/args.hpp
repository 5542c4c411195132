#pragma once
// Argument binding: one `Signature` per function, every parameter positional-or-
// keyword, the first `required` without a default. `Args` binds a call's
// positional tuple and keyword dict to the parameters (raising the TypeErrors
// Python users know from pure-Python functions), then each parameter is
// converted, in parameter order, with `Args::get` / `Args::get_or`; a TypeError
// of a converter is re-raised as "argument '<name>': <message>".
#include <array>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <utility>

#include "binding/error.hpp"

namespace quorvantile::py {

inline constexpr std::size_t kMaxParams = 16;

struct Signature {
  const char* name;  // "search_grid", or "ShortestPaths.path_to" for a method
  std::initializer_list<const char*> params;
  std::size_t required;
};

// Re-raises a TypeError (exactly that type) as "argument '<param>': <message>",
// keeping the original's cause; other errors pass unchanged.
[[noreturn]] void rethrow_for_argument(const PyError& error, const char* param);

class Args {
 public:
  Args(const Signature& sig, PyObject* args, PyObject* kwargs);

  // The object bound to parameter i (borrowed from the Args, which keeps it
  // alive for the whole call), or null when not given.
  PyObject* operator[](std::size_t i) const noexcept { return slots_[i].get(); }
  const char* name(std::size_t i) const noexcept { return sig_.params.begin()[i]; }

  // Converts required parameter i.
  template <class Convert>
  auto get(std::size_t i, Convert&& convert) const {
    try {
      return convert(slots_[i].get());
    } catch (const PyError& e) {
      rethrow_for_argument(e, name(i));
    }
  }
  // Converts parameter i, or returns `fallback` when it was not given.
  template <class Convert, class T>
  auto get_or(std::size_t i, Convert&& convert, T&& fallback) const -> decltype(convert(std::declval<PyObject*>())) {
    if (!slots_[i]) return std::forward<T>(fallback);
    return get(i, std::forward<Convert>(convert));
  }

 private:
  const Signature& sig_;
  // Owned, so that nothing a callback does to the caller's containers can free
  // an argument while the search still uses it.
  std::array<Ref, kMaxParams> slots_{};
};

}  // namespace quorvantile::py
