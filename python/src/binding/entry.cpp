/*
 * Writes internal-failure diagnostics for the entry points to stderr, flushing each report at
 * once.
 */
#include "binding/entry.hpp"

#include <cstdio>

namespace quorvantile::py {

void report_stop(const quorvantile::Stop& stop) {
  const auto& where = stop.where();
  std::fprintf(stderr, "quorvantile_native: internal failure at %s:%u:%u (%s):\n%s\n", where.file_name(),
               unsigned(where.line()), unsigned(where.column()), where.function_name(), stop.what());
  std::fflush(stderr);
}

void report_failure(const char* what) {
  std::fprintf(stderr, "quorvantile_native: internal failure: %s\n", what);
  std::fflush(stderr);
}

}  // namespace quorvantile::py
