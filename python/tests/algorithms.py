"""The algorithm names, written once for every test that needs them.

NAMES are the names the module lists in its "Available: ..." message, in that order; ALIASES the other names it
takes, each with the name it stands for. A name added to the module but not here shows as a changed message.
"""
NAMES = ["bfs", "dfs", "ucs", "dijkstra", "greedy", "astar", "weighted_astar", "iddfs", "dls", "ida_star", "beam",
         "bidirectional"]
ALIASES = {"a*": "astar", "wastar": "weighted_astar", "idastar": "ida_star", "bidir": "bidirectional"}

# Every name the module takes, each listed name followed by its aliases.
EVERY_NAME = [n for name in NAMES for n in [name] + [a for a, target in ALIASES.items() if target == name]]

UNKNOWN_ALGORITHM = "unknown algorithm: '{}'. Available: " + ", ".join(NAMES)
