"""Smoke test for one interpreter: import, __all__, one call of every function.

Plain Python (no pytest), so that it runs under every interpreter the stable-ABI
binary must serve:  PYTHONPATH=<build>/python <python> python/tests/smoke.py
"""
import math
import os
import sys

import quorvantile_native as q

EXPECTED_ALL = [
    "search_grid", "search_grid_costs", "search_graph", "search_implicit", "gen_erdos_renyi",
    "gen_barabasi_albert", "gen_watts_strogatz", "sample_maze", "random_maze_ascii", "bellman_ford",
    "floyd_warshall", "search_npuzzle", "search_hanoi", "search_wordladder", "SearchResult", "ShortestPaths",
    "AllPairs",
]


def check(label, condition):
    if not condition:
        raise SystemExit(f"smoke: {label} failed under Python {sys.version.split()[0]}")


def main():
    check("__all__", q.__all__ == EXPECTED_ALL)
    check("__doc__", q.__doc__ == "")
    check("search_grid", q.search_grid("S.G").path == [(0, 0), (0, 1), (0, 2)])
    check("search_grid_costs", q.search_grid_costs([[1.0, 2.0]], (0, 0), (0, 1)).cost == 2.0)
    check("search_graph", q.search_graph(3, [(0, 1, 1.0), (1, 2, 1.0)], 0, 2).path == [0, 1, 2])
    check("search_implicit",
          q.search_implicit(lambda s: [(s + 1, 1.0)] if s < 3 else [], 0, 3, heuristic=lambda s, g: g - s).cost == 3.0)
    check("gen_erdos_renyi", len(q.gen_erdos_renyi(4, 1.0, 7)) == 6)
    check("gen_barabasi_albert", len(q.gen_barabasi_albert(8, 1, 0)) == 7)
    check("gen_watts_strogatz", len(q.gen_watts_strogatz(6, 2, 0.0, 1)) == 6)
    check("sample_maze", len(q.sample_maze("open")) == 59)
    check("random_maze_ascii", q.random_maze_ascii(3, 2, 0.0, 7) == "S..\n..G")
    check("bellman_ford", q.bellman_ford(3, [(0, 1, 4.0), (0, 2, 1.0), (2, 1, 1.0)], 0).dist == [0.0, 2.0, 1.0])
    check("floyd_warshall", q.floyd_warshall(2, [(0, 1, 1.5)]).distance(0, 1) == 1.5)
    check("search_npuzzle", q.search_npuzzle([1, 2, 3, 4, 5, 6, 0, 7, 8]).cost == 2.0)
    check("search_hanoi", q.search_hanoi(3).cost == 7.0)
    check("search_wordladder", q.search_wordladder("cat", "dog", ["cot", "cog"]).path == ["cat", "cot", "cog", "dog"])
    check("no path", math.isinf(q.search_grid("S#G").cost))
    try:
        q.SearchResult()
    except TypeError as e:
        check("constructor refusal", str(e) == "No constructor defined for SearchResult")
    else:
        check("constructor refusal", False)
    # The internal-failure exception is a BaseException; its diagnostic goes to
    # fd 2, silenced here to keep the log readable.
    saved = os.dup(2)
    null = os.open(os.devnull, os.O_WRONLY)
    os.dup2(null, 2)
    try:
        q.search_hanoi(3, pegs=17)
    except BaseException as e:
        panic = e
    finally:
        os.dup2(saved, 2)
        os.close(saved)
        os.close(null)
    check("panic", type(panic).__name__ == "PanicException" and not isinstance(panic, Exception))
    print(f"smoke ok: Python {sys.version.split()[0]}")


if __name__ == "__main__":
    main()
