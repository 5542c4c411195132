// search_implicit, search_npuzzle, search_hanoi and search_wordladder.
#include <cmath>
#include <string>
#include <vector>

#include "callbacks.hpp"
#include "dispatch.hpp"
#include "functions.hpp"
#include "quorvantile/puzzles/hanoi.hpp"
#include "quorvantile/puzzles/npuzzle.hpp"
#include "quorvantile/puzzles/wordladder.hpp"
#include "result.hpp"
#include "search_common.hpp"

namespace quorvantile::py {

namespace {

// The puzzle functions take `reopen` right after the common tuning parameters.
RunOptions read_puzzle_tuning(const Args& a, std::size_t first) {
  RunOptions opts = read_tuning(a, first);
  opts.reopen = a.get_or(first + 4, to_flag, false);
  return opts;
}

// The largest N-puzzle board: a tile must fit in one byte.
constexpr std::size_t kMaxBoardCells = 256;

void check_permutation(const std::vector<std::int64_t>& values, std::size_t n, const char* name) {
  std::vector<bool> seen(n, false);
  for (std::int64_t v : values) {
    if (v < 0 || std::uint64_t(v) >= n || seen[std::size_t(v)]) {
      throw PyError::value_error(std::string(name) + " must be a permutation of 0.." + std::to_string(n - 1) +
                                 " (0 = blank)");
    }
    seen[std::size_t(v)] = true;
  }
}

ByteState as_bytes(const std::vector<std::int64_t>& values) {
  ByteState out;
  out.reserve(values.size());
  for (std::int64_t v : values) out.push_back(std::uint8_t(v));
  return out;
}

}  // namespace

Ref search_implicit(PyObject*, PyObject* args, PyObject* kwargs) {
  static const Signature sig{"search_implicit",
                             {"successors", "start", "goal", "algorithm", "heuristic", "record", "weight",
                              "beam_width", "depth_limit", "max_nodes", "reopen"},
                             3};
  Args a(sig, args, kwargs);
  PyObject* successors = a[0];
  PyObject* start_obj = a[1];
  PyObject* goal_obj = a[2];
  const std::string algorithm = a.get_or(3, to_text, std::string("astar"));
  PyObject* heuristic = a[4];
  const bool record = a.get_or(5, to_flag, true);
  const RunOptions opts = read_puzzle_tuning(a, 6);

  ImplicitState start = py_to_state(start_obj);
  ImplicitState goal = py_to_state(goal_obj);
  SharedSlot slot = new_error_slot();
  const PyImplicitGraph space(successors, slot);
  PyHeuristic<ImplicitState> h(heuristic == Py_None ? nullptr : heuristic, slot);
  // Every step calls back into Python, so the lock stays held throughout.
  SearchResult<ImplicitState> result = run_algo(space, std::move(start), std::move(goal), algorithm, h, record, opts);
  raise_parked(*slot);
  return to_py_result(std::move(result));
}

Ref search_hanoi(PyObject*, PyObject* args, PyObject* kwargs) {
  static const Signature sig{"search_hanoi",
                             {"disks", "algorithm", "heuristic", "pegs", "record", "weight", "beam_width",
                              "depth_limit", "max_nodes", "reopen"},
                             1};
  Args a(sig, args, kwargs);
  const std::uint64_t disks = a.get(0, to_count);
  const std::string algorithm = a.get_or(1, to_text, std::string("astar"));
  PyObject* heuristic = a[2];
  const std::uint64_t pegs = a.get_or(3, to_count, std::uint64_t(3));
  const bool record = a.get_or(4, to_flag, true);
  const RunOptions opts = read_puzzle_tuning(a, 5);

  if (disks == 0) throw PyError::value_error("disks must be \u2265 1");
  if (pegs < 3) throw PyError::value_error("pegs must be \u2265 3");
  const Hanoi puzzle = Hanoi::with_pegs(disks, pegs);
  ByteState start = puzzle.start();
  ByteState goal = puzzle.goal();

  SharedSlot slot = new_error_slot();
  HeuristicChoice choice = resolve_heuristic(heuristic, "misplaced");
  SearchResult<ByteState> result;
  if (choice.name) {
    const std::string& name = *choice.name;
    result = without_lock([&] {
      if (name == "misplaced") return run_algo(puzzle, start, goal, algorithm, HanoiMisplaced{}, record, opts);
      if (name == "zero") return run_algo(puzzle, start, goal, algorithm, Zero{}, record, opts);
      throw PyError::value_error("unknown hanoi heuristic: '" + name + "'. Use misplaced, zero, or a callable");
    });
  } else {
    result = run_algo(puzzle, std::move(start), std::move(goal), algorithm,
                      PyHeuristic<ByteState>(choice.callable, slot), record, opts);
  }
  raise_parked(*slot);
  return to_py_result(std::move(result));
}

Ref search_npuzzle(PyObject*, PyObject* args, PyObject* kwargs) {
  static const Signature sig{"search_npuzzle",
                             {"tiles", "algorithm", "heuristic", "goal", "record", "weight", "beam_width",
                              "depth_limit", "max_nodes", "reopen"},
                             1};
  Args a(sig, args, kwargs);
  const std::vector<std::int64_t> tiles = a.get(0, to_i64_list);
  const std::string algorithm = a.get_or(1, to_text, std::string("astar"));
  PyObject* heuristic = a[2];
  std::optional<std::vector<std::int64_t>> goal_tiles;
  if (a[3] != nullptr && a[3] != Py_None) goal_tiles = a.get(3, to_i64_list);
  const bool record = a.get_or(4, to_flag, true);
  const RunOptions opts = read_puzzle_tuning(a, 5);

  const std::size_t n = tiles.size();
  const auto side = std::size_t(std::llround(std::sqrt(double(n))));
  if (n == 0 || side * side != n) {
    throw PyError::value_error("tiles length must be a non-zero perfect square (9, 16, 25, \u2026)");
  }
  // Tiles are bytes in the core: a larger board cannot be represented, and
  // narrowing its tiles would search a different puzzle.
  if (n > kMaxBoardCells) {
    throw PyError::value_error("boards of more than 256 cells (side 16) are not supported; got " +
                               std::to_string(n) + " tiles");
  }
  check_permutation(tiles, n, "tiles");
  const ByteState start = as_bytes(tiles);
  const NPuzzle puzzle(side);
  ByteState goal;
  if (goal_tiles) {
    if (goal_tiles->size() != n) throw PyError::value_error("goal must have the same length as tiles");
    check_permutation(*goal_tiles, n, "goal");
    goal = as_bytes(*goal_tiles);
  } else {
    goal = puzzle.goal();
  }
  if (!puzzle.is_solvable(start, goal)) {
    throw PyError::value_error("this configuration is not solvable into the goal (parity)");
  }

  SharedSlot slot = new_error_slot();
  HeuristicChoice choice = resolve_heuristic(heuristic, "manhattan");
  SearchResult<ByteState> result;
  if (choice.name) {
    const std::string& name = *choice.name;
    result = without_lock([&] {
      if (name == "manhattan") {
        return run_algo(puzzle, start, goal, algorithm, PuzzleManhattan{side}, record, opts);
      }
      if (name == "misplaced") return run_algo(puzzle, start, goal, algorithm, PuzzleMisplaced{}, record, opts);
      if (name == "zero") return run_algo(puzzle, start, goal, algorithm, Zero{}, record, opts);
      throw PyError::value_error("unknown npuzzle heuristic: '" + name +
                                 "'. Use manhattan, misplaced, zero, or a callable h(state, goal) -> float");
    });
  } else {
    result = run_algo(puzzle, start, goal, algorithm, PyHeuristic<ByteState>(choice.callable, slot), record, opts);
  }
  raise_parked(*slot);
  return to_py_result(std::move(result));
}

Ref search_wordladder(PyObject*, PyObject* args, PyObject* kwargs) {
  static const Signature sig{"search_wordladder",
                             {"start", "goal", "words", "algorithm", "heuristic", "record", "weight", "beam_width",
                              "depth_limit", "max_nodes", "reopen"},
                             3};
  Args a(sig, args, kwargs);
  const std::string start_text = a.get(0, to_text);
  const std::string goal_text = a.get(1, to_text);
  std::vector<std::string> words = a.get(2, to_text_list);
  const std::string algorithm = a.get_or(3, to_text, std::string("astar"));
  PyObject* heuristic = a[4];
  const bool record = a.get_or(5, to_flag, true);
  const RunOptions opts = read_puzzle_tuning(a, 6);

  Word start = to_lower(start_text);
  Word goal = to_lower(goal_text);
  if (start.size() != goal.size()) throw PyError::value_error("start and goal must have the same length");
  WordLadder ladder(words);
  words.clear();
  ladder.words.insert(to_lower(start));
  ladder.words.insert(to_lower(goal));

  SharedSlot slot = new_error_slot();
  HeuristicChoice choice = resolve_heuristic(heuristic, "hamming");
  SearchResult<Word> result;
  if (choice.name) {
    const std::string& name = *choice.name;
    result = without_lock([&] {
      if (name == "hamming") return run_algo(ladder, start, goal, algorithm, LadderHamming{}, record, opts);
      if (name == "zero") return run_algo(ladder, start, goal, algorithm, Zero{}, record, opts);
      throw PyError::value_error("unknown wordladder heuristic: '" + name + "'. Use hamming, zero, or a callable");
    });
  } else {
    result = run_algo(ladder, std::move(start), std::move(goal), algorithm, PyHeuristic<Word>(choice.callable, slot),
                      record, opts);
  }
  raise_parked(*slot);
  return to_py_result(std::move(result));
}

}  // namespace quorvantile::py
