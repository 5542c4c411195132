"""Searches the two sample mazes with several algorithms and draws each found path.

Run through scripts/demo.sh, which builds the module first when needed.
"""
import quorvantile_native as q

ALGORITHMS = ["bfs", "dfs", "ucs", "greedy", "astar", "weighted_astar", "iddfs", "ida_star", "beam",
              "bidirectional"]


def draw(maze, path):
    rows = [list(line) for line in maze.split("\n")]
    for r, c in path or []:
        if rows[r][c] == ".":
            rows[r][c] = "*"
    return "\n".join("    " + "".join(row) for row in rows)


def main():
    for name in ("open", "wall"):
        maze = q.sample_maze(name)
        print(f"=== sample maze '{name}' ===")
        print(draw(maze, None))
        print()
        for algorithm in ALGORITHMS:
            result = q.search_grid(maze, algorithm=algorithm)
            steps = len(result.path) - 1 if result.found else "-"
            print(f"{algorithm:>15}: {result}  steps={steps}")
            print(draw(maze, result.path))
            print()


if __name__ == "__main__":
    main()
