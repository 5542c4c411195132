"""A search that runs out of memory gives all of it back.

Runs in a child process whose address space is capped a little above what it
already uses before each call, so that the search's tables fail to grow. After
every MemoryError the bytes malloc has handed out (glibc's mallinfo2) must be
back where they were before the call, and the next search must work.
"""
import json
import os
import subprocess
import sys

import pytest

CHILD = r"""
import ctypes, json, resource
import quorvantile_native as q

class Mallinfo2(ctypes.Structure):
    _fields_ = [(name, ctypes.c_size_t) for name in ("arena", "ordblks", "smblks", "hblks", "hblkhd",
                                                     "usmblks", "fsmblks", "uordblks", "fordblks", "keepcost")]

libc = ctypes.CDLL(None)
libc.mallinfo2.restype = Mallinfo2

def in_use():
    info = libc.mallinfo2()
    return info.uordblks + info.hblkhd

def mapped():
    with open("/proc/self/statm") as f:
        return int(f.read().split()[0]) * resource.getpagesize()

def cap(headroom_mib):
    resource.setrlimit(resource.RLIMIT_AS, (mapped() + headroom_mib * 2**20, resource.RLIM_INFINITY))

# An open 6000 x 6000 grid whose goal is walled off: the whole grid is reached.
side = 6000
rows = ["." * side] * side
rows[0] = "S" + rows[0][1:]
rows[-2] = rows[-2][:-1] + "#"
rows[-1] = rows[-1][:-2] + "#G"
grid = "\n".join(rows)
del rows
# A path of a million edges.
n = 1_000_000
edges = [(i, i + 1, 1.0) for i in range(n)]

calls = [
    ("hanoi", 150, lambda: q.search_hanoi(24, "bfs", pegs=4, record=False)),
    ("grid", 400, lambda: q.search_grid(grid, "bfs", record=False)),
    ("graph", 100, lambda: q.search_graph(n + 1, edges, 0, n, "bfs", record=False)),
]
for name, headroom, call in calls * 2:
    before = in_use()
    cap(headroom)
    try:
        outcome = "found" if call().found else "not found"
    except MemoryError:
        outcome = "MemoryError"
    resource.setrlimit(resource.RLIMIT_AS, (resource.RLIM_INFINITY, resource.RLIM_INFINITY))
    after = in_use()
    small = q.search_hanoi(3, "bfs").cost
    print(json.dumps({"call": name, "outcome": outcome, "before": before, "after": after, "small": small}))
"""


@pytest.mark.needs_bad_alloc
def test_memory_error_leaves_nothing_behind():
    env = {**os.environ, "PYTHONPATH": os.pathsep.join(sys.path)}
    run = subprocess.run([sys.executable, "-c", CHILD], capture_output=True, text=True, env=env, timeout=120)
    assert run.returncode == 0, run.stderr
    records = [json.loads(line) for line in run.stdout.splitlines()]
    assert [r["call"] for r in records] == ["hanoi", "grid", "graph"] * 2
    for r in records:
        # A grid may run on a per-cell store that fits where node tables do
        # not; either way nothing of the call may stay behind.
        expected = {"MemoryError", "not found"} if r["call"] == "grid" else {"MemoryError"}
        assert r["outcome"] in expected, r
        assert abs(r["after"] - r["before"]) < 4 * 2**20, r
        assert r["small"] == 7.0, r
