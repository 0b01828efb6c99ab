import gc
import os
import pathlib
import shutil
import tempfile

import pytest

# The engine keeps a scratch file named HX... in the temporary folder for every project and
# removes it when the project is destroyed. The suite gives the engine a temporary folder of its
# own (child processes inherit it), so that an HX file left there at the end is one that this run
# left, whatever other processes do in the system's folder: a project that was never destroyed.
# Python's own temporary folder stays the system's (fixed by the first mkdtemp below).
ENGINE_TEMP = pathlib.Path(tempfile.mkdtemp(prefix="dadoruvudar_engine_temp_"))
ENGINE_TEMP.chmod(0o1777)  # a child that drops its privileges makes its scratch file here too
_SYSTEM_TMPDIR = os.environ.get("TMPDIR")
os.environ["TMPDIR"] = str(ENGINE_TEMP)

import dadoruvudar as d  # noqa: E402


def engine_scratch_files():
    """The engine scratch files in the suite's temporary folder now."""
    return sorted(p.name for p in ENGINE_TEMP.glob("HX*"))


def pytest_sessionfinish(session, exitstatus):
    """Fails the run when a project of the suite was never destroyed: its scratch file is still
    there once every test has ended and the garbage collector has run."""
    gc.collect()
    left = engine_scratch_files()
    if _SYSTEM_TMPDIR is None:
        os.environ.pop("TMPDIR", None)
    else:
        os.environ["TMPDIR"] = _SYSTEM_TMPDIR
    shutil.rmtree(ENGINE_TEMP, ignore_errors=True)
    if left:
        reporter = session.config.pluginmanager.get_plugin("terminalreporter")
        message = (f"{len(left)} engine scratch file(s) left by projects that were never "
                   f"destroyed: {', '.join(left)}")
        if reporter:
            reporter.ensure_newline()
            reporter.write_line(message, red=True)
        session.exitstatus = pytest.ExitCode.TESTS_FAILED

ROOT = pathlib.Path(__file__).resolve().parents[2]
# The shared benchmark networks sit beside the project; a clone elsewhere names them with
# DADORUVUDAR_NETWORKS. Tests that need them skip when the folder is absent.
NETWORKS = pathlib.Path(os.environ.get("DADORUVUDAR_NETWORKS", ROOT.parent / "shared" / "networks"))
if not NETWORKS.exists() and pathlib.Path("/work/shared/networks").exists():
    NETWORKS = pathlib.Path("/work/shared/networks")
# The reproducers an issue names sit beside the networks.
REPRO = NETWORKS.parent / "repro"
EXAMPLES = ROOT / "examples"


@pytest.fixture
def tmp_path():
    """A fresh folder for one test, removed when the test ends, whether it passed or failed (in
    place of pytest's own, which keeps the folders of the last runs)."""
    with tempfile.TemporaryDirectory(prefix="dadoruvudar_test_") as folder:
        yield pathlib.Path(folder)


@pytest.fixture
def example_inp():
    return str(EXAMPLES / "two_loops.inp")


@pytest.fixture
def write_inp(tmp_path):
    """Writes an input file from text and returns its path."""

    def write(text, name="net.inp"):
        path = tmp_path / name
        path.write_text(text)
        return str(path)

    return write


def shared_network(name):
    path = NETWORKS / name
    if not path.exists():
        pytest.skip(f"shared network {name} is not available")
    return str(path)


# Kinds of member in the tables of the classes' Python surface.
METHOD, PROPERTY, READ_ONLY, STATIC = "method", "property", "read-only", "static method"


def check_member(cls_name, name, kind, doc, inherited=False):
    """Asserts that class cls_name has member name of the given kind (a property of kind PROPERTY
    has a setter, one of kind READ_ONLY none) and, unless doc is None, that its docstring holds
    doc. The member must be the class's own unless inherited is true."""
    cls = getattr(d, cls_name)
    owners = cls.__mro__ if inherited else (cls,)
    member = next((k.__dict__[name] for k in owners if name in k.__dict__), None)
    assert member is not None, f"{cls_name}.{name} is missing"
    if kind in (PROPERTY, READ_ONLY):
        assert isinstance(member, property), f"{cls_name}.{name} is not a property"
        assert (member.fset is None) == (kind == READ_ONLY), f"{cls_name}.{name}"
    elif kind == STATIC:
        assert isinstance(member, staticmethod), f"{cls_name}.{name}"
    else:
        assert callable(member) and not isinstance(member, property), f"{cls_name}.{name}"
    if doc is not None:
        assert doc in (getattr(cls, name).__doc__ or ""), f"{cls_name}.{name} docstring"
