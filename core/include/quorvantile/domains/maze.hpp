#pragma once
// Seeded random mazes: random walls on a grid, start top-left, goal bottom-right.
#include <cstdint>
#include <string>

#include "quorvantile/graph/grid.hpp"

namespace quorvantile {

// Every cell but the start and the goal takes one uniform float in row-major
// order and becomes a wall when `density` exceeds it; so the maze depends on the
// four arguments alone, and a higher density keeps every wall of a lower one.
// Nothing makes sure the goal is reachable. Stops, before any draw, with
// "grid must be non-empty" or the grid size message.
GridTask random_maze(std::int32_t width, std::int32_t height, double density, std::uint64_t seed);

// Rows of 'S', 'G', '#' and '.' joined by "\n", no line feed after the last. A
// start that is also the goal shows as 'S'.
std::string render_ascii(const GridGraph& grid, Cell start, Cell goal);

}  // namespace quorvantile
