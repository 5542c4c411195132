"""Benchmark of the Python module (a script, not a timed test).

    PYTHONPATH=<build>/python /usr/bin/python3 bench/python_bench.py

1. search_grid "astar" on a 1000 x 1000 random maze, record=False and record=True.
2. The same search run by 1, 2, 4 and 8 threads at once: searches with a built-in
   heuristic release the interpreter lock, so throughput grows with the threads
   (up to the machine's cores).
3. Conversion of the result: record=True minus record=False per trace and tree
   entry, over growing mazes, for a breadth-first and an A* search (the default
   call); a constant cost per entry means the conversion is linear. The search
   itself is taken out (record=True also makes it record), so what remains is
   turning the trace, tree and path into Python objects.
"""
import os
import statistics
import threading
import time

import quorvantile_native as q


def maze(side, seed=7):
    return q.random_maze_ascii(side, side, 0.2, seed)


def best_of(fn, repeat=5):
    times = []
    for _ in range(repeat):
        t = time.perf_counter()
        result = fn()
        times.append(time.perf_counter() - t)
        del result  # freeing a large result is not part of the call
    return min(times), statistics.median(times)


def single(side=1000):
    m = maze(side)
    r = q.search_grid(m, algorithm="astar", record=False)
    print(f"astar on a {side}x{side} random maze: found={r.found} cost={r.cost:g} expanded={r.nodes_expanded}")
    for record in (False, True):
        best, median = best_of(lambda: q.search_grid(m, algorithm="astar", record=record))
        print(f"  record={record!s:5}  call best {best * 1e3:8.2f} ms  median {median * 1e3:8.2f} ms"
              f"  (search alone {q.search_grid(m, algorithm='astar', record=record).elapsed * 1e3:.2f} ms)")


def threaded(side=1000, per_thread=4):
    m = maze(side)
    print(f"throughput, astar on {side}x{side}, record=False ({os.cpu_count()} cpus):")
    base = None
    for threads in (1, 2, 4, 8):
        barrier = threading.Barrier(threads + 1)

        def work():
            barrier.wait()
            for _ in range(per_thread):
                q.search_grid(m, algorithm="astar", record=False)

        pool = [threading.Thread(target=work) for _ in range(threads)]
        for t in pool:
            t.start()
        barrier.wait()
        start = time.perf_counter()
        for t in pool:
            t.join()
        elapsed = time.perf_counter() - start
        rate = threads * per_thread / elapsed
        base = base or rate
        print(f"  {threads} thread(s): {rate:7.2f} searches/s  speed-up x{rate / base:.2f}")


def outside_search(m, algorithm, record, repeat=3):
    """The least time a call spends outside its search (not counting freeing the result)."""
    best = float("inf")
    for _ in range(repeat):
        t = time.perf_counter()
        r = q.search_grid(m, algorithm=algorithm, record=record)
        best = min(best, time.perf_counter() - t - r.elapsed)
        del r
    return best


def trace_conversion():
    print("result conversion (record=True minus record=False, search time taken out), per trace + tree entry:")
    for algorithm in ("bfs", "astar"):
        for side in (250, 500, 1000):
            m = maze(side)
            r = q.search_grid(m, algorithm=algorithm)
            entries = len(r.trace) + len(r.tree)
            del r
            with_record = outside_search(m, algorithm, True)
            without = outside_search(m, algorithm, False)
            print(f"  {algorithm:5} {side:5}x{side:<5} {entries:8} entries  "
                  f"{(with_record - without) / entries * 1e9:7.1f} ns/entry")


if __name__ == "__main__":
    single()
    threaded()
    trace_conversion()
