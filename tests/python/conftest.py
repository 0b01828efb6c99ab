import os
import pathlib

import pytest

ROOT = pathlib.Path(__file__).resolve().parents[2]
# The shared benchmark networks sit beside the project; a clone elsewhere names them with
# DADORUVUDAR_NETWORKS. Tests that need them skip when the folder is absent.
NETWORKS = pathlib.Path(os.environ.get("DADORUVUDAR_NETWORKS", ROOT.parent / "shared" / "networks"))
if not NETWORKS.exists() and pathlib.Path("/work/shared/networks").exists():
    NETWORKS = pathlib.Path("/work/shared/networks")
EXAMPLES = ROOT / "examples"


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
