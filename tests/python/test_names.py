"""Names: any bytes an input file gives reach Python readable and can be looked up again; names
that the input file cannot carry are refused where they would enter."""

import pytest

import dadoruvudar as d

JUNCTION = d.node.node_type.JUNCTION
PIPE = d.link.link_type.PIPE
FIXED = d.pattern.pattern_type.FIXED
PUMP_CURVE = d.curve.curve_type.PUMP
ELAPSED = d.control.control_type.ELAPSED_TIME
DMA = d.region.region_type.DISTRICT_METERING
NODE = d.element.element_type.NODE

# "J\xe9" is Latin-1, not UTF-8; "K\xc3\xa9" is UTF-8 for "Ké".
LATIN1_NETWORK = (
    b"[JUNCTIONS]\nJ\xe9  100  5\nK\xc3\xa9  90\n[RESERVOIRS]\nR1  150\n"
    b"[PIPES]\nP1  R1  J\xe9  1000  12  100\nP2  J\xe9  K\xc3\xa9  500  8  100\n"
)


@pytest.fixture
def latin1(tmp_path):
    path = tmp_path / "latin1.inp"
    path.write_bytes(LATIN1_NETWORK)
    p = d.project()
    assert p.load(str(path)) == 0
    return p


def test_names_that_are_not_utf8_are_read_and_looked_up_again(latin1, tmp_path):
    n = latin1.network()
    assert [node.name for node in n.nodes] == ["J\udce9", "K\u00e9", "R1"]
    assert n.node("J\udce9") is n.node(0)
    assert n.index_of(NODE, "J\udce9") == 0
    assert n.node("K\u00e9").index == 1
    assert n.link("P2").from_node.name == "J\udce9"
    # The bytes travel unchanged through a save.
    out = tmp_path / "saved.inp"
    assert latin1.save(str(out)) == 0
    assert b"J\xe9 " in out.read_bytes()
    again = d.project()
    assert again.load(str(out)) == 0
    assert again.network().node(0).name == "J\udce9"


def test_option_texts_reach_python_decoded_the_same_way(latin1):
    n = latin1.network()
    opts = n.options
    so = d.options.string_option
    io = d.options.index_option
    assert opts.set(io.TRACE_NODE, "J\udce9", n) == 0
    assert opts.query(so.TRACE_NODE_NAME) == "J\udce9"
    assert n.option(so.TRACE_NODE_NAME) == "J\udce9"


def test_a_renamed_element_keeps_bytes_that_are_not_utf8(latin1):
    node = latin1.network().node("R1")
    node.name = "R\udcff"
    assert node.name == "R\udcff"


BAD_NAMES = ["", "A B", "A\tB", "A;B", ";A", "[A", "A\nB", "A\r", "\x0bA", "A\x0c", "A\x00B"]


@pytest.mark.parametrize("bad", BAD_NAMES)
@pytest.mark.parametrize(
    "add, kind",
    [
        ("add_node", JUNCTION),
        ("add_link", PIPE),
        ("add_pattern", FIXED),
        ("add_curve", PUMP_CURVE),
        ("add_control", ELAPSED),
        ("add_region", DMA),
    ],
)
def test_adding_a_name_the_file_cannot_carry_is_refused(latin1, add, kind, bad):
    n = latin1.network()
    counts = [n.count(t) for t in d.element.element_type.__members__.values()]
    assert getattr(n, add)(kind, bad) is False
    assert [n.count(t) for t in d.element.element_type.__members__.values()] == counts


def test_a_star_names_no_pattern_or_curve_but_may_name_a_node(latin1):
    n = latin1.network()
    assert n.add_pattern(FIXED, "*") is False
    assert n.add_curve(PUMP_CURVE, "*") is False
    assert n.add_node(JUNCTION, "*") is True
    assert n.add_pattern(FIXED, "A[1]") is True  # "[" only matters at the start


@pytest.mark.parametrize("bad", BAD_NAMES)
def test_renaming_to_a_name_the_file_cannot_carry_raises_and_keeps_the_old_name(latin1, bad):
    node = latin1.network().node("R1")
    with pytest.raises(ValueError):
        node.name = bad
    assert node.name == "R1"


def test_renaming_a_pattern_or_curve_to_a_star_is_refused(latin1):
    n = latin1.network()
    assert n.add_pattern(FIXED, "PAT") and n.add_curve(PUMP_CURVE, "CUR")
    for element in (n.pattern("PAT"), n.curve("CUR")):
        old = element.name
        with pytest.raises(ValueError):
            element.name = "*"
        assert element.name == old


def test_added_names_save_and_load_back_whole(latin1, tmp_path):
    n = latin1.network()
    assert n.add_node(JUNCTION, "Pümpe-1")
    added = n.node("Pümpe-1")
    added.elevation = 80
    link_ok = n.add_link(PIPE, "P\udce93")
    assert link_ok
    pipe = n.link("P\udce93")
    pipe.from_node = n.node("R1")
    pipe.to_node = added
    pipe.length, pipe.diameter, pipe.roughness = 100, 6, 100
    out = tmp_path / "added.inp"
    assert latin1.save(str(out)) == 0
    again = d.project()
    assert again.load(str(out)) == 0
    names = [node.name for node in again.network().nodes]
    assert "Pümpe-1" in names
    assert again.network().link("P\udce93").to_node.name == "Pümpe-1"


def test_a_text_with_a_surrogate_no_byte_stands_for_is_not_a_name(latin1):
    with pytest.raises(TypeError):
        latin1.network().node("\ud800")
