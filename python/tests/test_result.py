"""SearchResult: attributes, shared lists, repr, and refusals."""
import math
import re

import pytest
import quorvantile_native as q
from conftest import run_python


def graph_cost(weight):
    """A found path whose cost is `weight` exactly."""
    return q.search_graph(2, [(0, 1, weight)], 0, 1)


def test_attributes_and_types():
    r = q.search_grid("S.G")
    assert r.path == [(0, 0), (0, 1), (0, 2)]
    assert type(r.cost) is float and r.found is True
    assert (r.nodes_expanded, r.nodes_generated, r.nodes_reopened) == (3, 3, 0)
    assert all(type(getattr(r, a)) is int for a in ("nodes_expanded", "nodes_generated", "nodes_reopened",
                                                      "max_frontier_size"))
    assert type(r.elapsed) is float and r.elapsed >= 0
    assert r.stop_reason == "goal"
    assert r.trace == [((0, 0), 0.0, 0), ((0, 1), 1.0, 0), ((0, 2), 2.0, 0)]
    assert r.tree == [((0, 0), (0, 1)), ((0, 1), (0, 2))]


def test_lists_are_the_same_objects_on_every_read():
    r = q.search_grid("S.G")
    assert r.path is r.path and r.trace is r.trace and r.tree is r.tree
    r.path.append("extra")
    r.trace.clear()
    assert r.path[-1] == "extra" and r.trace == []


def test_record_false_gives_empty_lists():
    r = q.search_grid("S.G", record=False)
    assert r.trace == [] and r.tree == [] and r.path is not None


def test_node_conversions():
    assert q.search_hanoi(1).path == [(0,), (2,)]
    assert q.search_wordladder("ab", "ab", []).path == ["ab"]
    assert q.search_implicit(lambda s: [], (5,), 5).path == [5]
    assert q.search_implicit(lambda s: [], [], ()).path == [()]
    assert q.search_implicit(lambda s: [((1, 2), 1)], 0, (1, 2)).path == [0, (1, 2)]
    bidir = q.search_grid("S..G", algorithm="bidirectional")
    assert bidir.trace and all(g is None for _, g, _ in bidir.trace)
    assert q.search_grid(q.sample_maze("open"), algorithm="iddfs").tree == []


REPR = re.compile(r"SearchResult\(found=(True|False), cost=(.*), expanded=(\d+), frontier=(\d+), "
                  r"elapsed=(\d+\.\d{6}), stop=(\w+)\)")


@pytest.mark.parametrize(
    "weight,text",
    [
        (12.0, "12"),
        (2.5, "2.5"),
        (0.1, "0.1"),
        (1e21, "1000000000000000000000"),
        # shortest digits, padded with zeros: not the binary value's exact digits
        (1.2345678901234568e20, "123456789012345680000"),
        (1.7976931348623157e308, "17976931348623157" + "0" * 292),
        (5e-324, "0." + "0" * 323 + "5"),
        (1e-7, "0.0000001"),
        (-2.5, "-2.5"),
        (-0.0, "0"),
        (1 / 3, "0.3333333333333333"),
        (math.inf, "inf"),
        (-math.inf, "-inf"),
        (math.nan, "NaN"),
    ],
)
def test_repr_cost(weight, text):
    r = graph_cost(weight)
    m = REPR.fullmatch(repr(r))
    assert m and m.group(1) == "True" and m.group(2) == text
    assert str(r) == repr(r)


def test_repr_fields():
    r = q.search_grid("S#G")
    m = REPR.fullmatch(repr(r))
    assert m.groups()[:4] == ("False", "inf", str(r.nodes_expanded), str(r.max_frontier_size))
    assert m.group(6) == "exhausted"
    assert q.search_grid("S...G", algorithm="bfs", max_nodes=1).__repr__().endswith("stop=node_limit)")
    assert f"{float(m.group(5)):.6f}" == f"{r.elapsed:.6f}"


def test_negative_zero_and_nan_paths():
    assert repr(q.search_graph(1, [], 0, 0)).startswith("SearchResult(found=True, cost=0,")
    # the goal side of the bidirectional search follows arcs as listed, so this
    # joined path holds a step 3 -> 1 that does not exist: priced NaN
    r = q.search_graph(5, [(0, 3, 1.0), (0, 4, 1.0), (1, 3, 1.0)], 0, 1, undirected=False, algorithm="bidirectional")
    assert r.found and math.isnan(r.cost) and ", cost=NaN," in repr(r)


def test_no_constructor_and_read_only():
    for args, kwargs in [((), {}), ((1, 2), {}), ((), {"path": []})]:
        with pytest.raises(TypeError, match="^No constructor defined for SearchResult$"):
            q.SearchResult(*args, **kwargs)
    r = q.search_grid("S.G")
    for name in ("cost", "path", "trace"):
        with pytest.raises(AttributeError):
            setattr(r, name, 1)
        with pytest.raises(AttributeError):
            delattr(r, name)
    with pytest.raises(AttributeError):
        r.anything = 1
    with pytest.raises(TypeError):
        type("Sub", (q.SearchResult,), {})
    assert not hasattr(r, "__dict__")
    assert q.SearchResult.cost.__doc__ == ""


def test_a_result_in_a_cycle_is_collected():
    import gc
    import weakref

    class Marker:
        pass

    r = q.search_grid("S.G")
    marker = Marker()
    r.path.append(r)
    r.path.append(marker)
    ref = weakref.ref(marker)
    del r, marker
    gc.collect()
    assert ref() is None


def test_no_instance_without_a_search_even_with_a_replaced_new():
    # A class's __new__ can be replaced from Python, and object.__new__ then
    # accepts it; the instance it would make has no value inside. Run apart, as
    # a fault here ends the interpreter.

    code = """
import quorvantile_native as q
for cls in (q.SearchResult, q.ShortestPaths, q.AllPairs):
    cls.__new__ = staticmethod(lambda c: object.__new__(c))
    try:
        obj = cls()
    except TypeError as e:
        print(e)
    else:
        print("made", repr(obj))
"""
    assert run_python(code).splitlines() == [f"No constructor defined for {name}"
                                             for name in ("SearchResult", "ShortestPaths", "AllPairs")]


# Converting a result builds each cell (and graph node) once and shares it among
# the path, trace and tree; these searches cover the ways a node is found again.
WIDE_OPEN = "\n".join(["S" + "." * 299] + ["." * 300] * 298 + ["." * 299 + "G"])
CONVERSIONS = {
    "grid cells": lambda: q.search_grid(q.random_maze_ascii(40, 40, 0.2, 5)),
    "cells spread thinly over a wide box": lambda: q.search_grid(WIDE_OPEN, algorithm="greedy"),
    "graph ids": lambda: q.search_graph(1000, [(u, u + 1, 0.5 + u % 3) for u in range(300, 340)], 300, 340),
    "puzzle boards": lambda: q.search_npuzzle([1, 2, 3, 4, 0, 5, 7, 8, 6]),
}


@pytest.mark.parametrize("search", CONVERSIONS.values(), ids=CONVERSIONS.keys())
def test_each_list_holds_its_own_references(search):
    import gc
    import sys

    expected = repr(search().trace)
    r = search()
    trace = r.trace
    held = {id(x): x for step in trace for x in step[:2] if x is not None}  # nodes and g values
    del r
    gc.collect()
    # the path and tree are gone; what the trace holds is intact
    assert repr(trace) == expected
    del trace
    # and now nothing but `held` (plus the two references the check makes) holds a node or g
    assert [x for x in held.values() if sys.getrefcount(x) != 3] == []
