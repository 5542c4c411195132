# Sourced by the other scripts: the settings they share, each overridable from the
# environment.

# The interpreter that builds against, tests and runs the module. Debian's own, as
# it is the one python3-pytest installs pytest for.
PYTHON=${PYTHON:-/usr/bin/python3}

# The interpreters of the import smoke test, one per line: SMOKE_PYTHONS
# (space-separated) when set, else every pyenv version (under PYENV_ROOT or
# `pyenv root`) and every python3.N on PATH outside pyenv, each file once.
smoke_pythons() {
  if [ -n "${SMOKE_PYTHONS+set}" ]; then
    local py
    for py in $SMOKE_PYTHONS; do echo "$py"; done
    return 0
  fi
  local root=${PYENV_ROOT:-$(pyenv root 2>/dev/null || true)}
  local found=() name path py
  if [ -n "$root" ]; then found+=("$root"/versions/*/bin/python3); fi
  for name in $(compgen -c | grep -E '^python3\.[0-9]+$' | sort -u || true); do
    path=$(command -v "$name" || true)
    if [ -n "$path" ] && { [ -z "$root" ] || [[ $path != "$root"/* ]]; }; then found+=("$path"); fi
  done
  for py in "${found[@]}"; do
    if [ -x "$py" ]; then realpath "$py"; fi
  done | sort -u
}

# Fails the calling script when DIR holds no built module: a module that did not
# build must fail the tests, not skip them.
require_module() {
  if [ ! -f "$1/quorvantile_native.abi3.so" ]; then
    echo "no module at $1/quorvantile_native.abi3.so" >&2
    exit 1
  fi
}
