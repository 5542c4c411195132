#!/usr/bin/env bash
# Configures and builds everything (Release) into build/.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/env.sh
scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORVANTILE_PYTHON=ON -DQUORVANTILE_BENCH=ON \
  -DPython3_EXECUTABLE="$PYTHON" >/dev/null
cmake --build build
