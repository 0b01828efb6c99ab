import errno
import os

import pytest

import dadoruvudar
from conftest import shared_network

NETWORK = """[JUNCTIONS]
J1 100
J2 90
[RESERVOIRS]
R1 150
[PIPES]
P1 R1 J1 1000 12 100
P2 J1 J2 1000 12 100
"""


def test_a_sound_file_gives_an_empty_list(write_inp):
    result = dadoruvudar.validate_inp_file(write_inp(NETWORK))
    assert isinstance(result, dadoruvudar.string_vector)
    assert len(result) == 0
    assert list(result) == []


def test_each_faulty_line_gives_one_text_in_line_order(write_inp):
    faulty = NETWORK + "\n" * 3 + "[DEMANDS]\nJ1 x\nJ9 5\n[XYZ]\nJ2 1 P9\n"
    result = list(dadoruvudar.validate_inp_file(write_inp(faulty)))
    assert result == [
        "Line_13 INVALID NUMBER x\n",
        "Line_14 UNDEFINED OBJECT J9\n",
        "Line_15 INVALID KEYWORD [XYZ]\n",
        "Line_16 UNDEFINED OBJECT P9\n",
    ]


def test_a_line_faulty_in_both_passes_is_listed_once_with_its_first_message(write_inp):
    result = list(dadoruvudar.validate_inp_file(write_inp("[JUNCTIONS]\nJ7 100\nJ7 x\n")))
    assert result == ["Line_3 DUPLICATE ID NAME J7\n"]


def test_a_name_in_another_encoding_comes_back_readable_and_whole(tmp_path):
    path = tmp_path / "latin1.inp"
    path.write_bytes(b"[JUNCTIONS]\nJ\xe9 100\n[PIPES]\nP1 J\xe9 N\xe9 1 1 1\n")
    (text,) = dadoruvudar.validate_inp_file(str(path))
    assert text == "Line_4 UNDEFINED OBJECT N\udce9\n"
    assert text.encode("utf-8", "surrogateescape") == b"Line_4 UNDEFINED OBJECT N\xe9\n"


def test_a_file_that_cannot_be_read_raises_the_matching_os_error(tmp_path):
    missing = str(tmp_path / "missing.inp")
    with pytest.raises(FileNotFoundError) as raised:
        dadoruvudar.validate_inp_file(missing)
    assert raised.value.filename == missing
    with pytest.raises(IsADirectoryError) as raised:
        dadoruvudar.validate_inp_file(str(tmp_path))
    assert raised.value.filename == str(tmp_path)
    # A pipe is refused at once rather than waited on: it could not be read twice.
    pipe = str(tmp_path / "pipe.inp")
    os.mkfifo(pipe)
    with pytest.raises(OSError) as raised:
        dadoruvudar.validate_inp_file(pipe)
    assert raised.value.filename == pipe
    # A file that opens and then fails to read ends the check with the error of the read.
    with pytest.raises(OSError) as raised:
        dadoruvudar.validate_inp_file("/proc/self/mem")
    assert raised.value.errno == errno.EIO and raised.value.filename == "/proc/self/mem"


@pytest.mark.skipif(os.geteuid() == 0, reason="the superuser reads every file")
def test_a_file_without_read_permission_raises_permission_error(write_inp):
    path = write_inp(NETWORK)
    os.chmod(path, 0)
    with pytest.raises(PermissionError):
        dadoruvudar.validate_inp_file(path)


@pytest.mark.parametrize(
    "path, error",
    [(None, TypeError), (12, TypeError), ("net\0.inp", ValueError)],
)
def test_a_path_that_is_no_path_is_refused_before_anything_is_read(path, error):
    with pytest.raises(error):
        dadoruvudar.validate_inp_file(path)


def test_the_path_is_positional(write_inp):
    with pytest.raises(TypeError):
        dadoruvudar.validate_inp_file(path=write_inp(NETWORK))


def test_string_vector_is_a_list_of_texts():
    texts = dadoruvudar.string_vector()
    assert len(texts) == 0
    with pytest.raises(IndexError, match="invalid vector<T> subscript"):
        texts.front()
    texts.push_back("a")
    texts.push_back("b\udce9")
    assert (texts.front(), texts.back(), texts.at(1)) == ("a", "b\udce9", "b\udce9")
    assert list(texts) == ["a", "b\udce9"]
    for position in (2, -1):
        with pytest.raises(IndexError, match="invalid vector<T> subscript"):
            texts.at(position)


@pytest.mark.parametrize(
    "name",
    ["c-town.inp", "hanoi.inp", "ky4.inp", "l-town.inp", "modena.inp", "richmond.inp"],
)
def test_every_shared_network_that_loads_validates_as_loaded_and_as_saved(name, tmp_path):
    path = shared_network(name)
    project = dadoruvudar.project()
    assert project.load(path) == 0
    assert list(dadoruvudar.validate_inp_file(path)) == []
    saved = str(tmp_path / "saved.inp")
    assert project.save(saved) == 0
    assert list(dadoruvudar.validate_inp_file(saved)) == []


def test_a_refused_network_learns_where_and_why():
    path = shared_network("anytown.inp")
    assert dadoruvudar.project().load(path) == 200
    assert list(dadoruvudar.validate_inp_file(path)) == [
        "Line_43 TOO FEW ITEMS \n",
        "Line_44 TOO FEW ITEMS \n",
        "Line_102 TOO FEW ITEMS \n",
        "Line_103 TOO FEW ITEMS \n",
        "Line_104 TOO FEW ITEMS \n",
        "Line_160 INVALID TIME 18 PM\n",
    ]
