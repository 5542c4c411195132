#include "binding/params.hpp"

#include <charconv>
#include <forward_list>

namespace quorvantile::py {

namespace {

// A float default as Python writes it: shortest round-trip digits, and ".0"
// after an integral value.
std::string float_text(double v) {
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, v);
  std::string out(buf, res.ptr);
  if (out.find_first_of(".eni") == std::string::npos) out += ".0";
  return out;
}

std::string default_text(const Default& d) {
  switch (d.kind) {
    case Default::Kind::Required: return "";
    case Default::Kind::None: return "None";
    case Default::Kind::Flag: return d.flag ? "True" : "False";
    case Default::Kind::Count: return std::to_string(d.count);
    case Default::Kind::Real: return float_text(d.real);
    case Default::Kind::Text: return '"' + std::string(d.text) + '"';
  }
  return "";
}

}  // namespace

std::string text_signature(const char* name, std::span<const Param> params) {
  std::string_view full(name);
  const std::size_t dot = full.find('.');
  std::string out(dot == std::string_view::npos ? full : full.substr(dot + 1));
  out += '(';
  if (dot != std::string_view::npos) out += "$self";
  for (const Param& p : params) {
    if (out.back() != '(') out += ", ";
    out += p.name;
    if (p.fallback.kind == Default::Kind::Required) continue;
    out += '=';
    out += default_text(p.fallback);
  }
  out += ')';
  return out;
}

const char* docstring(const char* name, std::span<const Param> params, const char* description) {
  // Never freed: the interpreter points at docstrings for as long as the
  // process lives (the module is never torn down).
  static auto* kept = new std::forward_list<std::string>;
  kept->push_front(text_signature(name, params) + "\n--\n\n" + description);
  return kept->front().c_str();
}

}  // namespace quorvantile::py
