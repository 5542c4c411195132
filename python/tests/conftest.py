import quorvantile_native as qn
import pytest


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
