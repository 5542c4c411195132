"""A search that runs out of memory gives all of it back.

Runs in a child process whose address space is capped a little above what it
already uses before each call, so that the search's tables fail to grow. After
every MemoryError the bytes malloc has handed out (glibc's mallinfo2) must be
back where they were before the call, and the next search must work.
"""
import json
import os

import pytest
from conftest import run_python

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
    records = [json.loads(line) for line in run_python(CHILD).splitlines()]
    assert [r["call"] for r in records] == ["hanoi", "grid", "graph"] * 2
    for r in records:
        # A grid may run on a per-cell store that fits where node tables do
        # not; either way nothing of the call may stay behind.
        expected = {"MemoryError", "not found"} if r["call"] == "grid" else {"MemoryError"}
        assert r["outcome"] in expected, r
        assert abs(r["after"] - r["before"]) < 4 * 2**20, r
        assert r["small"] == 7.0, r


OPEN_GRID = r"""
def open_grid(side):
    rows = ["." * side] * side
    rows[0] = "S" + "." * (side - 1)
    rows[-1] = "." * (side - 1) + "G"
    return "\n".join(rows)
"""

HELD = OPEN_GRID + r"""
import ctypes, gc
import quorvantile_native as q

libc = ctypes.CDLL(None)

def held():
    # Resident bytes in anonymous mappings of 2 MiB and more: what the allocator
    # maps for large blocks, and whatever else a search might keep mapped.
    total = size = 0
    anonymous = False
    with open("/proc/self/smaps") as f:
        for line in f:
            fields = line.split()
            if "-" in fields[0] and ":" not in fields[0]:
                lo, hi = (int(x, 16) for x in fields[0].split("-"))
                size, anonymous = hi - lo, len(fields) < 6
            elif fields[0] == "Rss:" and anonymous and size >= 2 << 20:
                total += int(fields[1]) * 1024
    return total

gc.collect(); libc.malloc_trim(0)
before = held()
for side in (4000, 3000, 2000, 1500, 3900, 700):
    text = open_grid(side)
    assert q.search_grid(text, algorithm="bfs", record=False).found
    del text
gc.collect(); libc.malloc_trim(0)
print(held() - before)
"""

# Two calls of different kinds under an address-space limit: the grid search must
# give its memory back so that the graph search fits where it would fit alone.
UNRELATED = OPEN_GRID + r"""
import os, resource
import quorvantile_native as q

text = open_grid(4000)
mapped = int(open("/proc/self/statm").read().split()[0]) * os.sysconf("SC_PAGE_SIZE")
resource.setrlimit(resource.RLIMIT_AS, (mapped + (700 << 20), resource.RLIM_INFINITY))
assert q.search_grid(text, algorithm="bfs", record=False).found
del text
print(q.search_graph(40_000_000, [(0, 1, 1.0)], 0, 1).path)
"""


# AddressSanitizer keeps freed memory in quarantine, so only a plain allocator
# shows what a call gives back.
@pytest.mark.skipif(os.environ.get("QUORVANTILE_SANITIZED") == "1",
                    reason="AddressSanitizer keeps freed memory in quarantine")
def test_big_grid_searches_keep_no_memory():
    assert int(run_python(HELD)) <= 16 * 2**20


@pytest.mark.needs_bad_alloc
def test_a_grid_search_leaves_room_for_the_next_call():
    assert run_python(UNRELATED).strip() == "[0, 1]"
