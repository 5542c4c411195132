#!/usr/bin/env bash
# Builds everything and runs every test: the core's GoogleTest programs, the
# module's pytest suite under $PYTHON, and an import smoke test under every other
# CPython 3.9+ found on the machine (the same .abi3.so for all).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/env.sh
scripts/build.sh

ctest --test-dir build --output-on-failure -j"$(nproc)"

module_dir=build/python
require_module "$module_dir"
# Beside ICU and the C and C++ runtimes the module needs no shared library
# (Abseil is linked in), so a wheel of it runs wherever those are.
extra=$(readelf -d "$module_dir/quorvantile_native.abi3.so" | sed -n 's/.*Shared library: \[\(.*\)\]/\1/p' |
  grep -v -E '^(libicuuc|libstdc\+\+|libm|libgcc_s|libc|ld-linux[-a-z0-9_]*)\.so' || true)
if [ -n "$extra" ]; then
  echo "the module needs unexpected shared libraries: $extra" >&2
  exit 1
fi
PYTHONPATH="$module_dir" "$PYTHON" -m pytest -q -p no:cacheprovider python/tests
smoke_pythons | while read -r py; do
  "$py" -c 'import sys; sys.exit(sys.version_info < (3, 9))' 2>/dev/null || continue
  echo "smoke test under $py"
  PYTHONPATH="$module_dir" "$py" python/tests/smoke.py
done
echo "all tests passed"
