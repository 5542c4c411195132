// sample_maze: the two fixed sample maps.
#include <cstring>
#include <string>

#include "functions.hpp"

namespace quorvantile::py {

namespace {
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
}  // namespace

Ref sample_maze(PyObject*, PyObject* args, PyObject* kwargs) {
  static const Signature sig{"sample_maze", {"name"}, 1};
  Args a(sig, args, kwargs);
  const std::string name = a.get(0, to_text);
  const char* map = nullptr;
  if (name == "open") map = kOpen;
  if (name == "wall") map = kWall;
  if (map == nullptr) throw PyError::value_error("unknown sample maze: '" + name + "'. Available: open, wall");
  return check(PyUnicode_FromStringAndSize(map, Py_ssize_t(std::strlen(map))));
}

}  // namespace quorvantile::py
