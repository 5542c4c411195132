"""Argument binding and conversion: the errors a caller sees before any body runs."""
import pytest
import quorvantile_native as q

OPEN = "S.G"


class Index:
    """An integer-like object (converted through __index__)."""

    def __init__(self, v):
        self.v = v

    def __index__(self):
        return self.v


def fake_numpy_bool(name, method):
    ns = {"__module__": "numpy"}
    if method is not None:
        ns["__bool__"] = method
    return type(name, (), ns)()


BINDING_ERRORS = [
    # missing / surplus / duplicate / unknown
    (q.search_grid, (), {}, TypeError, "search_grid() missing 1 required positional argument: 'map'"),
    (q.search_graph, (5, []), {}, TypeError,
     "search_graph() missing 2 required positional arguments: 'start' and 'goal'"),
    (q.search_graph, (), {}, TypeError,
     "search_graph() missing 4 required positional arguments: 'num_nodes', 'edges', 'start', and 'goal'"),
    (q.search_graph, (5,), {"start": 0}, TypeError,
     "search_graph() missing 2 required positional arguments: 'edges' and 'goal'"),
    (q.sample_maze, ("open", "wall"), {}, TypeError, "sample_maze() takes 1 positional arguments but 2 were given"),
    (q.search_grid, (OPEN,) * 11, {}, TypeError,
     "search_grid() takes from 1 to 10 positional arguments but 11 were given"),
    # surplus positionals are reported before a bad keyword
    (q.sample_maze, ("open", "wall"), {"bogus": 1}, TypeError,
     "sample_maze() takes 1 positional arguments but 2 were given"),
    (q.search_grid, (OPEN,), {"map": OPEN}, TypeError, "search_grid() got multiple values for argument 'map'"),
    (q.search_grid, (OPEN,), {"algo": "bfs"}, TypeError, "search_grid() got an unexpected keyword argument 'algo'"),
    # conversion happens in parameter order, before the function's own checks
    (q.search_grid, (5,), {"record": 1}, TypeError, "argument 'map': 'int' object cannot be converted to 'PyString'"),
    (q.search_grid, ("no start",), {"record": 1}, TypeError,
     "argument 'record': 'int' object cannot be converted to 'PyBool'"),
    (q.search_grid, (OPEN,), {"record": None}, TypeError,
     "argument 'record': 'NoneType' object cannot be converted to 'PyBool'"),
    (q.search_grid, (OPEN,), {"algorithm": None}, TypeError,
     "argument 'algorithm': 'NoneType' object cannot be converted to 'PyString'"),
    (q.search_grid, (OPEN,), {"diagonal": fake_numpy_bool("bool_", None)}, TypeError,
     "argument 'diagonal': object of type 'bool_' does not define a '__bool__' conversion"),
    (q.search_grid, (OPEN,), {"reopen": fake_numpy_bool("bool", lambda self: 1)}, TypeError,
     "argument 'reopen': 'int' object cannot be converted to 'PyBool'"),
    (q.search_grid, (OPEN,), {"reopen": type("bool_", (), {"__bool__": lambda s: True})()}, TypeError,
     "argument 'reopen': 'bool_' object cannot be converted to 'PyBool'"),
    (q.search_grid_costs, ([[1.0]], [0, 0], (0, 0)), {}, TypeError,
     "argument 'start': 'list' object cannot be converted to 'PyTuple'"),
    (q.search_grid_costs, ([[1.0]], (0, 0, 0), (0, 0)), {}, ValueError,
     "expected tuple of length 2, but got tuple of length 3"),
    (q.search_grid_costs, ([[1.0]], (2147483648, 0), (0, 0)), {}, OverflowError,
     "out of range integral type conversion attempted"),
    (q.search_grid_costs, ([[1.0]], (0, -2147483649), (0, 0)), {}, OverflowError,
     "out of range integral type conversion attempted"),
    (q.search_grid_costs, ("ab", (0, 0), (0, 0)), {}, TypeError, "argument 'costs': Can't extract `str` to `Vec`"),
    (q.search_grid_costs, ([[1.0], "ab"], (0, 0), (0, 0)), {}, TypeError,
     "argument 'costs': Can't extract `str` to `Vec`"),
    (q.search_npuzzle, ("1230",), {}, TypeError, "argument 'tiles': Can't extract `str` to `Vec`"),
    (q.search_npuzzle, ({1, 2, 3, 0},), {}, TypeError, "argument 'tiles': 'set' object cannot be converted to 'Sequence'"),
    (q.search_npuzzle, ({0: 1},), {}, TypeError, "argument 'tiles': 'dict' object cannot be converted to 'Sequence'"),
    (q.search_graph, (3, [[0, 1, 1.0]], 0, 1), {}, TypeError,
     "argument 'edges': 'list' object cannot be converted to 'PyTuple'"),
    (q.search_graph, (3, [(0, 1)], 0, 1), {}, ValueError, "expected tuple of length 3, but got tuple of length 2"),
    (q.search_wordladder, ("a", "b", ["c", 5]), {}, TypeError,
     "argument 'words': 'int' object cannot be converted to 'PyString'"),
    (q.search_npuzzle, ([1, 2, 3, 0],), {"goal": "1230"}, TypeError, "argument 'goal': Can't extract `str` to `Vec`"),
]


@pytest.mark.parametrize("func,args,kwargs,exc,message", BINDING_ERRORS)
def test_binding_errors(func, args, kwargs, exc, message):
    with pytest.raises(exc) as info:
        func(*args, **kwargs)
    assert type(info.value) is exc
    assert str(info.value) == message


# Errors of the interpreter itself: their type is fixed, their wording is the
# interpreter's; only TypeErrors name the argument.
INTERPRETER_ERRORS = [
    (q.search_graph, (-1, [], 0, 0), {}, OverflowError, None),
    (q.search_graph, (2**64, [], 0, 0), {}, OverflowError, None),
    (q.search_graph, (3.0, [], 0, 0), {}, TypeError, "argument 'num_nodes': "),
    (q.search_hanoi, (3,), {"pegs": None}, TypeError, "argument 'pegs': "),
    (q.search_grid, (OPEN,), {"weight": "3"}, TypeError, "argument 'weight': "),
    (q.search_grid, (OPEN,), {"weight": 10**400}, OverflowError, None),
    (q.search_grid, (OPEN,), {"max_nodes": -1}, OverflowError, None),
    (q.search_grid, (OPEN,), {"depth_limit": 1.5}, TypeError, "argument 'depth_limit': "),
    (q.search_npuzzle, ([1, 2, 3, 2**63],), {}, OverflowError, None),
    (q.search_grid, ("S\ud800G",), {}, UnicodeEncodeError, None),
]


@pytest.mark.parametrize("func,args,kwargs,exc,prefix", INTERPRETER_ERRORS)
def test_interpreter_conversion_errors(func, args, kwargs, exc, prefix):
    with pytest.raises(exc) as info:
        func(*args, **kwargs)
    assert type(info.value) is exc
    text = str(info.value)
    if prefix is None:
        assert not text.startswith("argument '")
    else:
        assert text.startswith(prefix) and len(text) > len(prefix)


def test_type_error_prefix_keeps_the_cause():
    class BadIndex:
        def __index__(self):
            try:
                raise KeyError("inner")
            except KeyError as inner:
                raise TypeError("no index") from inner

    with pytest.raises(TypeError) as info:
        q.search_hanoi(BadIndex())
    assert str(info.value) == "argument 'disks': no index"
    assert isinstance(info.value.__cause__, KeyError)


@pytest.mark.parametrize(
    "kwargs",
    [
        {"record": fake_numpy_bool("bool_", lambda self: False)},
        {"weight": 3, "record": True, "reopen": False, "diagonal": False},
        {"max_nodes": Index(100), "beam_width": True, "depth_limit": None},
    ],
)
def test_accepted_conversions(kwargs):
    r = q.search_grid(OPEN, **kwargs)
    assert r.found


def test_accepted_sequences_and_integer_likes():
    assert q.search_npuzzle((1, 2, 3, 0)).found
    assert q.search_npuzzle(range(1)).path == [(0,)]  # a range is a sequence
    assert q.search_hanoi(True).path == [(0,), (2,)]  # True binds disks to 1
    assert q.search_graph(Index(3), [(0, Index(1), 1), (1, 2, True)], 0, 2).cost == 2.0
    assert q.search_grid_costs([range(1, 3)], (0, 0), (0, 1)).cost == 2.0
    assert q.search_grid_costs([[1.0, 1.0]], (Index(0), 0), (0, True)).cost == 1.0


def test_keyword_only_and_mixed_binding():
    by_keyword = q.search_graph(edges=[(0, 1, 1.0)], goal=1, num_nodes=2, start=0, algorithm="ucs")
    by_position = q.search_graph(2, [(0, 1, 1.0)], 0, 1, "ucs")
    assert by_keyword.path == by_position.path == [0, 1]


def test_conversion_error_beats_own_checks():
    # map has no 'S' (an own check) but record is wrong (a conversion error): conversion wins
    with pytest.raises(TypeError, match="argument 'record'"):
        q.search_grid("..", record=0)
    # own checks run only after every argument converted
    with pytest.raises(TypeError, match="argument 'reopen'"):
        q.search_graph(0, [], 5, 5, reopen="yes")
