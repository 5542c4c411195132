#!/usr/bin/env bash
# Builds the core, its tests and the extension module with AddressSanitizer and
# UndefinedBehaviorSanitizer into build-sanitize/, then runs the core tests and the
# module's pytest suite against the sanitized module.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/env.sh
scripts/deps.sh
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUORVANTILE_SANITIZE=ON \
  -DQUORVANTILE_PYTHON=ON -DQUORVANTILE_BENCH=OFF -DPython3_EXECUTABLE="$PYTHON" >/dev/null
cmake --build build-sanitize

# A refused malloc returns null, as it does without the sanitizers (the generators
# rely on that to fail at once on sizes no machine can hold); a refused operator new
# still ends the process, hence the skipped tests below.
asan=allocator_may_return_null=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ASAN_OPTIONS=$asan:detect_leaks=1 ctest --test-dir build-sanitize --output-on-failure -j"$(nproc)"

module_dir=build-sanitize/python
require_module "$module_dir"
# The interpreter is not built with the sanitizers: their runtimes are preloaded (the
# ones of the compiler that built the module), Python's own allocator is replaced by
# malloc so that its objects are checked too, and leak detection is off because the
# interpreter keeps much of what it allocates until exit. QUORVANTILE_SANITIZED=1
# skips the tests marked needs_bad_alloc (see python/tests/conftest.py).
cxx=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' build-sanitize/CMakeCache.txt)
LD_PRELOAD="$("$cxx" -print-file-name=libasan.so) $("$cxx" -print-file-name=libubsan.so)" \
  PYTHONMALLOC=malloc ASAN_OPTIONS=$asan:detect_leaks=0 QUORVANTILE_SANITIZED=1 PYTHONPATH="$module_dir" \
  "$PYTHON" -m pytest -q -rs -p no:cacheprovider python/tests
echo "sanitizer tests passed"
