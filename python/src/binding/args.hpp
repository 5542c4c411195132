#pragma once
// Argument binding: every parameter positional-or-keyword, the first `required`
// without a default. The binding takes a call's positional tuple and keyword
// dict to the parameters (raising the TypeErrors Python users know from
// pure-Python functions); the body then converts each parameter, in parameter
// order, and a TypeError of a converter is re-raised as
// "argument '<name>': <message>".
//
// `BoundArgs<table>` reads arguments by name against a parameter table
// (params.hpp), which also supplies the default of a parameter left out.
#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <utility>

#include "binding/error.hpp"
#include "binding/params.hpp"

namespace quorvantile::py {

// Re-raises a TypeError (exactly that type) as "argument '<param>': <message>",
// keeping the original's cause; other errors pass unchanged.
[[noreturn]] void rethrow_for_argument(const PyError& error, const char* param);

// The objects a call binds to a function's parameters.
class BoundSlots {
 public:
  BoundSlots(const char* function, std::span<const char* const> names, std::size_t required, PyObject* args,
             PyObject* kwargs);

  // The object bound to parameter i (borrowed from the slots, which keep it
  // alive for the whole call), or null when not given.
  PyObject* operator[](std::size_t i) const noexcept { return slots_[i].get(); }
  const char* name(std::size_t i) const noexcept { return names_[i]; }

  // Converts parameter i, which was given.
  template <class Convert>
  auto convert(std::size_t i, Convert&& convert) const {
    try {
      return convert(slots_[i].get());
    } catch (const PyError& e) {
      rethrow_for_argument(e, name(i));
    }
  }

 private:
  std::span<const char* const> names_;
  // Owned, so that nothing a callback does to the caller's containers can free
  // an argument while the search still uses it.
  std::array<Ref, kMaxParams> slots_{};
};

// A parameter name as a template argument.
template <std::size_t N>
struct ParamName {
  char text[N];
  consteval ParamName(const char (&s)[N]) {
    for (std::size_t i = 0; i < N; ++i) text[i] = s[i];
  }
  constexpr std::string_view view() const { return {text, N - 1}; }
};

namespace detail {
template <class T>
inline constexpr bool is_optional = false;
template <class T>
inline constexpr bool is_optional<std::optional<T>> = true;

// A table default as the converter's type; a kind it cannot hold does not build.
template <class T>
constexpr bool holds(Default::Kind kind) {
  using K = Default::Kind;
  if constexpr (std::is_same_v<T, std::string>) return kind == K::Text;
  if constexpr (std::is_same_v<T, bool>) return kind == K::Flag;
  if constexpr (std::is_same_v<T, double>) return kind == K::Real;
  if constexpr (std::is_same_v<T, std::uint64_t>) return kind == K::Count;
  if constexpr (is_optional<T>) return kind == K::None;
  return false;
}

template <class T>
T default_as(const Default& d) {
  if constexpr (std::is_same_v<T, std::string>) return std::string(d.text);
  if constexpr (std::is_same_v<T, bool>) return d.flag;
  if constexpr (std::is_same_v<T, double>) return d.real;
  if constexpr (std::is_same_v<T, std::uint64_t>) return d.count;
  if constexpr (is_optional<T>) return T{};
}
}  // namespace detail

template <const auto& Table>
class BoundArgs : public BoundSlots {
 public:
  BoundArgs(PyObject* args, PyObject* kwargs) : BoundSlots(Table.name, Table.names, Table.required, args, kwargs) {}

  // Converts the named parameter, or returns its default when not given.
  template <ParamName P, class Convert>
  auto get(Convert&& convert) const {
    constexpr std::size_t i = Table.index(P.view());
    using T = std::decay_t<decltype(convert(std::declval<PyObject*>()))>;
    if constexpr (i >= Table.required) {
      static_assert(detail::holds<T>(Table.params[i].fallback.kind), "the default does not fit the converter");
      if (!(*this)[i]) return detail::default_as<T>(Table.params[i].fallback);
    }
    return T(this->convert(i, std::forward<Convert>(convert)));
  }

  // The named argument as given (borrowed), or null when not given.
  template <ParamName P>
  PyObject* object() const noexcept {
    return (*this)[Table.index(P.view())];
  }
};

}  // namespace quorvantile::py
