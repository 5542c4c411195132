"""Searches with a built-in heuristic run without the interpreter lock."""
import threading
import time

import pytest
import quorvantile_native as q



def open_map(side):
    return "\n".join(["S" + "." * (side - 1)] + ["." * side] * (side - 2) + ["." * (side - 1) + "G"])


def main_thread_progress_during(search):
    """Timestamps the main thread takes while `search` runs on a worker."""
    window = {}
    done = threading.Event()

    def worker():
        try:
            window["start"] = time.perf_counter()
            search()
            window["end"] = time.perf_counter()
        finally:
            done.set()

    stamps = []
    t = threading.Thread(target=worker)
    t.start()
    while not done.is_set():
        stamps.append(time.perf_counter())
    t.join()
    start, end = window["start"], window["end"]
    margin = (end - start) * 0.1
    return end - start, [s for s in stamps if start + margin < s < end - margin]


def test_main_thread_runs_during_a_built_in_heuristic_search():
    duration, inside = main_thread_progress_during(
        lambda: q.search_grid(open_map(700), algorithm="bfs", record=False))
    # Holding the lock, a native search never lets the main thread run a single
    # bytecode until it returns.
    assert duration > 0.02
    assert len(inside) > 1000


EDGES = [(i, i + 1, 1.0) for i in range(199999)]


@pytest.mark.parametrize("search", [
    lambda: q.search_grid_costs([[1.0] * 700] * 700, (0, 0), (699, 699), algorithm="bfs", record=False),
    lambda: q.search_graph(200000, EDGES, 0, 199999, heuristic="zero", record=False),
    lambda: q.search_hanoi(11, algorithm="bfs", record=False),
    lambda: q.search_npuzzle([8, 6, 7, 2, 5, 4, 3, 0, 1], algorithm="bfs", record=False),
])
def test_every_built_in_space_searches_without_the_lock(search):
    duration, inside = main_thread_progress_during(search)
    assert duration > 0.02
    assert len(inside) > 1000


def test_concurrent_searches_share_nothing():
    results = {}

    def run(name, maze, algorithm):
        results[name] = q.search_grid(q.sample_maze(maze), algorithm=algorithm)

    threads = [threading.Thread(target=run, args=(i, m, a))
               for i, (m, a) in enumerate([(m, a) for m in ("open", "wall") for a in ("bfs", "astar", "ida_star")] * 4)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    expected = {m: q.search_grid(q.sample_maze(m)).cost for m in ("open", "wall")}
    assert all(results[i].cost == expected[("open", "wall")[(i // 3) % 2]] for i in results)
