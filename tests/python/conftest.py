import os
import pathlib
import tempfile

import pytest

import dadoruvudar as d

ROOT = pathlib.Path(__file__).resolve().parents[2]
# The shared benchmark networks sit beside the project; a clone elsewhere names them with
# DADORUVUDAR_NETWORKS. Tests that need them skip when the folder is absent.
NETWORKS = pathlib.Path(os.environ.get("DADORUVUDAR_NETWORKS", ROOT.parent / "shared" / "networks"))
if not NETWORKS.exists() and pathlib.Path("/work/shared/networks").exists():
    NETWORKS = pathlib.Path("/work/shared/networks")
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
