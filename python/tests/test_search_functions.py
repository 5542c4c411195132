"""The seven search functions: their own checks, failure order and dispatch."""
import math

import pytest
import quorvantile_native as q
from algorithms import ALIASES, NAMES, UNKNOWN_ALGORITHM as UNKNOWN_ALGO
from conftest import needs_bad_alloc, panic_type

# Every algorithm that runs without further arguments ("dls" needs depth_limit).
ALGORITHMS = [name for name in NAMES if name != "dls"]
GRID_HEURISTIC = ("unknown heuristic: '{}'. Available: zero, manhattan, euclidean, octile, or a callable "
                  "h(node, goal) -> float")
HEURISTIC_TYPE = "heuristic must be a name (str) or a callable h(node, goal) -> float"


def never_called(*args):
    raise AssertionError("must not be called")


OWN_ERRORS = [
    (q.search_grid, ("s.G",), {}, "the ASCII map must contain a start 'S' and a goal 'G'"),
    (q.search_grid, ("S..",), {"algorithm": "nope", "heuristic": 5}, "the ASCII map must contain a start 'S' and a goal 'G'"),
    (q.search_grid, ("S.G",), {"heuristic": "Manhattan"}, GRID_HEURISTIC.format("Manhattan")),
    (q.search_grid, ("S.G",), {"heuristic": 5}, HEURISTIC_TYPE),
    (q.search_grid, ("S.G",), {"heuristic": "S\ud800"}, HEURISTIC_TYPE),
    (q.search_grid, ("S.G",), {"heuristic": "bad", "algorithm": "bad"}, GRID_HEURISTIC.format("bad")),
    (q.search_grid, ("S.G",), {"heuristic": "bad", "algorithm": "dls"}, GRID_HEURISTIC.format("bad")),
    (q.search_grid, ("S.G",), {"heuristic": 5, "algorithm": "bad"}, HEURISTIC_TYPE),
    (q.search_grid, ("S.G",), {"algorithm": "BFS"}, UNKNOWN_ALGO.format("BFS")),
    (q.search_grid, ("S.G",), {"algorithm": " bfs"}, UNKNOWN_ALGO.format(" bfs")),
    (q.search_grid, ("S.G",), {"algorithm": "A*"}, UNKNOWN_ALGO.format("A*")),
    (q.search_grid, ("S.G",), {"algorithm": "dls"}, "'dls' requires depth_limit"),
    (q.search_grid, ("S.G",), {"algorithm": "nope", "heuristic": never_called}, UNKNOWN_ALGO.format("nope")),
    (q.search_grid_costs, ([], (0, 0), (0, 0)), {}, "costs must be a non-empty matrix"),
    (q.search_grid_costs, ([[1.0, 0.0]], (0, 0), (0, 1)), {}, "start and goal must be in-bounds, non-wall cells"),
    (q.search_grid_costs, ([[1.0, 1.0]], (-1, 0), (0, 1)), {}, "start and goal must be in-bounds, non-wall cells"),
    (q.search_grid_costs, ([[1.0, 1.0]], (0, 0), (0, 2)), {}, "start and goal must be in-bounds, non-wall cells"),
    (q.search_grid_costs, ([[1.0, 1.0]], (0, 0), (0, 1)), {"heuristic": "nope"}, GRID_HEURISTIC.format("nope")),
    (q.search_grid_costs, ([[1.0, 0.0]], (0, 0), (0, 1)), {"heuristic": 5, "algorithm": "nope"},
     "start and goal must be in-bounds, non-wall cells"),
    (q.search_grid_costs, ([[1.0, 1.0]], (0, 0), (0, 1)), {"heuristic": 5, "algorithm": "nope"}, HEURISTIC_TYPE),
    (q.search_graph, (3, [], 0, 2), {"heuristic": "manhattan"},
     "unknown graph heuristic: 'manhattan'. Use 'zero' or a callable h(node, goal) -> float"),
    (q.search_graph, (3, [(0, 5, 1.0), (7, 0, 1.0)], 0, 1), {}, "edge (0, 5) is out of range for a 3-node graph"),
    (q.search_graph, (3, [(0, 5, 1.0)], 3, 0), {}, "start and goal must be < num_nodes"),
    (q.search_graph, (0, [], 0, 0), {}, "start and goal must be < num_nodes"),
    (q.search_graph, (3, [], 0, 2), {"heuristic": "x", "algorithm": "y"},
     "unknown graph heuristic: 'x'. Use 'zero' or a callable h(node, goal) -> float"),
    (q.search_hanoi, (0,), {"pegs": 2}, "disks must be \u2265 1"),
    (q.search_hanoi, (3,), {"pegs": 2}, "pegs must be \u2265 3"),
    (q.search_hanoi, (3,), {"heuristic": "manhattan"},
     "unknown hanoi heuristic: 'manhattan'. Use misplaced, zero, or a callable"),
    (q.search_npuzzle, ([],), {}, "tiles length must be a non-zero perfect square (9, 16, 25, \u2026)"),
    (q.search_npuzzle, ([1, 0],), {}, "tiles length must be a non-zero perfect square (9, 16, 25, \u2026)"),
    (q.search_npuzzle, ([1, 2, 0],), {}, "tiles length must be a non-zero perfect square (9, 16, 25, \u2026)"),
    (q.search_npuzzle, ([1, 1, 2, 0],), {}, "tiles must be a permutation of 0..3 (0 = blank)"),
    (q.search_npuzzle, ([1, 2, 3, 4],), {}, "tiles must be a permutation of 0..3 (0 = blank)"),
    (q.search_npuzzle, ([1, 2, -1, 0],), {}, "tiles must be a permutation of 0..3 (0 = blank)"),
    (q.search_npuzzle, ([1, 1, 2, 0],), {"goal": [0]}, "tiles must be a permutation of 0..3 (0 = blank)"),
    (q.search_npuzzle, ([1, 2, 3, 0],), {"goal": [1, 2, 3]}, "goal must have the same length as tiles"),
    (q.search_npuzzle, ([1, 2, 3, 0],), {"goal": [0, 0, 1, 2]}, "goal must be a permutation of 0..3 (0 = blank)"),
    (q.search_npuzzle, ([2, 1, 3, 4, 5, 6, 7, 8, 0],), {},
     "this configuration is not solvable into the goal (parity)"),
    (q.search_npuzzle, ([1, 2, 3, 0],), {"heuristic": "hamming"},
     "unknown npuzzle heuristic: 'hamming'. Use manhattan, misplaced, zero, or a callable h(state, goal) -> float"),
    (q.search_wordladder, ("cat", "horse", []), {}, "start and goal must have the same length"),
    (q.search_wordladder, ("\u00e9", "e", []), {}, "start and goal must have the same length"),
    (q.search_wordladder, ("cat", "cot", []), {"heuristic": "manhattan"},
     "unknown wordladder heuristic: 'manhattan'. Use hamming, zero, or a callable"),
    (q.search_implicit, (never_called, 0, 3), {"algorithm": "BFS"}, UNKNOWN_ALGO.format("BFS")),
    (q.search_implicit, (never_called, "a", 1), {}, "implicit-graph states must be an int or a sequence of ints"),
    (q.search_implicit, (never_called, 1.5, 1), {}, "implicit-graph states must be an int or a sequence of ints"),
    (q.search_implicit, (never_called, 2**63, 1), {}, "implicit-graph states must be an int or a sequence of ints"),
    (q.search_implicit, (never_called, (1, "x"), 1), {}, "implicit-graph states must be an int or a sequence of ints"),
    (q.search_implicit, (never_called, 0, {1}), {"algorithm": "nope"},
     "implicit-graph states must be an int or a sequence of ints"),
    (q.sample_maze, ("Open",), {}, "unknown sample maze: 'Open'. Available: open, wall"),
]


@pytest.mark.parametrize("func,args,kwargs,message", OWN_ERRORS)
def test_own_errors_and_their_order(func, args, kwargs, message):
    with pytest.raises(ValueError) as info:
        func(*args, **kwargs)
    assert type(info.value) is ValueError
    assert str(info.value) == message


@pytest.mark.parametrize("call,message", [
    (lambda: q.search_grid("S" * 70000 + "\n" * 40000 + "G", heuristic=5, algorithm="nope"),
     "grid too large: 70000\u00d740001 = 2800070000 cells (max 2147483647)"),
    (lambda: q.search_grid_costs([[], []], (0, 0), (0, 1), heuristic=5), "cost grid must be non-empty"),
])
def test_grid_build_failures_come_before_the_heuristic_and_algorithm_checks(call, message, capfd):
    with pytest.raises(panic_type()) as info:
        call()
    assert str(info.value) == message
    assert message in capfd.readouterr().err


@pytest.mark.parametrize("algorithm", ALGORITHMS + ["dls"])
def test_unknown_heuristic_name_fails_for_every_algorithm(algorithm):
    with pytest.raises(ValueError, match="unknown heuristic: 'nope'"):
        q.search_grid("S.G", algorithm=algorithm, heuristic="nope", depth_limit=5)


def test_grid_finds_the_path_and_reports_none_without_one():
    r = q.search_grid("S.G")
    assert (r.path, r.cost, r.stop_reason, r.found) == ([(0, 0), (0, 1), (0, 2)], 2.0, "goal", True)
    r = q.search_grid("S#G")
    assert (r.path, r.found, r.cost, r.stop_reason) == (None, False, math.inf, "exhausted")


@pytest.mark.parametrize("algorithm", ALGORITHMS)
@pytest.mark.parametrize("maze", ["open", "wall"])
def test_every_algorithm_solves_the_sample_mazes(algorithm, maze):
    r = q.search_grid(q.sample_maze(maze), algorithm=algorithm)
    assert r.found and r.path[0] == (0, 0) and r.path[-1] == {"open": (5, 8), "wall": (4, 8)}[maze]
    assert all(abs(a[0] - b[0]) + abs(a[1] - b[1]) == 1 for a, b in zip(r.path, r.path[1:]))


@pytest.mark.parametrize("alias,name", [*ALIASES.items(), ("dijkstra", "ucs")])
def test_aliases_behave_like_their_names(alias, name):
    maze = q.sample_maze("wall")
    a, b = q.search_grid(maze, algorithm=alias, weight=3.0), q.search_grid(maze, algorithm=name, weight=3.0)
    assert (a.path, a.cost, a.nodes_expanded, a.nodes_generated, a.trace, a.tree) == \
           (b.path, b.cost, b.nodes_expanded, b.nodes_generated, b.trace, b.tree)


def test_parameters_reach_only_the_drivers_that_use_them():
    maze = q.sample_maze("open")
    plain = q.search_grid(maze, algorithm="astar")
    tuned = q.search_grid(maze, algorithm="astar", weight=50.0, beam_width=1, depth_limit=1)
    assert (plain.path, plain.nodes_expanded) == (tuned.path, tuned.nodes_expanded)
    heavy = q.search_grid(maze, algorithm="weighted_astar", weight=50.0)
    assert heavy.nodes_expanded != q.search_grid(maze, algorithm="weighted_astar", weight=0.0).nodes_expanded
    limited = q.search_grid(maze, algorithm="bfs", max_nodes=3)
    assert limited.stop_reason == "node_limit" and not limited.found
    assert q.search_grid(maze, algorithm="iddfs", max_nodes=3).stop_reason == "goal"
    assert q.search_grid(maze, algorithm="beam", beam_width=0).found is False
    assert q.search_grid(maze, algorithm="beam").found  # no beam_width keeps every candidate


def test_depth_limits():
    assert q.search_grid("S.G", algorithm="dls", depth_limit=0).nodes_expanded <= 1
    assert not q.search_grid("S.G", algorithm="dls", depth_limit=1).found
    assert q.search_grid("S.G", algorithm="dls", depth_limit=2).found
    assert not q.search_grid("S" + "." * 5 + "G", algorithm="iddfs", depth_limit=3).found
    assert q.search_grid("S" + "." * 1100 + "G", algorithm="iddfs", record=False).found is False  # deepens to 1000


def test_grid_options():
    assert q.search_grid("S.\n.G", diagonal=True).cost == pytest.approx(1.4142135623730951)
    assert q.search_grid("S#\n.G", diagonal=True).cost == 2.0  # no corner cutting
    assert q.search_grid("S9G").cost == 10.0
    r = q.search_grid_costs([[1.0, 9.0], [9.0, 4.0]], (0, 0), (1, 1), diagonal=True)
    assert r.path == [(0, 0), (1, 1)] and r.cost == 4.0 * 1.4142135623730951
    r = q.search_grid_costs([[1.0, 2.5], [float("nan"), 4.0]], (0, 0), (1, 1), diagonal=True)
    assert r.path == [(0, 0), (0, 1), (1, 1)] and r.cost == 6.5
    for h in ["zero", "manhattan", "euclidean", "octile"]:
        assert q.search_grid(q.sample_maze("wall"), heuristic=h).cost == 20.0


def test_graph_search():
    edges = [(0, 1, 4.0), (0, 2, 1.0), (2, 1, 1.0)]
    assert q.search_graph(3, edges, 0, 1, algorithm="ucs").path == [0, 2, 1]
    assert q.search_graph(3, edges, 0, 1, algorithm="ucs", heuristic="zero").cost == 2.0
    assert q.search_graph(3, edges, 1, 0, undirected=False).found is False
    assert q.search_graph(2, [(0, 1, -3.5)], 0, 1).cost == -3.5
    assert math.isnan(q.search_graph(2, [(0, 1, math.nan)], 0, 1).cost)


@pytest.mark.parametrize("call", [
    lambda: q.search_graph(2**64 - 1, [], 0, 1),  # one offset per node plus one would wrap
    lambda: q.search_graph(2**62, [(0, 1, 1.0)], 0, 1),
    lambda: q.search_hanoi(2**64 - 1),
    pytest.param(lambda: q.search_hanoi(2**62), marks=needs_bad_alloc),  # 2^62 one-byte disks
])
def test_sizes_that_cannot_be_held_raise_memory_error(call):
    with pytest.raises(MemoryError):
        call()


def test_puzzles():
    r = q.search_hanoi(3)
    assert (len(r.path), r.cost, r.path[0], r.path[-1]) == (8, 7.0, (0, 0, 0), (2, 2, 2))
    assert q.search_hanoi(2, pegs=4).cost == 3.0
    assert q.search_npuzzle([0]).path == [(0,)]
    r = q.search_npuzzle([1, 2, 3, 4, 5, 6, 7, 8, 0])
    assert (r.cost, r.path) == (0.0, [(1, 2, 3, 4, 5, 6, 7, 8, 0)])
    r = q.search_npuzzle([1, 2, 3, 4, 5, 6, 0, 7, 8], goal=(1, 2, 3, 4, 5, 6, 7, 8, 0))
    assert r.cost == 2.0 and all(type(s) is tuple for s in r.path)
    assert q.search_npuzzle([0, 1, 2, 3], goal=[1, 0, 2, 3]).path == [(0, 1, 2, 3), (1, 0, 2, 3)]
    for h in ["manhattan", "misplaced", "zero"]:
        assert q.search_npuzzle([1, 2, 3, 4, 5, 6, 0, 7, 8], heuristic=h).cost == 2.0
    r = q.search_wordladder("Cat", "cot", [])
    assert r.path == ["cat", "cot"]
    assert q.search_wordladder("\u00e9", "ab", []).found is False  # same byte length is enough
    assert q.search_wordladder("cold", "warm", ["CORD", "card", "ward", "word", "worm", "corm"],
                               heuristic="zero", algorithm="bfs").cost == 4.0


def test_boards_larger_than_256_cells_are_refused():
    tiles = list(range(1, 289)) + [0]  # 17 x 17
    with pytest.raises(ValueError, match="more than 256 cells"):
        q.search_npuzzle(tiles)
    side16 = list(range(1, 256)) + [0]
    assert q.search_npuzzle(side16).cost == 0.0
