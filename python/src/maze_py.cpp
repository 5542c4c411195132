// The mazes as ASCII maps: sample_maze (two fixed maps) and random_maze_ascii.
// Both run with the interpreter lock held: they are quick next to the text they make.
#include <string>

#include "functions.hpp"
#include "quorvantile/domains/maze.hpp"

namespace quorvantile::py {

namespace {
// Both maps are 9 columns by 6 rows with S at the top left and G at the bottom right; here a short
// wall stands in column 4 of rows 2 to 4.
constexpr const char kOpen[] =
    "S........\n"
    ".........\n"
    "....#....\n"
    "....#....\n"
    "....#....\n"
    "........G";

constexpr const char kWall[] =
    "S.#......\n"
    "..#.####.\n"
    "..#.#..#.\n"
    "..#.#.##.\n"
    "....#...G\n"
    "#####.#..";

constexpr auto kSampleMaze = param_table("sample_maze", param("name"));

Ref sample_maze_body(PyObject*, PyObject* args, PyObject* kwargs) {
  BoundArgs<kSampleMaze> a(args, kwargs);
  const std::string name = a.get<"name">(to_text);
  const char* map = nullptr;
  // Matching is exact and case-sensitive; the two names differ, so at most one test sets map.
  if (name == "open") map = kOpen;
  if (name == "wall") map = kWall;
  // The names in this message are written by hand, so a new sample map must be added here as well
  // as above.
  if (map == nullptr) throw PyError::value_error("unknown sample maze: '" + name + "'. Available: open, wall");
  return py_text(map);
}

constexpr auto kRandomMaze =
    param_table("random_maze_ascii", param("width"), param("height"), param("obstacle_density"), param("seed"));

Ref random_maze_body(PyObject*, PyObject* args, PyObject* kwargs) {
  BoundArgs<kRandomMaze> a(args, kwargs);
  // Width and height go through to_small_int into 32-bit values, unlike the seed, which takes the
  // full unsigned 64-bit range.
  const std::int32_t width = a.get<"width">(to_small_int);
  const std::int32_t height = a.get<"height">(to_small_int);
  const double density = a.get<"obstacle_density">(to_real);
  const std::uint64_t seed = a.get<"seed">(to_count);
  // The same seed and arguments give the same maze; the task's start and goal are drawn into the
  // text with the grid.
  const GridTask maze = random_maze(width, height, density, seed);
  return py_text(render_ascii(maze.grid, maze.start, maze.goal));
}

}  // namespace

// The Python name and the text signature both come from kSampleMaze, so the docstring's signature
// always matches the table.
PyMethodDef functions::sample_maze =
    method_def(kSampleMaze, method<sample_maze_body>(),
               "A named sample maze as an ASCII map. `name` is `\"open\"` or `\"wall\"`.");

PyMethodDef functions::random_maze_ascii = method_def(
    kRandomMaze, method<random_maze_body>(), "A reproducible random maze rendered as an ASCII map (with `S`/`G`).");

}  // namespace quorvantile::py
