#pragma once
// The fixed-message stop: a broken precondition or invariant ends the current call
// (not the process). The extension module turns it into a PanicException.
#include <source_location>
#include <stdexcept>
#include <string>

namespace quorvantile {

class Stop : public std::runtime_error {
 public:
  Stop(std::string message, std::source_location where);
  ~Stop() override;  // out of line: anchors the type's vtable in the library
  const std::source_location& where() const noexcept { return where_; }

 private:
  std::source_location where_;
};

[[noreturn]] inline void stop(std::string message,
                              std::source_location where = std::source_location::current()) {
  throw Stop(std::move(message), where);
}

}  // namespace quorvantile
