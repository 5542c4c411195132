"""The seeded graph generators and the random maze."""
import time

import pytest
import quorvantile_native as q
from conftest import panic_type, run_python


def pairs(edges):
    return [(u, v) for u, v, _ in edges]


def check_shape(edges):
    """Every edge once, as (u, v, 1.0) with u < v and int endpoints."""
    assert all(type(e) is tuple and len(e) == 3 for e in edges)
    assert all(type(u) is int and type(v) is int and u < v and w == 1.0 and type(w) is float for u, v, w in edges)
    assert len(set(pairs(edges))) == len(edges)


# ---- golden outputs: fixed by the seed for good --------------------------------

@pytest.mark.parametrize("n, p, seed, expected", [
    (5, 0.5, 0, [(0, 2), (0, 4), (3, 4)]),
    (5, 0.5, 42, [(0, 3), (1, 2), (1, 3), (1, 4), (3, 4)]),
    (6, 0.3, 7, [(0, 1), (0, 2), (1, 3), (2, 4), (3, 5)]),
    (4, 1.0, 123, [(0, 1), (0, 2), (0, 3), (1, 2), (1, 3), (2, 3)]),
    (0, 0.5, 1, []),
    (1, 1.0, 1, []),
    (30, 0.0, 1, []),
])
def test_erdos_renyi(n, p, seed, expected):
    edges = q.gen_erdos_renyi(n, p, seed)
    check_shape(edges)
    assert pairs(edges) == expected


def test_erdos_renyi_exact_list_and_keywords():
    assert q.gen_erdos_renyi(5, 0.5, 0) == [(0, 2, 1.0), (0, 4, 1.0), (3, 4, 1.0)]
    assert q.gen_erdos_renyi(seed=0, p=0.5, n=5) == [(0, 2, 1.0), (0, 4, 1.0), (3, 4, 1.0)]
    # Every seed up to 2^64 - 1 is a valid seed; p may be given as an int.
    check_shape(q.gen_erdos_renyi(10, 1, 2**64 - 1))
    assert len(q.gen_erdos_renyi(10, 1, 2**64 - 1)) == 45


@pytest.mark.parametrize("seed, expected", [
    (0, [(0, 1), (0, 2), (1, 6), (2, 3), (2, 7), (3, 4), (3, 5)]),
    (42, [(0, 1), (1, 2), (1, 3), (1, 5), (1, 7), (2, 4), (2, 6)]),
])
def test_barabasi_albert_one_edge_per_node(seed, expected):
    edges = q.gen_barabasi_albert(8, 1, seed)
    check_shape(edges)
    assert pairs(edges) == expected
    assert q.gen_barabasi_albert(8, 1, seed) == edges


# Watts-Strogatz and Barabasi-Albert with m >= 2 go through sets of pairs and
# nodes; their output must follow from the seed alone, never from a set's layout.
def test_watts_strogatz_and_barabasi_albert_golden():
    assert pairs(q.gen_watts_strogatz(10, 4, 0.5, 7)) == [
        (0, 1), (0, 2), (0, 7), (0, 8), (0, 9), (1, 2), (1, 4), (1, 8), (2, 3), (2, 4),
        (2, 5), (2, 6), (3, 4), (3, 6), (4, 7), (4, 8), (5, 6), (5, 7), (6, 7), (8, 9)]
    assert pairs(q.gen_barabasi_albert(12, 3, 1)) == [
        (0, 1), (0, 2), (0, 3), (0, 4), (0, 6), (0, 8), (0, 10), (1, 2), (1, 3), (1, 4),
        (1, 6), (1, 9), (1, 11), (2, 3), (2, 4), (2, 5), (2, 6), (2, 7), (2, 9), (2, 10),
        (2, 11), (3, 5), (4, 5), (4, 7), (4, 8), (4, 9), (5, 11), (6, 7), (7, 8), (7, 10)]


SAME_SEED = """
import hashlib, quorvantile_native as q
calls = [q.gen_watts_strogatz(300, 6, 0.3, 11), q.gen_watts_strogatz(40, 10, 1.0, 2),
         q.gen_barabasi_albert(300, 4, 5), q.gen_barabasi_albert(60, 2, 8)]
print(hashlib.sha256(repr(calls).encode()).hexdigest())
"""


def test_one_seed_gives_one_graph_in_every_process():
    assert run_python(SAME_SEED) == run_python(SAME_SEED)
    # And within this process, where the hash keys have moved on.
    assert q.gen_barabasi_albert(60, 2, 8) == q.gen_barabasi_albert(60, 2, 8)
    assert q.gen_watts_strogatz(40, 10, 1.0, 2) == q.gen_watts_strogatz(40, 10, 1.0, 2)


@pytest.mark.parametrize("n, m", [(2, 1), (40, 1), (40, 2), (50, 5), (6, 5)])
def test_barabasi_albert_counts(n, m):
    edges = q.gen_barabasi_albert(n, m, 3)
    check_shape(edges)
    assert len(edges) == m * (m - 1) // 2 + (n - m) * m
    assert edges == sorted(edges)


def test_watts_strogatz_ring_at_beta_zero():
    edges = q.gen_watts_strogatz(6, 2, 0.0, 5)
    check_shape(edges)
    assert sorted(pairs(edges)) == [(0, 1), (0, 5), (1, 2), (2, 3), (3, 4), (4, 5)]
    assert [u for u, _ in pairs(edges)] == sorted(u for u, _ in pairs(edges))
    assert q.gen_watts_strogatz(5, 0, 0.7, 1) == []


@pytest.mark.parametrize("beta", [0.2, 1.0])
def test_watts_strogatz_rewired_keeps_count(beta):
    edges = q.gen_watts_strogatz(30, 4, beta, 9)
    check_shape(edges)
    assert len(edges) == 30 * 2


@pytest.mark.parametrize("call, message", [
    (lambda: q.gen_watts_strogatz(5, 3, 0.1, 1), "k must be even and < n"),
    (lambda: q.gen_watts_strogatz(4, 4, 0.1, 1), "k must be even and < n"),
    (lambda: q.gen_watts_strogatz(0, 0, 0.1, 1), "k must be even and < n"),
    (lambda: q.gen_barabasi_albert(3, 3, 1), "need n > m >= 1"),
    (lambda: q.gen_barabasi_albert(3, 0, 1), "need n > m >= 1"),
    (lambda: q.random_maze_ascii(0, 5, 0.3, 1), "grid must be non-empty"),
    (lambda: q.random_maze_ascii(5, -2, 0.3, 1), "grid must be non-empty"),
    (lambda: q.random_maze_ascii(65536, 32768, 0.3, 1),
     "grid too large: 65536\u00d732768 = 2147483648 cells (max 2147483647)"),
])
def test_stops_surface_as_panic(call, message):
    with pytest.raises(BaseException) as e:
        call()
    assert type(e.value) is panic_type()
    assert not isinstance(e.value, Exception)
    assert e.value.args == (message,)


# Node counts no machine can hold fail at once whatever p or k, instead of drawing
# for years with the lock held (p = 0) or filling memory first (p = 0.5).
@pytest.mark.parametrize("call", [
    lambda: q.gen_erdos_renyi(2**40, 0.0, 1),
    lambda: q.gen_erdos_renyi(2**36, 0.5, 1),
    lambda: q.gen_erdos_renyi(2**64 - 1, 0.0, 1),
    lambda: q.gen_watts_strogatz(2**62, 0, 0.5, 1),
    lambda: q.gen_watts_strogatz(2**40, 0, 0.5, 1),
    lambda: q.gen_barabasi_albert(2**40, 1, 1),
])
def test_unholdable_node_counts_fail_at_once(call):
    start = time.monotonic()
    with pytest.raises(MemoryError):
        call()
    assert time.monotonic() - start < 0.25


# ---- random maze ----------------------------------------------------------------

@pytest.mark.parametrize("args, rows", [
    ((6, 4, 0.3, 7), ["S##...", ".#...#", "..#...", "#.#..G"]),
    ((5, 3, 0.4, 1), ["S.#.#", "#..#.", "...#G"]),
    ((1, 1, 0.5, 0), ["S"]),
    ((3, 2, 0.0, 7), ["S..", "..G"]),
    ((3, 1, 1.0, 7), ["S#G"]),
    ((2, 1, 1.0, 7), ["SG"]),
])
def test_random_maze(args, rows):
    assert q.random_maze_ascii(*args) == "\n".join(rows)


def test_sample_mazes_and_unknown_names():
    assert q.sample_maze("open") == "\n".join(
        ["S........", ".........", "....#....", "....#....", "....#....", "........G"])
    assert q.sample_maze(name="wall") == "\n".join(
        ["S.#......", "..#.####.", "..#.#..#.", "..#.#.##.", "....#...G", "#####.#.."])
    for name in ["Open", "WALL", "open ", ""]:
        with pytest.raises(ValueError) as e:
            q.sample_maze(name)
        assert str(e.value) == f"unknown sample maze: '{name}'. Available: open, wall"


def test_random_maze_is_searchable_and_density_only_adds_walls():
    low = q.random_maze_ascii(20, 10, 0.2, 99)
    high = q.random_maze_ascii(20, 10, 0.5, 99)
    assert all(h == "#" for lo, h in zip(low, high) if lo == "#")
    assert low.count("#") < high.count("#")
    # The 5 x 3 seed-1 maze cuts the goal off.
    assert q.search_grid(q.random_maze_ascii(5, 3, 0.4, 1), "bfs").path is None
    assert q.search_grid(q.random_maze_ascii(3, 2, 0.0, 7), "bfs").path == [(0, 0), (1, 0), (1, 1), (1, 2)]


@pytest.mark.parametrize("call, exc, message", [
    (lambda: q.gen_erdos_renyi(5, "0.5", 0), TypeError, "argument 'p': "),
    (lambda: q.gen_erdos_renyi(5, 0.5, -1), OverflowError, ""),
    (lambda: q.gen_erdos_renyi(5, 0.5, 2**64), OverflowError, ""),
    (lambda: q.gen_erdos_renyi(5, 0.5), TypeError, "gen_erdos_renyi() missing 1 required positional argument: 'seed'"),
    (lambda: q.gen_watts_strogatz(5, 2, 0.1, None), TypeError, "argument 'seed': "),
    (lambda: q.gen_barabasi_albert(5.0, 1, 0), TypeError, "argument 'n': "),
    (lambda: q.random_maze_ascii(2**31, 1, 0.1, 0), OverflowError, "out of range integral type conversion attempted"),
    (lambda: q.random_maze_ascii(3, 3, 0.1, 0, 1), TypeError,
     "random_maze_ascii() takes 4 positional arguments but 5 were given"),
])
def test_argument_errors(call, exc, message):
    with pytest.raises(exc) as e:
        call()
    if message.endswith(": "):
        assert str(e.value).startswith(message)
    elif message:
        assert str(e.value) == message
