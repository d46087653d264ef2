"""The examples in the package's docstrings run as written (the README and docs/python.md show
the same calls)."""

import doctest

import lobemap
import lobemap._results


def test_docstring_examples_run(antennas, fixtures):
    globs = {
        "PANEL": antennas[0],
        "OMNI10": antennas[1],
        "QUADRATURE_PAIR": fixtures / "array" / "quadrature_pair.toml",
        "QUADRATURE_FREE": fixtures / "array" / "quadrature_free.toml",
    }
    for module in (lobemap, lobemap._results):
        result = doctest.testmod(module, extraglobs=globs, optionflags=doctest.ELLIPSIS,
                                 raise_on_error=False, verbose=False)
        assert result.failed == 0, f"{module.__name__}: {result.failed} examples fail"
    assert doctest.testmod(lobemap, extraglobs=globs).attempted >= 8
