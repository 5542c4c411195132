#pragma once
// IDA* on sliding-tile boards of at most 16 cells under the Manhattan estimate,
// on a representation made for it: a board packed four bits a cell into one
// word, the estimate carried along and changed by the moved tile alone, and the
// on-path set a small table of packed boards. `npuzzle_ida_star` takes this
// route whenever the boards qualify, and the general walk otherwise.
#include <optional>

#include "quorvantile/puzzles/npuzzle.hpp"
#include "quorvantile/search.hpp"

namespace quorvantile {

// The IDA* result, untimed, with the same bounds, counts, trace and path as the
// general walk; nothing when the boards do not qualify. They qualify when the
// side is 2 to 4, the estimate is for the same side, and start and goal are
// both permutations of 0 .. side*side - 1.
std::optional<SearchResult<ByteState>> ida_star_packed(const NPuzzle& puzzle, const ByteState& start,
                                                       const ByteState& goal, const PuzzleManhattan& heuristic,
                                                       bool record);

// IDA* ("ida_star") on a sliding-tile puzzle under its Manhattan estimate, timed:
// on packed boards when they qualify, else on the general walk; either way with
// the same result.
SearchResult<ByteState> npuzzle_ida_star(const NPuzzle& puzzle, const ByteState& start, const ByteState& goal,
                                         const PuzzleManhattan& heuristic, bool record);

}  // namespace quorvantile
