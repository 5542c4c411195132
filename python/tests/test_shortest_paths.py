"""bellman_ford, floyd_warshall and their result classes ShortestPaths and AllPairs."""
import math
import sys
import threading
import time

import pytest
import quorvantile_native as q
from conftest import needs_bad_alloc

INF = math.inf
DETOUR = [(0, 1, 4.0), (0, 2, 1.0), (2, 1, 1.0)]


# ---- bellman_ford ---------------------------------------------------------------

@pytest.mark.parametrize("n, edges, source, undirected, dist, pred, cycle", [
    (3, DETOUR, 0, False, [0.0, 2.0, 1.0], [None, 2, 0], False),
    (3, [(0, 1, 2.0), (0, 2, 1.0), (2, 1, 1.0)], 0, False, [0.0, 2.0, 1.0], [None, 0, 0], False),
    (3, [(0, 1, 1.0), (1, 2, -3.0), (2, 1, 1.0)], 0, False, None, None, True),
    (2, [(0, 1, -1.0)], 0, True, None, None, True),
    (1, [(0, 0, -1.0)], 0, False, [0.0], [None], True),
    (3, [(1, 2, 1.0)], 0, False, [0.0, INF, INF], [None, None, None], False),
    (2, [(0, 1, math.nan)], 0, False, [0.0, INF], [None, None], False),
    (3, [(0, 1, -INF), (1, 2, 1.0)], 0, False, [0.0, -INF, INF], [None, 0, None], False),
])
def test_bellman_ford_results(n, edges, source, undirected, dist, pred, cycle):
    r = q.bellman_ford(n, edges, source, undirected=undirected)
    assert r.source == source
    assert r.negative_cycle is cycle
    if dist is not None:
        assert r.dist == dist
        assert r.pred == pred
    assert repr(r) == str(r) == \
        f"ShortestPaths(source={source}, nodes={n}, negative_cycle={'true' if cycle else 'false'})"


def test_bellman_ford_paths():
    r = q.bellman_ford(4, DETOUR, 0)
    assert r.path_to(1) == [0, 2, 1]
    assert r.path_to(0) == [0]
    assert r.path_to(3) is None          # unreachable
    assert r.path_to(7) is None          # not a node
    assert r.path_to(2**64 - 1) is None
    assert r.path_to(target=2) == [0, 2]
    # Predecessors looping through a negative self-loop give no path.
    loop = q.bellman_ford(3, [(0, 1, 1.0), (1, 1, -1.0), (1, 2, 1.0)], 0)
    assert loop.negative_cycle and loop.path_to(1) is None and loop.path_to(2) is None
    # A -inf distance has no path.
    assert q.bellman_ford(2, [(0, 1, -INF)], 0).path_to(1) is None


@pytest.mark.parametrize("args, message", [
    ((0, [], 0), "source must be < num_nodes"),
    ((2, [(0, 5, 1.0)], 3), "source must be < num_nodes"),   # the source is checked first
    ((3, [(0, 5, 1.0)], 0), "edge (0, 5) is out of range for a 3-node graph"),
    ((3, [(0, 1, 1.0), (7, 0, 1.0), (9, 9, 1.0)], 0), "edge (7, 0) is out of range for a 3-node graph"),
])
def test_bellman_ford_checks(args, message):
    with pytest.raises(ValueError) as e:
        q.bellman_ford(*args)
    assert str(e.value) == message


def test_fresh_lists_on_every_read():
    r = q.bellman_ford(3, DETOUR, 0)
    assert r.dist is not r.dist and r.pred is not r.pred
    r.dist.append(9.0)
    r.pred[0] = 5
    assert r.dist == [0.0, 2.0, 1.0] and r.pred == [None, 2, 0]
    a = q.floyd_warshall(3, DETOUR)
    m = a.matrix()
    m[0][0] = 99.0
    assert a.matrix()[0][0] == 0.0 and a.matrix() is not a.matrix()


# ---- floyd_warshall -------------------------------------------------------------

def test_floyd_warshall_worked_example():
    a = q.floyd_warshall(3, DETOUR)
    assert a.num_nodes == 3 and a.negative_cycle is False
    assert a.matrix() == [[0.0, 2.0, 1.0], [INF, 0.0, INF], [INF, 1.0, 0.0]]
    assert a.distance(0, 1) == 2.0
    assert a.distance(1, 0) == INF
    assert a.distance(0, 3) == INF and a.distance(2**64 - 1, 0) == INF
    assert a.path(0, 1) == [0, 2, 1]
    assert a.path(from_=1, to=1) == [1]
    assert a.path(1, 0) is None and a.path(0, 3) is None
    assert repr(a) == str(a) == "AllPairs(num_nodes=3, negative_cycle=false)"


def test_floyd_warshall_empty_and_undirected():
    a = q.floyd_warshall(0, [])
    assert (a.num_nodes, a.matrix(), a.distance(0, 0), a.path(0, 0)) == (0, [], INF, None)
    u = q.floyd_warshall(3, [(0, 1, 2.0), (1, 2, 3.0)], True)
    assert u.matrix() == [[0.0, 2.0, 5.0], [2.0, 0.0, 3.0], [5.0, 3.0, 0.0]]
    assert u.path(2, 0) == [2, 1, 0]


@pytest.mark.parametrize("edges, entry, value, cycle", [
    ([(0, 1, 5.0), (0, 1, 3.0)], (0, 1), 3.0, False),       # cheapest parallel arc
    ([(1, 1, 4.0)], (1, 1), 0.0, False),                    # positive self-loop ignored
    ([(0, 1, 1.0), (1, 0, -2.0)], (0, 0), -1.0, True),
    ([(0, 1, math.nan)], (0, 1), INF, False),
    ([(0, 1, -INF)], (0, 1), -INF, False),
])
def test_floyd_warshall_arcs(edges, entry, value, cycle):
    a = q.floyd_warshall(2, edges)
    assert a.distance(*entry) == value
    assert a.negative_cycle is cycle
    assert repr(a).endswith(f"negative_cycle={'true' if cycle else 'false'})")


def test_floyd_warshall_negative_cycle_paths_end():
    a = q.floyd_warshall(3, [(0, 1, 1.0), (1, 0, -2.0), (1, 2, 1.0)])
    assert a.negative_cycle
    assert a.path(0, 0) == [0]
    for i in range(3):
        for j in range(3):
            p = a.path(i, j)
            assert p is None or (p[0] == i and p[-1] == j and len(p) <= 3)


def test_floyd_warshall_edge_check():
    with pytest.raises(ValueError, match=r"^edge \(0, 3\) is out of range for a 3-node graph$"):
        q.floyd_warshall(3, [(0, 3, 1.0)])
    with pytest.raises(ValueError, match=r"^edge \(0, 0\) is out of range for a 0-node graph$"):
        q.floyd_warshall(0, [(0, 0, 1.0)])


# n x n matrices that cannot be allocated, or whose size wraps, are a MemoryError
# instead of a crash or a tiny buffer; the module stays usable afterwards.
@pytest.mark.parametrize("n", [2**32, 2**32 + 1, 3037000500, 2**31, pytest.param(10**7, marks=needs_bad_alloc),
                               2**64 - 1])
def test_floyd_warshall_too_large_is_memory_error(n):
    with pytest.raises(MemoryError):
        q.floyd_warshall(n, [])
    assert q.floyd_warshall(2, [(0, 1, 1.0)]).distance(0, 1) == 1.0


# ---- the classes ----------------------------------------------------------------

@pytest.mark.parametrize("cls", [q.ShortestPaths, q.AllPairs])
def test_classes_cannot_be_made_or_changed(cls):
    name = cls.__name__
    for args in [(), (1,), (1, 2)]:
        with pytest.raises(TypeError, match=f"^No constructor defined for {name}$"):
            cls(*args)
    obj = q.bellman_ford(1, [], 0) if cls is q.ShortestPaths else q.floyd_warshall(1, [])
    attr = "source" if cls is q.ShortestPaths else "num_nodes"
    with pytest.raises(AttributeError):
        setattr(obj, attr, 3)
    with pytest.raises(AttributeError):
        delattr(obj, attr)
    with pytest.raises(AttributeError):
        obj.extra = 1
    with pytest.raises(TypeError):
        type("Sub", (cls,), {})
    assert cls.__module__ == "builtins"


def test_class_docs_and_method_signatures():
    assert q.ShortestPaths.__doc__.startswith("Single-source shortest paths from [`bellman_ford_py`]. Thin")
    assert q.ShortestPaths.__doc__.endswith("the affected distances are not well defined).")
    assert q.AllPairs.__doc__.endswith("negative_cycle (bool): whether the graph has any negative-weight cycle.")
    assert q.ShortestPaths.path_to.__text_signature__ == "($self, target)"
    assert q.ShortestPaths.path_to.__doc__ == (
        "Rebuild the ``source -> target`` shortest path (inclusive), or ``None``\n"
        "if ``target`` is unreachable.")
    assert q.AllPairs.path.__text_signature__ == "($self, from_, to)"
    assert q.AllPairs.distance.__text_signature__ == "($self, from_, to)"
    assert q.AllPairs.matrix.__text_signature__ == "($self)"
    assert q.AllPairs.matrix.__doc__ == "The full ``n x n`` distance matrix as a list of rows."
    assert [m for m in ("source", "dist", "pred", "negative_cycle", "path_to") if hasattr(q.ShortestPaths, m)] == \
        ["source", "dist", "pred", "negative_cycle", "path_to"]
    assert q.ShortestPaths.dist.__doc__ in ("", None)


SHORTEST_PATHS_DOC = """\
Single-source shortest paths from [`bellman_ford_py`]. Thin wrapper over the
core `ShortestPaths`.

Attributes:
    source (int): the node distances are measured from.
    dist (list[float]): ``dist[v]`` is the cost of the cheapest
        ``source -> v`` path (``inf`` if unreachable).
    pred (list[int | None]): predecessor of each node on a shortest path
        (``None`` for the source and unreachable nodes).
    negative_cycle (bool): whether a negative-weight cycle is reachable from
        ``source`` (then the affected distances are not well defined)."""

ALL_PAIRS_DOC = """\
All-pairs shortest paths from [`floyd_warshall_py`]. Thin wrapper over the
core `AllPairs`.

Attributes:
    num_nodes (int): number of nodes ``n``.
    negative_cycle (bool): whether the graph has any negative-weight cycle."""


@pytest.mark.parametrize("obj, doc", [
    (q.ShortestPaths, SHORTEST_PATHS_DOC),
    (q.AllPairs, ALL_PAIRS_DOC),
    (q.ShortestPaths.path_to, "Rebuild the ``source -> target`` shortest path (inclusive), or ``None``\n"
                              "if ``target`` is unreachable."),
    (q.AllPairs.path, "Rebuild the cheapest ``from_ -> to`` path (inclusive), or ``None`` if\nthere is none."),
    (q.AllPairs.matrix, "The full ``n x n`` distance matrix as a list of rows."),
    (q.AllPairs.distance, "Cost of the cheapest ``from_ -> to`` path (``inf`` if none, ``0`` if\n``from_ == to``)."),
])
def test_docstrings_word_for_word(obj, doc):
    assert obj.__doc__ == doc


@pytest.mark.parametrize("call, exc, message", [
    (lambda a: a.path(0), TypeError, "AllPairs.path() missing 1 required positional argument: 'to'"),
    (lambda a: a.path(), TypeError, "AllPairs.path() missing 2 required positional arguments: 'from_' and 'to'"),
    (lambda a: a.path(0, 1, 2), TypeError, "AllPairs.path() takes 2 positional arguments but 3 were given"),
    (lambda a: a.path(0, frm=1), TypeError, "AllPairs.path() got an unexpected keyword argument 'frm'"),
    (lambda a: a.distance(0, from_=1), TypeError, "AllPairs.distance() got multiple values for argument 'from_'"),
    (lambda a: a.path("0", 1), TypeError, "argument 'from_': "),
    (lambda a: a.distance(0, 1.5), TypeError, "argument 'to': "),
    (lambda a: a.path(-1, 1), OverflowError, ""),
    (lambda a: a.matrix(1), TypeError, ""),
])
def test_method_argument_errors(call, exc, message):
    """Exact messages, or (ending in ": ") a prefix, or "" for the interpreter's own wording."""
    a = q.floyd_warshall(2, [])
    with pytest.raises(exc) as e:
        call(a)
    if message.endswith(": "):
        assert str(e.value).startswith(message)
    elif message:
        assert str(e.value) == message


def test_path_to_argument_errors():
    r = q.bellman_ford(2, [], 0)
    with pytest.raises(TypeError, match=r"^ShortestPaths\.path_to\(\) missing 1 required positional argument"):
        r.path_to()
    with pytest.raises(TypeError, match=r"^argument 'target': "):
        r.path_to(1.0)


def test_argument_conversion_errors():
    with pytest.raises(TypeError, match=r"^argument 'undirected': 'int' object cannot be converted to 'PyBool'$"):
        q.bellman_ford(2, [], 0, 1)
    with pytest.raises(TypeError, match=r"^argument 'edges': 'list' object cannot be converted to 'PyTuple'$"):
        q.floyd_warshall(2, [[0, 1, 1.0]])
    with pytest.raises(OverflowError):
        q.bellman_ford(-1, [], 0)


# The shortest-path work runs without the interpreter lock: another thread gets to
# run Python code during the call. With a switch interval far longer than the call,
# the main thread never hands the lock over on its own, so the other thread only
# runs if the call lets go.
@pytest.mark.parametrize("run", [
    lambda edges: q.floyd_warshall(400, edges),
    lambda edges: q.bellman_ford(400, edges, 0),
])
def test_shortest_paths_release_the_lock(run):
    edges = [(u, v, float((u * 31 + v * 17) % 10 + 1)) for u in range(400) for v in range(400) if u != v]
    ticks = []
    done = threading.Event()

    def count():
        while not done.is_set():
            ticks.append(1)
            time.sleep(0)

    interval = sys.getswitchinterval()
    sys.setswitchinterval(1.0)
    t = threading.Thread(target=count)
    try:
        t.start()
        before = len(ticks)
        run(edges)
        during = len(ticks) - before
    finally:
        done.set()
        t.join()
        sys.setswitchinterval(interval)
    assert during > 0
