/*
 * A Stop is a runtime_error that keeps its message and the source location passed in.
 */
#include "quorvantile/stop.hpp"

namespace quorvantile {

Stop::Stop(std::string message, std::source_location where)
    : std::runtime_error(std::move(message)), where_(where) {}

Stop::~Stop() = default;

}  // namespace quorvantile
