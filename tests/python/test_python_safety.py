"""Python code that frees what a call works on, results read after the network changed shape,
saves that would write less than the network holds, and arguments that could mislead the engine.
The memory cases are run again under the sanitized module (see .ci/run)."""

import ctypes
import gc
import os
import warnings

import pytest

import dadoruvudar as d
from conftest import EXAMPLES

ET = d.element.element_type

# Every time goes on unbalanced (a tank at its minimum is the only source), and the run goes on.
UNBALANCED = """[JUNCTIONS]
J1  0  10
J2  0  10
[TANKS]
T1  50  0  0  10  30  0
[RESERVOIRS]
R1 100
[PIPES]
P1  T1  J1  100  300  130
P2  J1  J2  100  300  130
P3  R1  J2  100  300  130 0 CLOSED
[TIMES]
Duration 24:00
Hydraulic Timestep 1:00
[OPTIONS]
Units LPS
Unbalanced Continue
[REGION]
D1 DMA
D2 DMA
[DMA]
D2 D1
[END]
"""

TWO_LOOPS = (EXAMPLES / "two_loops.inp").read_text()
# The example with one pipe line that names a node the file does not have.
PIPE_TO_MISSING_NODE = TWO_LOOPS.replace("P8    J3     T1", "P8    J3     NOPE")


def address_of(project):
    """The address of the project's engine object, as a program that embeds the module has it."""
    header = 2 * ctypes.sizeof(ctypes.c_ssize_t)
    return ctypes.c_void_p.from_address(id(project) + header).value


# -------------------------------------------------------------------------------------------
# Python code that frees a project during a call


@pytest.mark.parametrize("how", ["run_simulation", "run_solver"])
def test_a_proxy_run_outlives_its_project_being_freed_by_the_warning_hook(write_inp, how):
    holder = {"project": d.project()}
    assert holder["project"].load(write_inp(UNBALANCED)) == 0
    proxy = d.project_proxy(address_of(holder["project"]))
    assert proxy.network() is not None
    dropped = []

    def hook(message, category, filename, lineno, file=None, line=None):
        if holder["project"] is not None:
            holder["project"] = None  # the last reference to the project goes
            gc.collect()
            dropped.append(str(message))

    with warnings.catch_warnings():
        warnings.simplefilter("always")
        warnings.showwarning = hook
        if how == "run_solver":
            assert proxy.init_solver(False) == 0
            assert proxy.run_solver(0) == 0
        else:
            assert proxy.run_simulation() == 0
    assert dropped and "unbalanced" in dropped[0]
    # The project lived to the end of the call; now it is gone and the proxy says so.
    gc.collect()
    assert proxy.network() is None
    assert proxy.run_simulation() == 1
    assert proxy.init_solver(True) == 1


def demands_of(n):
    return [sum(dm.base_demand for dm in n.node(i).demands)
            for i in n.indexes(d.node.node_type.JUNCTION)]


@pytest.mark.parametrize("method", ["additive_distribute", "override_distribute"])
def test_a_distribute_outlives_a_generator_that_frees_the_project_of_its_nodes(method):
    p = d.project()
    assert p.load(str(EXAMPLES / "two_loops.inp")) == 0
    net = p.network()
    before = demands_of(net)

    def skipped():
        q = d.project()
        assert q.load(str(EXAMPLES / "two_loops.inp")) == 0
        yield q.network().node("J2")  # only this item refers to q's network
        del q
        gc.collect()
        yield net.node("J3")

    with pytest.raises(ValueError, match="another network"):
        getattr(net, method)(100.0, skipped())
    assert demands_of(net) == before


@pytest.mark.parametrize("method", ["additive_distribute", "override_distribute"])
def test_a_distribute_whose_network_goes_during_the_generator_raises(method):
    p = d.project()
    assert p.load(str(EXAMPLES / "two_loops.inp")) == 0
    net = p.network()

    def skipped():
        yield net.node("J2")
        p.clear()  # the network object is let go
        gc.collect()
        yield net.node("J3")

    with pytest.raises(RuntimeError, match="no longer valid"):
        getattr(net, method)(100.0, skipped())


# -------------------------------------------------------------------------------------------
# Results after a node or link is added or deleted


def test_results_of_a_run_before_a_delete_are_refused_until_the_next_run(tmp_path):
    p = d.project()
    assert p.load(str(EXAMPLES / "two_loops.inp")) == 0
    assert p.run_simulation() == 0
    n = p.network()
    old = p.snapshot()
    held = old.node_results(3).at(5)
    assert n.delete_node(n.node("J6"))  # and with it P6 and P7
    assert n.delete_link(n.link("P4"))
    for snap in (old, p.snapshot()):
        for read in (lambda: snap.node_results(3), lambda: snap.link_results(3),
                     lambda: snap.pump_energy_results()):
            with pytest.raises(RuntimeError, match="added or deleted"):
                read()
    with pytest.raises(RuntimeError, match="added or deleted"):
        n.load_snapshot(3)
    with pytest.raises(RuntimeError):
        held.head

    # A new run: every result is its own element's, as an independent run of the same network
    # read back from a file shows.
    assert n.add_node(d.node.node_type.RESERVOIR, "R2")
    n.node("R2").elevation = 250.0
    assert n.add_link(d.link.link_type.PIPE, "P9")
    p9 = n.link("P9")
    p9.from_node, p9.to_node = n.node("R2"), n.node("J2")
    p9.length, p9.diameter, p9.roughness = 100.0, 12.0, 110.0
    with pytest.raises(RuntimeError, match="added or deleted"):
        p.snapshot().node_results(0)
    saved = str(tmp_path / "edited.inp")
    assert p.save(saved) == 0
    assert p.run_simulation() == 0
    q = d.project()
    assert q.load(saved) == 0
    assert q.run_simulation() == 0
    m = q.network()
    for k in (0, 3, 24):
        nodes, links = p.snapshot().node_results(k), p.snapshot().link_results(k)
        other_nodes, other_links = q.snapshot().node_results(k), q.snapshot().link_results(k)
        for node in n.nodes:
            expected = other_nodes.at(m.node(node.name).index).head
            assert nodes.at(node.index).head == pytest.approx(expected, abs=1e-6), node.name
        for link in n.links:
            expected = other_links.at(m.link(link.name).index).flow
            assert links.at(link.index).flow == pytest.approx(expected, abs=1e-6), link.name


def test_property_edits_keep_the_results():
    p = d.project()
    assert p.load(str(EXAMPLES / "two_loops.inp")) == 0
    assert p.run_simulation() == 0
    n = p.network()
    head = p.snapshot().node_results(2).at(n.node("J3").index).head
    n.node("J3").elevation = 150.0
    n.link("P8").from_node = n.node("J4")
    assert p.snapshot().node_results(2).at(n.node("J3").index).head == head


# -------------------------------------------------------------------------------------------
# A save never writes less than the network holds


def _link_left_without_ends(tmp_path):
    p = d.project()
    path = tmp_path / "missing.inp"
    path.write_text(PIPE_TO_MISSING_NODE)
    assert p.force_load(str(path)) == 200
    assert p.network().link("P8").to_node is None
    return p, None


def _link_added_without_ends(tmp_path):
    p = d.project()
    assert p.load(str(EXAMPLES / "two_loops.inp")) == 0
    assert p.network().add_link(d.link.link_type.PUMP, "LOOSE")
    return p, None


def _negative_pattern_time(tmp_path):
    p = d.project()
    assert p.load(str(EXAMPLES / "two_loops.inp")) == 0
    n = p.network()
    assert n.add_pattern(d.pattern.pattern_type.VARIABLE, "VAR")
    var = n.pattern("VAR")
    var.add_time(0)
    var.add_factor(1.0)

    def edit():
        var.add_time(-5)

    def unchanged():
        assert var.time(0) == 0
        with pytest.raises(IndexError):
            var.time(1)

    return p, (edit, unchanged)


def _tank_level_past_internal_units(tmp_path):
    p = d.project()
    # In metres the level would be past the largest double in feet.
    path = tmp_path / "si.inp"
    path.write_text(TWO_LOOPS.replace("Units      GPM", "Units      LPS"))
    assert p.load(str(path)) == 0
    n = p.network()
    control = n.control(0)
    before = control.to_string(n)

    def edit():
        control.set_properties(int(d.control.control_type.TANK_LEVEL), n.link("PU1"),
                               int(d.control.status_type.CLOSED_STATUS), 0.0, n.node("T1"),
                               1e308, int(d.control.level_type.HI_LEVEL), 0)

    def unchanged():
        assert control.to_string(n) == before

    return p, (edit, unchanged)


SAVE_CASES = [
    # what, how the network gets what a file cannot hold, the code of the save (0: the setter
    # refused, so the save succeeds)
    ("link kept without its end nodes", _link_left_without_ends, 205),
    ("link added without its end nodes", _link_added_without_ends, 205),
    ("negative variable pattern time", _negative_pattern_time, 0),
    ("tank level past internal units", _tank_level_past_internal_units, 0),
]


@pytest.mark.parametrize("what,make,code", SAVE_CASES, ids=[c[0] for c in SAVE_CASES])
def test_save_never_writes_less_than_the_network_holds(tmp_path, what, make, code):
    p, setter = make(tmp_path)
    if setter:
        edit, unchanged = setter
        with pytest.raises(ValueError):
            edit()
        unchanged()
    target = tmp_path / "saved.inp"
    target.write_text("old text")
    assert p.save(str(target)) == code
    if code:
        assert target.read_text() == "old text"
        assert not [f for f in os.listdir(tmp_path) if ".~" in f]
        return
    q = d.project()
    assert q.load(str(target)) == 0
    for kind in (ET.NODE, ET.LINK, ET.PATTERN, ET.CONTROL):
        assert q.network().count(kind) == p.network().count(kind)


# -------------------------------------------------------------------------------------------
# Paths and line ends


PATH_CALLS = {
    "load": lambda p, path: p.load(path),
    "force_load": lambda p, path: p.force_load(path),
    "save": lambda p, path: p.save(path),
    "open_report": lambda p, path: p.open_report(path),
    "open_output": lambda p, path: p.open_output(path),
    "force_run_simulation input": lambda p, path: p.force_run_simulation(path, "r.rpt"),
    "force_run_simulation report": lambda p, path: p.force_run_simulation("x.inp", path),
    "validate_inp_file": lambda p, path: d.validate_inp_file(path),
}
# A proxy forwards the project's loading, saving and running, not its output and report files.
PROXY_PATH_CALLS = ["load", "force_load", "save", "force_run_simulation input",
                    "force_run_simulation report"]


@pytest.mark.parametrize("owner,call", [("project", c) for c in PATH_CALLS] +
                         [("project_proxy", c) for c in PROXY_PATH_CALLS])
def test_a_path_with_a_nul_is_refused_before_anything_is_opened(tmp_path, owner, call):
    example = tmp_path / "net.inp"
    example.write_text(TWO_LOOPS)
    p = d.project()
    assert p.load(str(example)) == 0
    target = p if owner == "project" else d.project_proxy(address_of(p))
    with pytest.raises(ValueError, match="null"):
        PATH_CALLS[call](target, str(example) + "\0other")
    assert sorted(os.listdir(tmp_path)) == ["net.inp"]
    assert example.read_text() == TWO_LOOPS
    assert p.network().count(ET.NODE) == 8, "the loaded network is still there"


def test_carriage_returns_alone_end_lines_as_line_feeds_do(tmp_path):
    results = []
    for name, end in (("lf", "\n"), ("crlf", "\r\n"), ("cr", "\r")):
        path = tmp_path / f"{name}.inp"
        path.write_bytes(TWO_LOOPS.replace("\n", end).encode())
        p = d.project()
        assert p.load(str(path)) == 0, name
        n = p.network()
        counts = [n.count(kind) for kind in (ET.NODE, ET.LINK, ET.PATTERN, ET.CURVE, ET.CONTROL)]
        assert p.run_simulation() == 0, name
        heads = [r.head for r in p.snapshot().node_results(6)]
        results.append((counts, heads, n.pattern("DAILY").size()))
    assert results[0][0] == [8, 9, 1, 1, 2]
    assert results[0][2] == 24
    assert results[1] == results[0] and results[2] == results[0]


def test_the_validator_numbers_lines_ended_by_carriage_returns_as_the_reader_does(tmp_path):
    text = "[JUNCTIONS]\rJ1 10\r\r; a comment\rJ1 20\r[PIPES]\r\nP1 J1 J9 10 10 100\n"
    path = tmp_path / "cr.inp"
    path.write_bytes(text.encode())
    assert sorted(d.validate_inp_file(str(path))) == [
        "Line_5 DUPLICATE ID NAME J1\n", "Line_7 UNDEFINED OBJECT J9\n"]


@pytest.mark.skipif(os.geteuid() != 0, reason="only the superuser can save over another's file")
def test_a_save_never_keeps_the_set_user_id_bits(tmp_path):
    p = d.project()
    assert p.load(str(EXAMPLES / "two_loops.inp")) == 0
    target = tmp_path / "setuid.inp"
    target.write_text("old text")
    os.chown(target, 65534, 65534)
    os.chmod(target, 0o7754)
    assert p.save(str(target)) == 0
    mode = os.stat(target).st_mode & 0o7777
    assert mode == 0o754


def test_names_made_in_advance_do_not_stop_a_save(tmp_path):
    p = d.project()
    assert p.load(str(EXAMPLES / "two_loops.inp")) == 0
    target = tmp_path / "net.inp"
    # Every name of the old scheme, for this process and for others.
    for pid in (os.getpid(), os.getpid() + 1):
        for attempt in range(100):
            (tmp_path / f"net.inp.~{pid}_{attempt}").write_text("taken")
    made = set(os.listdir(tmp_path))
    assert p.save(str(target)) == 0
    assert set(os.listdir(tmp_path)) == made | {"net.inp"}
    assert all((tmp_path / name).read_text() == "taken" for name in made)


# -------------------------------------------------------------------------------------------
# Small surface faults


def _lists():
    p = d.project()
    assert p.load(str(EXAMPLES / "two_loops.inp")) == 0
    assert p.run_simulation() == 0
    n = p.network()
    snap = p.snapshot()
    lists = {
        "int_vector": n.indexes(ET.NODE),
        "node_vector": n.nodes,
        "link_vector": n.links,
        "pattern_vector": n.patterns,
        "curve_vector": n.curves,
        "control_vector": n.controls,
        "region_vector": n.regions,
        "node_results": snap.node_results(0),
        "link_results": snap.link_results(0),
        "pump_energy_results": snap.pump_energy_results(),
        "string_vector": d.validate_inp_file(str(EXAMPLES / "two_loops.inp")),
        "tree_node_vector": n.find_trees(),
        "chain_vector": n.find_chains(),
    }
    elements = d.element_vector()
    elements.push_back(n.node("J1"))
    lists["element_vector"] = elements
    bound = d.bound()
    bound.push_back(d.point(1.0, 2.0))
    lists["bound"] = bound
    for name in ("distric_metering_area_vector", "virtual_district_vector", "service_area_vector"):
        lists[name] = getattr(d, name)()
    return p, lists


LIST_NAMES = ["int_vector", "node_vector", "link_vector", "pattern_vector", "curve_vector",
              "control_vector", "region_vector", "node_results", "link_results",
              "pump_energy_results", "string_vector", "tree_node_vector", "chain_vector",
              "element_vector", "bound", "distric_metering_area_vector", "virtual_district_vector",
              "service_area_vector"]


@pytest.mark.parametrize("name", LIST_NAMES)
def test_at_past_any_64_bit_index_is_an_index_error(name):
    p, lists = _lists()
    values = lists[name]
    assert type(values).__name__ == name
    for position in (len(values), 2**63 - 1, 2**63, 2**64, 2**200, -1, -2**63 - 1, -2**200):
        with pytest.raises(IndexError, match=r"invalid vector<T> subscript"):
            values.at(position)
    with pytest.raises(TypeError):
        values.at(1.0)


def test_none_where_a_flag_is_expected_is_a_type_error():
    p = d.project()
    assert p.load(str(EXAMPLES / "two_loops.inp")) == 0
    n = p.network()
    tree = n.find_trees()
    calls = [
        lambda: p.init_solver(None),
        lambda: d.project_proxy(address_of(p)).init_solver(None),
        lambda: setattr(n.node("J1"), "report_flag", None),
        lambda: setattr(n.node("J1"), "fixed_grade", None),
        lambda: setattr(n.link("P1"), "report_flag", None),
    ]
    if len(tree):
        calls.append(lambda: tree.at(0).children(None))
    assert n.add_region(d.region.region_type.DISTRICT_METERING, "D1")
    calls.append(lambda: n.region("D1").generate_bound(None))
    for call in calls:
        with pytest.raises(TypeError):
            call()
    # A truth value that is not None still counts.
    assert p.init_solver(1) == 0
    n.node("J1").report_flag = 0
    assert n.node("J1").report_flag is False


# -------------------------------------------------------------------------------------------
# The validator refuses what the reader refuses after the conversion to internal units

SI = TWO_LOOPS.replace("Units      GPM", "Units      LPS")
CONVERSION_CASES = [
    # what, the text, the messages of the faulty lines
    ("an elevation past the largest double in feet", SI.replace("J2    200 ", "J2    1e308 "),
     ["Line_8 INVALID NUMBER 1e308\n"]),
    ("an emitter exponent whose pressure power overflows",
     TWO_LOOPS.replace("[PATTERNS]", "[EMITTERS]\nJ2  1  900\n\n[PATTERNS]"),
     ["Line_42 INVALID NUMBER 900\n"]),
    # the junctions' y coordinates are taken for exponents: metres to psi raised to -1000
    ("coordinates that fell under [EMITTERS]", SI.replace("[COORDINATES]", "[EMITTERS]"),
     ["Line_66 INVALID NUMBER -1000\n", "Line_67 INVALID NUMBER -1000\n",
      "Line_68 INVALID NUMBER -1800\n"]),
    ("a diameter whose fourth power is 0", SI.replace("P2    J2     J3     2500    10",
                                                      "P2    J2     J3     2500    1e-320"),
     ["Line_25 INVALID NUMBER 1e-320\n"]),
]


@pytest.mark.parametrize("what,text,messages", CONVERSION_CASES,
                         ids=[c[0] for c in CONVERSION_CASES])
def test_the_validator_refuses_values_the_conversion_makes_unusable(write_inp, what, text,
                                                                   messages):
    path = write_inp(text)
    assert d.project().load(path) == 200
    assert sorted(d.validate_inp_file(path)) == messages
