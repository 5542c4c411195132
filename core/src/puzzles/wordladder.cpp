#include "quorvantile/puzzles/wordladder.hpp"

#include <unicode/ucasemap.h>
#include <unicode/utypes.h>

#include <climits>
#include <memory>
#include <new>

#include "quorvantile/stop.hpp"

namespace quorvantile {

namespace {

struct CaseMapCloser {
  void operator()(UCaseMap* map) const noexcept { ucasemap_close(map); }
};
using CaseMap = std::unique_ptr<UCaseMap, CaseMapCloser>;

CaseMap open_root_case_map() {
  UErrorCode err = U_ZERO_ERROR;
  CaseMap map(ucasemap_open("", 0, &err));  // "" is the root locale
  if (U_FAILURE(err) || !map) {
    if (err == U_MEMORY_ALLOCATION_ERROR) throw std::bad_alloc();
    stop(std::string("lower-casing is unavailable: ") + u_errorName(err));
  }
  return map;
}

std::string lower_with(const UCaseMap* map, std::string_view text) {
  if (text.size() > std::size_t(INT32_MAX)) throw std::bad_alloc();
  // Lower-casing rarely grows a text; retry once with the exact size when it does.
  std::string out(text.size(), '\0');
  for (;;) {
    UErrorCode err = U_ZERO_ERROR;
    const std::int32_t cap = out.size() > std::size_t(INT32_MAX) ? INT32_MAX : std::int32_t(out.size());
    const std::int32_t n = ucasemap_utf8ToLower(map, out.data(), cap, text.data(), std::int32_t(text.size()), &err);
    if (err == U_BUFFER_OVERFLOW_ERROR) {
      out.assign(std::size_t(n), '\0');
      continue;
    }
    if (err == U_MEMORY_ALLOCATION_ERROR) throw std::bad_alloc();
    if (U_FAILURE(err)) stop(std::string("lower-casing failed: ") + u_errorName(err));
    out.resize(std::size_t(n));
    return out;
  }
}

}  // namespace

std::string to_lower(std::string_view text) {
  const CaseMap map = open_root_case_map();
  return lower_with(map.get(), text);
}

bool is_valid_utf8(std::string_view bytes) noexcept {
  const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  std::size_t i = 0;
  while (i < n) {
    const unsigned char b = s[i];
    if (b < 0x80) {
      ++i;
      continue;
    }
    std::size_t len;
    unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    if (b >= 0xC2 && b <= 0xDF) {
      len = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
      len = 3;
      if (b == 0xE0) lo = 0xA0;  // no overlong forms
      if (b == 0xED) hi = 0x9F;  // no surrogates
    } else if (b >= 0xF0 && b <= 0xF4) {
      len = 4;
      if (b == 0xF0) lo = 0x90;  // no overlong forms
      if (b == 0xF4) hi = 0x8F;  // nothing past U+10FFFF
    } else {
      return false;
    }
    if (n - i < len) return false;
    if (s[i + 1] < lo || s[i + 1] > hi) return false;
    for (std::size_t k = 2; k < len; ++k) {
      if ((s[i + k] & 0xC0) != 0x80) return false;
    }
    i += len;
  }
  return true;
}

WordLadder::WordLadder(const std::vector<std::string>& texts) {
  words.reserve(texts.size());
  const CaseMap map = open_root_case_map();
  for (const std::string& text : texts) words.insert(lower_with(map.get(), text));
}

void WordLadder::neighbors_into(const Word& word, Successors<Word>& out) const {
  if (word.empty() || words.empty()) return;
  // Substituting an ASCII letter for an ASCII byte of well-formed text keeps it
  // well-formed, and for any byte of a multi-byte character never does; only
  // an ill-formed word needs checking candidate by candidate.
  const bool word_valid = is_valid_utf8(word);
  std::string buf = word;
  for (std::size_t p = 0; p < buf.size(); ++p) {
    const char own = buf[p];
    if (word_valid && static_cast<unsigned char>(own) >= 0x80) continue;
    for (char letter = 'a'; letter <= 'z'; ++letter) {
      if (letter == own) continue;
      buf[p] = letter;
      if (!word_valid && !is_valid_utf8(buf)) continue;
      if (words.contains(buf)) out.emplace_back(buf, 1.0);
    }
    buf[p] = own;
  }
}

}  // namespace quorvantile
