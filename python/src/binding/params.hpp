#pragma once
// Parameter tables: every Python parameter of a function written once, with its
// default. A table gives the binding its names, order and required count, the
// docstring its text signature, and each parameter the value it takes when a
// call leaves it out. Bodies read arguments by name (args.hpp):
//
//   constexpr auto kHanoi = param_table("search_hanoi", param("disks"), param("pegs", 3));
//   BoundArgs<kHanoi> a(args, kwargs);
//   const std::uint64_t disks = a.get<"disks">(to_count);
//   const std::uint64_t pegs = a.get<"pegs">(to_count);  // 3 when not given
//
// A name the table lacks, or a default the converter's type cannot hold, does
// not compile.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "binding/ref.hpp"

namespace quorvantile::py {

inline constexpr std::size_t kMaxParams = 16;

// Python's None as a default.
inline constexpr struct NoneValue {
} None{};

// What a parameter takes when not given.
struct Default {
  enum class Kind : std::uint8_t { Required, None, Flag, Count, Real, Text };
  Kind kind = Kind::Required;
  bool flag = false;
  std::uint64_t count = 0;
  double real = 0.0;
  const char* text = nullptr;
};

struct Param {
  const char* name;
  Default fallback;
};

constexpr Param param(const char* name) { return {name, {}}; }
constexpr Param param(const char* name, NoneValue) { return {name, {.kind = Default::Kind::None}}; }
constexpr Param param(const char* name, bool v) { return {name, {.kind = Default::Kind::Flag, .flag = v}}; }
constexpr Param param(const char* name, int v) {
  return {name, {.kind = Default::Kind::Count, .count = std::uint64_t(v)}};
}
constexpr Param param(const char* name, double v) { return {name, {.kind = Default::Kind::Real, .real = v}}; }
constexpr Param param(const char* name, const char* v) { return {name, {.kind = Default::Kind::Text, .text = v}}; }

// A function's (or method's, named "Class.method") parameters, every one
// positional-or-keyword, the first `required` without a default.
template <std::size_t N>
struct ParamTable {
  const char* name;
  std::array<Param, N> params;
  std::array<const char*, N> names;  // the parameter names alone, for the binding
  std::size_t required;

  // The position of parameter `param`; not a constant (so no build) when absent.
  consteval std::size_t index(std::string_view param) const {
    for (std::size_t i = 0; i < N; ++i) {
      if (std::string_view(params[i].name) == param) return i;
    }
    throw "no parameter of that name";
  }
};

namespace detail {
template <class P>
inline constexpr std::size_t param_width = 1;
template <std::size_t K>
inline constexpr std::size_t param_width<std::array<Param, K>> = K;

template <std::size_t N>
constexpr void append(std::array<Param, N>& out, std::size_t& at, const Param& p) {
  out[at++] = p;
}
template <std::size_t N, std::size_t K>
constexpr void append(std::array<Param, N>& out, std::size_t& at, const std::array<Param, K>& group) {
  for (const Param& p : group) out[at++] = p;
}
}  // namespace detail

// A group of parameters (and groups) several functions take in the same order
// and with the same defaults; param_table splices it in where it stands.
template <class... P>
consteval auto param_group(const P&... items) {
  std::array<Param, (0 + ... + detail::param_width<P>)> group{};
  std::size_t at = 0;
  (detail::append(group, at, items), ...);
  return group;
}

template <class... P>
consteval auto param_table(const char* name, const P&... items) {
  constexpr std::size_t n = (0 + ... + detail::param_width<P>);
  static_assert(n <= kMaxParams);
  ParamTable<n> table{name, {}, {}, 0};
  std::size_t at = 0;
  (detail::append(table.params, at, items), ...);
  for (std::size_t i = 0; i < n; ++i) {
    table.names[i] = table.params[i].name;
    const bool given_default = table.params[i].fallback.kind != Default::Kind::Required;
    if (!given_default && table.required != i) throw "a required parameter follows one with a default";
    if (!given_default) ++table.required;
  }
  return table;
}

// "name(a, b=2.0, c=None)", or "method($self, a)" for a "Class.method" table.
std::string text_signature(const char* name, std::span<const Param> params);

// The docstring the interpreter reads the signature from: text signature,
// "--", an empty line, then the description. Kept for the life of the process.
const char* docstring(const char* name, std::span<const Param> params, const char* description);

// A function table's row (METH_VARARGS | METH_KEYWORDS) for `call`, named after
// the table (the method part of "Class.method"), its docstring led by the table.
template <std::size_t N>
PyMethodDef method_def(const ParamTable<N>& table, PyCFunction call, const char* description) {
  std::string_view name(table.name);
  const std::size_t dot = name.find('.');
  const char* short_name = dot == std::string_view::npos ? table.name : table.name + dot + 1;
  return {short_name, call, METH_VARARGS | METH_KEYWORDS, docstring(table.name, table.params, description)};
}

}  // namespace quorvantile::py
