"""Module start-up, the function table and internal failures."""
import importlib
import inspect
import sys

import pytest
import quorvantile_native as q
from conftest import panic_type, run_python

FUNCTIONS = [
    "search_grid", "search_grid_costs", "search_graph", "search_implicit", "gen_erdos_renyi",
    "gen_barabasi_albert", "gen_watts_strogatz", "sample_maze", "random_maze_ascii", "bellman_ford",
    "floyd_warshall", "search_npuzzle", "search_hanoi", "search_wordladder",
]
CLASSES = ["SearchResult", "ShortestPaths", "AllPairs"]


def test_all_lists_functions_then_classes_in_order():
    assert q.__all__ == FUNCTIONS + CLASSES
    assert q.__doc__ == ""
    for name in FUNCTIONS:
        f = getattr(q, name)
        assert f.__name__ == name
        assert f.__module__ == "quorvantile_native"
        assert f.__self__ is q
    for name in CLASSES:
        cls = getattr(q, name)
        assert cls.__name__ == name and cls.__module__ == "builtins"


SIGNATURES = {
    "search_grid": ("map", 1, 10),
    "search_grid_costs": ("costs", 3, 12),
    "search_graph": ("num_nodes", 4, 13),
    "search_implicit": ("successors", 3, 11),
    "gen_erdos_renyi": ("n", 3, 3),
    "gen_barabasi_albert": ("n", 3, 3),
    "gen_watts_strogatz": ("n", 4, 4),
    "sample_maze": ("name", 1, 1),
    "random_maze_ascii": ("width", 4, 4),
    "bellman_ford": ("num_nodes", 3, 4),
    "floyd_warshall": ("num_nodes", 2, 3),
    "search_npuzzle": ("tiles", 1, 10),
    "search_hanoi": ("disks", 1, 10),
    "search_wordladder": ("start", 3, 11),
}


@pytest.mark.parametrize("name", FUNCTIONS)
def test_signatures_come_from_the_docstrings(name):
    first, required, total = SIGNATURES[name]
    params = list(inspect.signature(getattr(q, name)).parameters.values())
    assert params[0].name == first
    assert len(params) == total
    assert sum(p.default is inspect.Parameter.empty for p in params) == required
    assert all(p.kind is inspect.Parameter.POSITIONAL_OR_KEYWORD for p in params)
    doc = getattr(q, name).__doc__
    assert doc and not doc.startswith(name + "(") and not doc.endswith("\n")


def test_defaults_in_signatures():
    sig = inspect.signature(q.search_graph)
    assert sig.parameters["algorithm"].default == "bfs"
    assert sig.parameters["undirected"].default is True
    assert inspect.signature(q.search_npuzzle).parameters["goal"].default is None
    assert inspect.signature(q.search_hanoi).parameters["pegs"].default == 3


def test_repeated_initialisation_returns_the_same_module():
    first = sys.modules.pop("quorvantile_native")
    try:
        again = importlib.import_module("quorvantile_native")
        assert again is first
    finally:
        sys.modules["quorvantile_native"] = first


def test_panic_exception_is_a_base_exception_made_once():
    t = panic_type()
    assert t is panic_type()
    assert issubclass(t, BaseException) and not issubclass(t, Exception)
    assert t.__module__ == "pyo3_runtime" and t.__name__ == "PanicException"


@pytest.mark.parametrize(
    "call,message",
    [
        (lambda: q.search_hanoi(3, pegs=17), "pegs must be between 1 and 16, got 17"),
        (lambda: q.search_grid_costs([[]], (0, 0), (0, 0)), "cost grid must be non-empty"),
        (lambda: q.search_grid_costs([[], []], (0, 0), (0, 0)), "cost grid must be non-empty"),
    ],
)
def test_core_stops_raise_panic_exception_with_a_diagnostic(call, message, capfd):
    with pytest.raises(BaseException) as info:
        call()
    assert type(info.value) is panic_type()
    assert info.value.args == (message,)
    err = capfd.readouterr().err
    assert "internal failure at " in err and message in err


def test_the_module_still_works_after_a_panic():
    with pytest.raises(BaseException):
        q.search_hanoi(3, pegs=17)
    assert q.search_hanoi(2).cost == 3.0


def test_a_second_interpreter_cannot_import_the_module():
    code = """
import quorvantile_native
import _xxsubinterpreters as interpreters
try:
    iid = interpreters.create(isolated=False)
except TypeError:
    iid = interpreters.create()
try:
    interpreters.run_string(iid, "import quorvantile_native")
except Exception as e:
    print(e)
"""
    pytest.importorskip("_xxsubinterpreters")
    out = run_python(code)
    assert "ImportError" in out and "PyO3 modules do not yet support subinterpreters, see " in out
