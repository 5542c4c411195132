"""Every function binds exactly the parameters its text signature shows: names, order and defaults."""
import hashlib
import inspect

import pytest
import quorvantile_native as q

# Sample values for the required parameters of each function.
REQUIRED = {
    "search_grid": ("S.G",),
    "search_grid_costs": ([[1.0, 2.0]], (0, 0), (0, 1)),
    "search_graph": (2, [(0, 1, 1.0)], 0, 1),
    "search_implicit": (lambda s: [(1, 1.0)] if s == 0 else [], 0, 1),
    "search_npuzzle": ([1, 2, 0, 3],),
    "search_hanoi": (2,),
    "search_wordladder": ("ab", "cb", ["ab", "cb"]),
    "gen_erdos_renyi": (5, 0.5, 1),
    "gen_barabasi_albert": (6, 2, 1),
    "gen_watts_strogatz": (8, 2, 0.2, 1),
    "sample_maze": ("open",),
    "random_maze_ascii": (5, 5, 0.2, 1),
    "bellman_ford": (2, [(0, 1, 1.0)], 0),
    "floyd_warshall": (2, [(0, 1, 1.0)]),
}


def functions():
    return sorted(name for name, f in vars(q).items() if callable(f) and not isinstance(f, type))


def parameters(name):
    return list(inspect.signature(getattr(q, name)).parameters.values())


def outcome(value):
    """What a call returned, in comparable form."""
    if isinstance(value, q.SearchResult):
        return (value.path, value.cost, value.nodes_expanded, value.nodes_generated, value.nodes_reopened,
                value.max_frontier_size, value.stop_reason, value.trace, value.tree)
    if isinstance(value, q.ShortestPaths):
        return value.dist, value.pred, value.negative_cycle
    if isinstance(value, q.AllPairs):
        return [value.distance(i, j) for i in range(2) for j in range(2)], value.negative_cycle
    return value


def test_every_function_has_a_sample():
    assert functions() == sorted(REQUIRED)


@pytest.mark.parametrize("name", sorted(REQUIRED))
def test_binding_matches_text_signature(name):
    func, params, required = getattr(q, name), parameters(name), REQUIRED[name]
    assert all(p.kind is p.POSITIONAL_OR_KEYWORD for p in params)
    assert [p.name for p in params if p.default is p.empty] == [p.name for p in params][:len(required)]
    assert all(p.default is not p.empty for p in params[len(required):])
    full = list(required) + [p.default for p in params[len(required):]]
    # Names and order: the argument at each position is the one the signature names there.
    for i, p in enumerate(params):
        with pytest.raises(TypeError, match=rf"^{name}\(\) got multiple values for argument '{p.name}'$"):
            func(*full[:i + 1], **{p.name: full[i]})
    with pytest.raises(TypeError, match=rf"takes .*{len(params)} positional arguments but {len(params) + 1} were"):
        func(*full, None)
    # Defaults: leaving an argument out is the same as passing the signature's default.
    if len(params) > len(required) and not name.startswith("gen_"):
        keywords = {p.name: p.default for p in params[len(required):]}
        assert outcome(func(*required)) == outcome(func(*full)) == outcome(func(*required, **keywords))


# Made at load time from each function's parameter table; pinned as users read them.
TEXT_SIGNATURES = {
    "search_grid": '(map, algorithm="astar", heuristic=None, record=True, weight=2.0, beam_width=None, '
                   'depth_limit=None, max_nodes=None, diagonal=False, reopen=False)',
    "search_grid_costs": '(costs, start, goal, algorithm="astar", heuristic=None, record=True, weight=2.0, '
                         'beam_width=None, depth_limit=None, max_nodes=None, diagonal=False, reopen=False)',
    "search_graph": '(num_nodes, edges, start, goal, algorithm="bfs", heuristic=None, undirected=True, record=True, '
                    'weight=2.0, beam_width=None, depth_limit=None, max_nodes=None, reopen=False)',
    "search_implicit": '(successors, start, goal, algorithm="astar", heuristic=None, record=True, weight=2.0, '
                       'beam_width=None, depth_limit=None, max_nodes=None, reopen=False)',
    "gen_erdos_renyi": "(n, p, seed)",
    "gen_barabasi_albert": "(n, m, seed)",
    "gen_watts_strogatz": "(n, k, beta, seed)",
    "sample_maze": "(name)",
    "random_maze_ascii": "(width, height, obstacle_density, seed)",
    "bellman_ford": "(num_nodes, edges, source, undirected=False)",
    "floyd_warshall": "(num_nodes, edges, undirected=False)",
    "search_npuzzle": '(tiles, algorithm="astar", heuristic=None, goal=None, record=True, weight=2.0, beam_width=None, '
                      'depth_limit=None, max_nodes=None, reopen=False)',
    "search_hanoi": '(disks, algorithm="astar", heuristic=None, pegs=3, record=True, weight=2.0, beam_width=None, '
                    'depth_limit=None, max_nodes=None, reopen=False)',
    "search_wordladder": '(start, goal, words, algorithm="astar", heuristic=None, record=True, weight=2.0, '
                         'beam_width=None, depth_limit=None, max_nodes=None, reopen=False)',
}
# Every function's description, in module order, byte for byte.
DOCS_DIGEST = "67cf364784195acea7f3870296b8986afbc169ba4ac1ca2b3bb056bc3692bc45"


def test_text_signatures_and_docs_as_written():
    assert {name: getattr(q, name).__text_signature__ for name in TEXT_SIGNATURES} == TEXT_SIGNATURES
    digest = hashlib.sha256()
    for name in q.__all__:
        if not isinstance(getattr(q, name), type):
            digest.update(name.encode() + b"\0" + getattr(q, name).__doc__.encode() + b"\0")
    assert digest.hexdigest() == DOCS_DIGEST
