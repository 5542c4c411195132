#!/usr/bin/env bash
# Builds everything and runs every test: the core's GoogleTest programs, the
# module's pytest suite under Debian's python3, and an import smoke test under
# every other CPython 3.9+ found on the machine (the same .abi3.so for all).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh

ctest --test-dir build --output-on-failure -j"$(nproc)"

module_dir=build/python
if [ -f "$module_dir/quorvantile_native.abi3.so" ]; then
  PYTHONPATH="$module_dir" /usr/bin/python3 -m pytest -q -p no:cacheprovider python/tests
  for py in /root/.pyenv/versions/*/bin/python3 /usr/local/bin/python3.*; do
    [ -x "$py" ] || continue
    "$py" -c 'import sys; sys.exit(sys.version_info < (3, 9))' 2>/dev/null || continue
    echo "smoke test under $py"
    PYTHONPATH="$module_dir" "$py" python/tests/smoke.py
  done
fi
echo "all tests passed"
