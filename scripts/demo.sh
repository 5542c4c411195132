#!/usr/bin/env bash
# Builds the module if needed, then searches the sample mazes with several algorithms.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/env.sh
[ -f build/python/quorvantile_native.abi3.so ] || scripts/build.sh
PYTHONPATH=build/python exec "$PYTHON" scripts/demo.py "$@"
