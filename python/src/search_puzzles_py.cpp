// The puzzle searches: search_hanoi, search_npuzzle and search_wordladder.
#include <cmath>
#include <string>
#include <vector>

#include "functions.hpp"
#include "quorvantile/heuristic.hpp"
#include "quorvantile/puzzles/hanoi.hpp"
#include "quorvantile/puzzles/npuzzle.hpp"
#include "quorvantile/puzzles/wordladder.hpp"
#include "search_path.hpp"

namespace quorvantile::py {

namespace {

// None (or absent) for the canonical goal, else the goal's tiles.
std::optional<std::vector<std::int64_t>> to_optional_tiles(PyObject* obj) {
  // The None case leaves the goal empty, so the build falls back to the board's own goal instead
  // of reading tiles.
  if (obj == Py_None) return std::nullopt;
  return to_i64_list(obj);
}

// The largest N-puzzle board: a tile must fit in one byte.
constexpr std::size_t kMaxBoardCells = 256;

// Accepts only values in 0..n-1 with none repeated, but never checks the length, so each caller
// must first ensure values.size() == n. Example with n = 4: [1, 2, 3, 3] fails at the second 3,
// which was already seen, and [0, 1, 2, 5] fails because 5 >= 4. The sign test runs before the
// unsigned cast, so -1 is rejected rather than wrapping to a huge index.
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

// The narrowing cast loses nothing only after check_permutation and the 256-cell limit have
// bounded every value to 0..255.
ByteState as_bytes(const std::vector<std::int64_t>& values) {
  ByteState out;
  out.reserve(values.size());
  for (std::int64_t v : values) out.push_back(std::uint8_t(v));
  return out;
}

// ---- search_hanoi ---------------------------------------------------------------

constexpr auto kHanoi = param_table("search_hanoi", param("disks"), kAlgorithmParam, kHeuristicParam, param("pegs", 3),
                                    kRecordParam, kTuningParams, kReopenParam);

constexpr const char kHanoiDoc[] =
    "Solve the **Towers of Hanoi** with `disks` disks over `pegs` pegs (default 3).\n"
    "\n"
    "Start = every disk on peg 0; goal = every disk on the last peg. A state in the\n"
    "result is a tuple `peg_of_disk[d]` (disk 0 = smallest). `heuristic` is\n"
    "`\"misplaced\"` (default), `\"zero\"`, or a callable `h(state, goal) -> float`.\n"
    "The classic 3-peg optimum is `2^disks − 1` moves.";

// The first entry is the default, so an omitted heuristic means "misplaced". An unknown name such
// as "foo" yields "unknown hanoi heuristic: 'foo'. Use misplaced, zero, or a callable".
constexpr auto kHanoiHeuristics = heuristic_table("unknown hanoi heuristic: '", "'. Use misplaced, zero, or a callable",
                                                  named("misplaced", HanoiMisplaced{}), named("zero", Zero{}));

Ref hanoi_body(PyObject*, PyObject* args, PyObject* kwargs) {
  BoundArgs<kHanoi> a(args, kwargs);
  const std::uint64_t disks = a.get<"disks">(to_count);
  std::string algorithm = a.get<"algorithm">(to_text);
  PyObject* heuristic = a.object<"heuristic">();
  const std::uint64_t pegs = a.get<"pegs">(to_count);
  const bool record = a.get<"record">(to_flag);
  RunOptions opts = read_tuning(a);
  opts.reopen = a.get<"reopen">(to_flag);

  const auto build = [&] {
    // These range checks sit inside build rather than with the conversions, so they are raised
    // first, before a bad heuristic argument and before an unknown heuristic name.
    if (disks == 0) throw PyError::value_error("disks must be \u2265 1");
    if (pegs < 3) throw PyError::value_error("pegs must be \u2265 3");
    Hanoi puzzle = Hanoi::with_pegs(disks, pegs);
    ByteState start = puzzle.start();
    ByteState goal = puzzle.goal();
    // Start and goal are taken from the puzzle before it is moved into the task; reading them
    // afterwards would query a moved-from object.
    return SearchTask<Hanoi>{std::move(puzzle), std::move(start), std::move(goal)};
  };
  return run_search({std::move(algorithm), heuristic, record, opts}, kHanoiHeuristics, build);
}

// ---- search_npuzzle -------------------------------------------------------------

constexpr auto kNPuzzle = param_table("search_npuzzle", param("tiles"), kAlgorithmParam, kHeuristicParam,
                                      param("goal", None), kRecordParam, kTuningParams, kReopenParam);

constexpr const char kNPuzzleDoc[] =
    "Solve a sliding-tile **N-puzzle** (3×3 → 8-puzzle, 4×4 → 15-puzzle, …).\n"
    "\n"
    "`tiles` is the flat, row-major start state with `0` for the blank; its length\n"
    "must be a perfect square. `goal` defaults to the canonical `1, 2, …, n−1, 0`.\n"
    "States in the result are tuples of ints. `heuristic` is `\"manhattan\"`\n"
    "(default), `\"misplaced\"`, `\"zero\"`, or a callable `h(state, goal) -> float`.\n"
    "Raises if the configuration is not solvable into the goal (parity).";

Ref npuzzle_body(PyObject*, PyObject* args, PyObject* kwargs) {
  BoundArgs<kNPuzzle> a(args, kwargs);
  const std::vector<std::int64_t> tiles = a.get<"tiles">(to_i64_list);
  std::string algorithm = a.get<"algorithm">(to_text);
  PyObject* heuristic = a.object<"heuristic">();
  const std::optional<std::vector<std::int64_t>> goal_tiles = a.get<"goal">(to_optional_tiles);
  const bool record = a.get<"record">(to_flag);
  RunOptions opts = read_tuning(a);
  opts.reopen = a.get<"reopen">(to_flag);

  const std::size_t n = tiles.size();
  // Rounding, not truncation, protects against sqrt landing just below an exact root. For n = 9
  // the side is 3; for n = 10 it is also 3, and 3 * 3 != 10 is rejected at the length check.
  const auto side = std::size_t(std::llround(std::sqrt(double(n))));
  const auto build = [&] {
    // The zero test is needed because an empty board gives side 0, and 0 * 0 == 0 would otherwise
    // pass as a perfect square.
    if (n == 0 || side * side != n) {
      throw PyError::value_error("tiles length must be a non-zero perfect square (9, 16, 25, \u2026)");
    }
    // Tiles are bytes in the core: a larger board cannot be represented, and
    // narrowing its tiles would search a different puzzle.
    if (n > kMaxBoardCells) {
      throw PyError::value_error("boards of more than 256 cells (side 16) are not supported; got " + std::to_string(n) +
                                 " tiles");
    }
    check_permutation(tiles, n, "tiles");
    // The goal starts empty and is filled in below from either the given tiles or the board's
    // canonical goal.
    SearchTask<NPuzzle> task{NPuzzle(side), as_bytes(tiles), {}};
    if (goal_tiles) {
      // The length is compared before check_permutation, which relies on the caller for it.
      if (goal_tiles->size() != n) throw PyError::value_error("goal must have the same length as tiles");
      check_permutation(*goal_tiles, n, "goal");
      task.goal = as_bytes(*goal_tiles);
    } else {
      task.goal = task.space.goal();
    }
    // Solvability is tested last, on a start and a goal that are already validated byte
    // permutations of the same size.
    if (!task.space.is_solvable(task.start, task.goal)) {
      throw PyError::value_error("this configuration is not solvable into the goal (parity)");
    }
    return task;
  };
  // This table is a per-call local rather than a constexpr global because the Manhattan heuristic
  // needs the board side. Manhattan is listed first, so it is the default.
  const auto heuristics = heuristic_table(
      "unknown npuzzle heuristic: '", "'. Use manhattan, misplaced, zero, or a callable h(state, goal) -> float",
      named("manhattan", PuzzleManhattan{side}), named("misplaced", PuzzleMisplaced{}), named("zero", Zero{}));
  return run_search({std::move(algorithm), heuristic, record, opts}, heuristics, build);
}

// ---- search_wordladder ----------------------------------------------------------

constexpr auto kWordLadder = param_table("search_wordladder", param("start"), param("goal"), param("words"),
                                         kAlgorithmParam, kHeuristicParam, kRecordParam, kTuningParams, kReopenParam);

constexpr const char kWordLadderDoc[] =
    "Solve a **word ladder** from `start` to `goal` over a `words` dictionary\n"
    "(equal-length lowercase words; `start`/`goal` are added automatically so the\n"
    "endpoints are valid nodes). Each step changes exactly one letter. `heuristic`\n"
    "is `\"hamming\"` (default), `\"zero\"`, or a callable `h(word, goal) -> float`.";

constexpr auto kWordLadderHeuristics =
    heuristic_table("unknown wordladder heuristic: '", "'. Use hamming, zero, or a callable",
                    named("hamming", LadderHamming{}), named("zero", Zero{}));

Ref wordladder_body(PyObject*, PyObject* args, PyObject* kwargs) {
  BoundArgs<kWordLadder> a(args, kwargs);
  const std::string start_text = a.get<"start">(to_text);
  const std::string goal_text = a.get<"goal">(to_text);
  std::vector<std::string> words = a.get<"words">(to_text_list);
  std::string algorithm = a.get<"algorithm">(to_text);
  PyObject* heuristic = a.object<"heuristic">();
  const bool record = a.get<"record">(to_flag);
  RunOptions opts = read_tuning(a);
  opts.reopen = a.get<"reopen">(to_flag);

  const auto build = [&] {
    // Both endpoints are lower-cased before their lengths are compared, so the length check
    // applies to the same text that gets searched.
    Word start = to_lower(start_text);
    Word goal = to_lower(goal_text);
    if (start.size() != goal.size()) throw PyError::value_error("start and goal must have the same length");
    SearchTask<WordLadder> task{WordLadder(words), std::move(start), std::move(goal)};
    // After the space is constructed the words vector is never read again, so it is emptied here.
    words.clear();
    // The dictionary holds only what went through lower-casing on its way in, so
    // the endpoints take that step once more; on lower-case text it changes nothing.
    task.space.words.insert(to_lower(task.start));
    task.space.words.insert(to_lower(task.goal));
    return task;
  };
  return run_search({std::move(algorithm), heuristic, record, opts}, kWordLadderHeuristics, build);
}

}  // namespace

// Each of these three entries binds a body to its parameter table and docstring as the
// Python-visible function.
PyMethodDef functions::search_npuzzle = method_def(kNPuzzle, method<npuzzle_body>(), kNPuzzleDoc);
PyMethodDef functions::search_hanoi = method_def(kHanoi, method<hanoi_body>(), kHanoiDoc);
PyMethodDef functions::search_wordladder = method_def(kWordLadder, method<wordladder_body>(), kWordLadderDoc);

}  // namespace quorvantile::py
