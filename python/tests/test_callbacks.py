"""Python heuristics and successor functions, and the error slot they share."""
import math
import sys

import pytest
import quorvantile_native as q
from conftest import panic_type

HEURISTIC_ERR = "the heuristic callable must return a float"
SHAPE_ERR = "successors must return a list of (state, cost) pairs"
STATE_ERR = "implicit-graph states must be an int or a sequence of ints"


def line(n):
    """Successors of a path graph 0 - 1 - ... - n."""
    def successors(s):
        return [(t, 1.0) for t in (s - 1, s + 1) if 0 <= t <= n]
    return successors


class Counter:
    def __init__(self, fn):
        self.fn, self.calls = fn, []

    def __call__(self, *args):
        self.calls.append(args)
        return self.fn(*args)


def test_heuristic_receives_converted_nodes_and_accepts_numbers():
    h = Counter(lambda node, goal: abs(node[0] - goal[0]) + abs(node[1] - goal[1]))
    r = q.search_grid(q.sample_maze("wall"), heuristic=h)
    assert r.cost == 20.0 and h.calls
    assert all(type(n) is tuple and g == (4, 8) for n, g in h.calls)
    # one estimate for the start and one per pushed successor
    assert len(h.calls) == r.nodes_generated
    assert q.search_grid("S.G", heuristic=lambda n, g: True).found
    assert q.search_graph(3, [(0, 1, 1.0), (1, 2, 1.0)], 0, 2, heuristic=lambda n, g: 2 - n,
                          algorithm="astar").cost == 2.0


# How often each algorithm asks a Python heuristic: the frontier algorithms once
# for the start and once per push, beam once per generated node but the start.
@pytest.mark.parametrize("algorithm,extra", [(a, 0) for a in ("bfs", "dfs", "ucs", "greedy", "astar", "wastar")] +
                         [("beam", -1)])
def test_heuristic_call_counts(algorithm, extra):
    h = Counter(lambda n, g: abs(n[0] - g[0]) + abs(n[1] - g[1]))
    r = q.search_grid(q.sample_maze("wall"), algorithm=algorithm, heuristic=h)
    assert r.found and len(h.calls) == r.nodes_generated + extra


def test_ida_star_asks_the_heuristic_at_every_visit_of_every_pass():
    # Bounds 0, 1 and 2: one estimate for the first bound and one per visit (10).
    h = Counter(lambda n, g: 0.0)
    r = q.search_graph(3, [(0, 1, 1.0), (1, 2, 1.0), (0, 2, 5.0)], 0, 2, algorithm="ida_star", undirected=False,
                       heuristic=h)
    assert (r.path, r.nodes_expanded, r.nodes_generated, len(h.calls)) == ([0, 1, 2], 6, 8, 11)
    h = Counter(lambda n, g: 0.0)
    q.search_graph(3, [], 1, 1, algorithm="ida_star", heuristic=h)
    assert len(h.calls) == 2


@pytest.mark.parametrize("algorithm", ["dls", "iddfs", "bidirectional"])
def test_algorithms_without_estimates_never_call_the_heuristic(algorithm):
    h = Counter(lambda n, g: 0.0)
    assert q.search_grid("S..G", algorithm=algorithm, heuristic=h, depth_limit=5).found
    assert h.calls == []
    # so even a value that cannot be called goes unnoticed in search_implicit
    assert q.search_implicit(line(3), 0, 3, algorithm=algorithm, heuristic="zero", depth_limit=5).found


@pytest.mark.parametrize("bad", [
    lambda n, g: 1 / 0,
    lambda n, g: None,
    lambda n, g: "1.0",
    lambda n, g: (1.0,),
    lambda n, g: (_ for _ in ()).throw(KeyboardInterrupt),
])
def test_failing_heuristic_is_reported_after_the_search(bad):
    calls = []

    def h(n, g):
        calls.append(n)
        return bad(n, g)

    with pytest.raises(ValueError) as info:
        q.search_grid(q.sample_maze("open"), heuristic=h)
    assert str(info.value) == HEURISTIC_ERR
    assert info.value.__cause__ is None and info.value.__context__ is None
    assert len(calls) == 1  # quiet after the first failure


def test_search_implicit_heuristic_is_never_a_name():
    with pytest.raises(ValueError, match=HEURISTIC_ERR):
        q.search_implicit(line(3), 0, 3, heuristic="zero")
    h = Counter(lambda s, g: 0.0)
    assert q.search_implicit(line(3), 0, 3, heuristic=None).found
    assert q.search_implicit(line(3), 0, 3, heuristic=h).found and h.calls


def test_successor_exception_is_raised_unchanged():
    calls = []
    error = KeyError("third")

    def successors(s):
        calls.append(s)
        if len(calls) == 3:
            raise error
        return [(s + 1, 1.0), (s + 2, 1.0)]

    with pytest.raises(KeyError) as info:
        q.search_implicit(successors, 0, 100, algorithm="bfs")
    assert info.value is error
    assert info.value.__traceback__ is not None
    assert len(calls) == 3


def test_uncallable_successors_fail_at_the_first_call():
    with pytest.raises(TypeError):
        q.search_implicit(5, 0, 1)


@pytest.mark.parametrize("returned,message", [
    ([[1, 1.0]], SHAPE_ERR),
    ((x for x in [(1, 1.0)]), SHAPE_ERR),
    ({(1, 1.0)}, SHAPE_ERR),
    ({1: 1.0}, SHAPE_ERR),
    ("ab", SHAPE_ERR),
    (None, SHAPE_ERR),
    ([(1, 1.0, 2)], SHAPE_ERR),
    ([(1, "x")], SHAPE_ERR),
    ([(1.5, 1.0)], STATE_ERR),
    ([("ab", 1.0)], STATE_ERR),
    ([([1, "x"], 1.0)], STATE_ERR),
    ([(2**63, 1.0)], STATE_ERR),
    ([(1.5, 1.0), [1, 1.0]], SHAPE_ERR),  # the whole shape is checked before any state
])
def test_successor_result_checks(returned, message):
    calls = []

    def successors(s):
        calls.append(s)
        return returned

    with pytest.raises(ValueError) as info:
        q.search_implicit(successors, 0, 1, algorithm="bfs")
    assert str(info.value) == message
    assert calls == [0]


@pytest.mark.parametrize("returned", [((1, 1.0),), range(0), [((1,), True)], [([1], 1)]])
def test_successor_results_accepted(returned):
    r = q.search_implicit(lambda s: returned if s == 0 else [], 0, 1, algorithm="bfs")
    assert r.found == (len(returned) > 0)


def test_one_component_states_are_ints():
    seen = []

    def successors(s):
        seen.append(s)
        return [((s + 1,), 1.0)] if s < 3 else []

    r = q.search_implicit(successors, (0,), 3, algorithm="bfs")
    assert r.path == [0, 1, 2, 3] and all(type(s) is int for s in seen)
    assert q.search_implicit(successors, 5, (5,)).path == [5]
    pair = q.search_implicit(lambda s: [((s[0] + 1, 0), 1.0)] if s[0] < 2 else [], (0, 0), [2, 0])
    assert pair.path == [(0, 0), (1, 0), (2, 0)]


def test_strategies_price_paths_by_calling_successors_again():
    f = Counter(line(4))
    r = q.search_implicit(f, 0, 4, algorithm="ida_star")
    assert r.cost == 4.0
    calls_during = len(f.calls)
    assert calls_during > r.nodes_expanded  # pricing asks again for path nodes


def test_nested_searches_have_their_own_slots():
    def h(node, goal):
        inner = q.search_grid("S.G")
        return 0.0 if inner.found else 1.0

    assert q.search_grid("S..G", heuristic=h).found

    def bad_inner(node, goal):
        with pytest.raises(ValueError):
            q.search_grid("S.G", heuristic=lambda a, b: None)
        return 0.0

    assert q.search_grid("S..G", heuristic=bad_inner).found


def test_panic_exception_inside_a_callback_stops_the_call(capfd):
    Panic = panic_type()
    capfd.readouterr()

    def h(node, goal):
        raise Panic("from python")

    with pytest.raises(BaseException) as info:
        q.search_grid("S.G", heuristic=h)
    assert type(info.value) is Panic and info.value.args == ("from python",)
    err = capfd.readouterr().err
    assert "PanicException from Python" in err and "Python stack trace below:" in err

    def successors(s):
        raise Panic("succ")

    with pytest.raises(BaseException) as info:
        q.search_implicit(successors, 0, 1)
    assert type(info.value) is Panic and info.value.args == ("succ",)
