#pragma once
// The module's functions and classes, each declared once, under the file that
// defines it. A function is its row of the module's function table: name, entry
// point, and a docstring led by the text signature of its parameter table.
#include "binding/binding.hpp"

namespace quorvantile::py {

namespace functions {
// search_grid_py.cpp
extern PyMethodDef search_grid, search_grid_costs;
// search_graph_py.cpp
extern PyMethodDef search_graph;
// search_implicit_py.cpp
extern PyMethodDef search_implicit;
// search_puzzles_py.cpp
extern PyMethodDef search_npuzzle, search_hanoi, search_wordladder;
// generators_py.cpp
extern PyMethodDef gen_erdos_renyi, gen_barabasi_albert, gen_watts_strogatz;
// maze_py.cpp
extern PyMethodDef sample_maze, random_maze_ascii;
// shortest_paths_py.cpp
extern PyMethodDef bellman_ford, floyd_warshall;
}  // namespace functions

// The classes, made at start-up by module.cpp.
// result.cpp
Ref make_search_result_class();
// shortest_paths_py.cpp
Ref make_shortest_paths_class();
Ref make_all_pairs_class();

}  // namespace quorvantile::py
