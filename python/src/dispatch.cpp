/*
 * Maps a name to its kind through kAlgorithmNames, matching exactly; an unknown name gets a
 * ValueError.
 */
#include "dispatch.hpp"

namespace quorvantile::py {

AlgorithmKind algorithm_kind(std::string_view algorithm) {
  for (const AlgorithmName& entry : kAlgorithmNames) {
    if (entry.name == algorithm) return entry.kind;
  }
  std::string message = "unknown algorithm: '" + std::string(algorithm) + "'. Available: ";
  const char* separator = "";
  for (const AlgorithmName& entry : kAlgorithmNames) {
    // Aliases are accepted but left out of the list.
    if (!entry.listed) continue;
    message += separator;
    message += entry.name;
    separator = ", ";
  }
  throw PyError::value_error(message);
}

}  // namespace quorvantile::py
