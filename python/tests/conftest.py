import os
import subprocess
import sys

import quorvantile_native as qn
import pytest

# Tests that need std::bad_alloc from an allocation the system refuses. Under
# AddressSanitizer a refused operator new ends the process instead of throwing, so
# the sanitized run (scripts/sanitize.sh sets QUORVANTILE_SANITIZED=1) skips them.
needs_bad_alloc = pytest.mark.needs_bad_alloc


def pytest_configure(config):
    config.addinivalue_line(
        "markers", "needs_bad_alloc: needs std::bad_alloc from a refused allocation (skipped under the sanitizers)")


def pytest_collection_modifyitems(config, items):
    if os.environ.get("QUORVANTILE_SANITIZED") != "1":
        return
    skip = pytest.mark.skip(reason="needs std::bad_alloc from a refused allocation; under AddressSanitizer "
                                   "a refused operator new ends the process instead of throwing")
    for item in items:
        if item.get_closest_marker("needs_bad_alloc"):
            item.add_marker(skip)


@pytest.fixture
def q():
    return qn


def panic_type():
    """The module's internal-failure exception type, provoked once."""
    try:
        qn.search_hanoi(1, pegs=17)
    except BaseException as e:  # noqa: B036 - PanicException is a BaseException
        return type(e)
    raise AssertionError("no internal failure")


def run_python(code, timeout=120):
    """Runs `code` in a fresh interpreter that imports this module, and returns what it printed.

    A child process is the only place to watch what a whole process does: its memory,
    its hash keys, its start-up. It must exit normally."""
    env = {**os.environ, "PYTHONPATH": os.pathsep.join(sys.path)}
    run = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True, env=env, timeout=timeout)
    assert run.returncode == 0, run.stderr
    return run.stdout
