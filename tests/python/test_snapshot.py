"""Snapshots and results: periods, one result per node and link in element order, the values
checked against the physics of the network, and the pump energy results."""

import pytest

from conftest import shared_network

import dadoruvudar as d

O = d.options
ET = d.element.element_type

SHARED = ["hanoi.inp", "anytown.inp", "modena.inp", "c-town.inp", "richmond.inp", "ky4.inp",
          "l-town.inp", "bwsn1.inp"]


def expected_periods(n):
    """Reporting periods from the run's own times: every report step from the report start."""
    duration = n.option(O.TOTAL_DURATION)
    start = n.option(O.REPORT_START)
    step = n.option(O.REPORT_STEP) or n.option(O.HYD_STEP)
    if duration == 0 or step == 0:
        return 1
    return (duration - start) // step + 1


def test_a_snapshot_before_any_run_is_empty():
    p = d.project()
    s = p.snapshot()
    assert len(s.pump_energy_results()) == 0
    for period in (0, 1):
        with pytest.raises(IndexError, match=r"invalid vector<T> subscript"):
            s.node_results(period)
        with pytest.raises(IndexError, match=r"invalid vector<T> subscript"):
            s.link_results(period)


def test_a_negative_period_is_refused_by_the_argument_check(example_inp):
    p = d.project()
    p.load(example_inp)
    p.run_simulation()
    with pytest.raises(TypeError):
        p.snapshot().node_results(-1)
    with pytest.raises(TypeError):
        p.snapshot().link_results(-1)


def test_a_step_by_step_run_does_not_fill_the_snapshot(example_inp):
    p = d.project()
    p.load(example_inp)
    assert p.init_solver(True) == 0
    assert p.run_solver(0) == 0
    with pytest.raises(IndexError):
        p.snapshot().node_results(0)


# Lines of these files that the reader refuses (anytown's six-field tank lines and trailing pump
# values, bwsn1's quality units); a forced load keeps the rest.
KNOWN_FAULTS = {"anytown.inp", "bwsn1.inp"}


@pytest.fixture(scope="module", params=SHARED)
def solved(request):
    path = shared_network(request.param)
    p = d.project()
    if request.param in KNOWN_FAULTS:
        assert p.load(path) == 200
        assert p.force_load(path) == 200
    else:
        assert p.load(path) == 0
    if request.param == "anytown.inp":
        # its refused pump lines leave the pumps without curves: the run is refused
        assert p.init_solver(True) == 200
        pytest.skip("anytown's pumps have no usable curve data")
    assert p.run_simulation() == 0
    return request.param, p


def end_indexes(n):
    return [(l.from_node.index, l.to_node.index) for l in n.links]


def check_continuity(n, ends, nodes, links):
    """Every junction passes on what reaches it less what it draws off; tanks and reservoirs
    supply what leaves them. Link flows are positive from start to end node. A closed link
    keeps a flow of 1e-6 cfs, so each link end may add that much to the balance."""
    closed = 1e-6 * n.ucf(d.units.FLOW)
    degree = [0] * len(nodes)
    for a, b in ends:
        degree[a] += 1
        degree[b] += 1
    net = [0.0] * len(nodes)  # flow leaving each node through its links
    scale = [0.0] * len(nodes)
    for (a, b), r in zip(ends, links):
        net[a] += r.flow
        net[b] -= r.flow
        scale[a] += abs(r.flow)
        scale[b] += abs(r.flow)
    types = [x.type for x in n.nodes]
    for i, r in enumerate(nodes):
        tol = 1e-4 * scale[i] + 2 * closed * degree[i] + 1e-9
        if types[i] == d.node.node_type.JUNCTION:
            assert -net[i] == pytest.approx(r.outflow, abs=tol), n.node(i).name
        else:
            assert net[i] == pytest.approx(r.outflow, abs=tol), n.node(i).name


def test_every_period_of_a_shared_network(solved):
    name, p = solved
    n = p.network()
    s = p.snapshot()
    periods = expected_periods(n)
    nodes, links = n.count(ET.NODE), n.count(ET.LINK)
    ends = end_indexes(n)
    # the physics is checked on every period of the small runs and on a sample of the long ones
    stride = max(1, periods // 50)
    for k in range(periods):
        nr = s.node_results(k)
        lr = s.link_results(k)
        assert len(nr) == nodes and len(lr) == links
        assert [r.index for r in nr] == list(range(nodes))
        assert [r.index for r in lr] == list(range(links))
        if k % stride == 0 or k == periods - 1:
            check_continuity(n, ends, nr, lr)
    with pytest.raises(IndexError, match=r"invalid vector<T> subscript"):
        s.node_results(periods)
    with pytest.raises(IndexError, match=r"invalid vector<T> subscript"):
        s.link_results(periods)


def test_pressure_is_head_less_elevation(solved):
    name, p = solved
    n = p.network()
    elevations = [x.elevation for x in n.nodes]
    factor = n.ucf(d.units.PRESSURE) / n.ucf(d.units.LENGTH)
    for r, z in zip(p.snapshot().node_results(0), elevations):
        assert r.pressure == pytest.approx((r.head - z) * factor, abs=1e-6 * (1 + abs(r.head)))


def test_pump_energy_results_follow_the_pumps(solved):
    name, p = solved
    n = p.network()
    energy = p.snapshot().pump_energy_results()
    assert [r.index for r in energy] == list(n.indexes(d.link.link_type.PUMP))
    for r in energy:
        assert 0.0 <= r.online_percent <= 100.0
        assert r.max_kwatts >= r.kwhrs - 1e-9


HALF_RUN = """
[JUNCTIONS]
J1 0 50
[RESERVOIRS]
R1 10
R2 20
[PIPES]
P1 J1 R2 1000 12 100
[PUMPS]
PU1 R1 J1 POWER 10
[CONTROLS]
LINK PU1 CLOSED AT TIME 12
[TIMES]
DURATION 24:00
HYDRAULIC TIMESTEP 1:00
[OPTIONS]
UNITS GPM
[END]
"""


def test_a_pump_that_ran_for_half_the_run(write_inp):
    p = d.project()
    assert p.load(write_inp(HALF_RUN)) == 0
    assert p.run_simulation() == 0
    energy = p.snapshot().pump_energy_results()
    assert len(energy) == 1
    assert energy.at(0).index == 1
    assert energy.at(0).online_percent == pytest.approx(50.0)
    # the closed pump's status after the control acted
    s = p.snapshot()
    assert s.link_results(0).at(1).status == 1  # open
    assert s.link_results(13).at(1).status in (0, 3)  # closed
    assert isinstance(s.link_results(13).at(1).status, int)


TANK_FILLS = """
[JUNCTIONS]
J1 0 100
[RESERVOIRS]
R1 200
[TANKS]
T1 100 10 0 50 50 0
[PIPES]
P1 R1 J1 1000 12 100
P2 J1 T1 1000 12 100
[TIMES]
DURATION 2:00
HYDRAULIC TIMESTEP 1:00
[OPTIONS]
UNITS GPM
[END]
"""


def test_tank_and_junction_outflows(write_inp):
    p = d.project()
    assert p.load(write_inp(TANK_FILLS)) == 0
    assert p.run_simulation() == 0
    s = p.snapshot()
    for k in range(3):
        nr, lr = s.node_results(k), s.link_results(k)
        j1, r1, t1 = nr.at(0), nr.at(1), nr.at(2)
        p1, p2 = lr.at(0).flow, lr.at(1).flow
        assert j1.outflow == pytest.approx(100.0, rel=1e-6) == pytest.approx(j1.actual_demand)
        assert p1 - p2 == pytest.approx(100.0, abs=1e-3)
        assert p2 > 0  # the tank fills...
        assert t1.outflow == pytest.approx(-p2, abs=1e-3)  # ...so it supplies a negative flow
        assert r1.outflow == pytest.approx(p1, abs=1e-3)
        assert j1.demand_deficit == pytest.approx(0.0, abs=1e-9)


def test_result_objects_are_the_same_objects_until_the_next_refresh(example_inp):
    p = d.project()
    p.load(example_inp)
    p.run_simulation()
    s = p.snapshot()
    a = s.node_results(3).at(2)
    assert s.node_results(3).at(2) is a
    assert list(s.node_results(3))[2] is a
    assert s.link_results(1).front() is s.link_results(1).at(0)
    assert s.pump_energy_results().at(0) is s.pump_energy_results().at(0)
    assert s.node_results(3) is not s.node_results(3)  # the lists are new each time


def test_results_read_the_values_the_run_recorded(example_inp):
    p = d.project()
    p.load(example_inp)
    p.run_simulation()
    n = p.network()
    s = p.snapshot()
    for k in (0, 5, 24):
        n.load_snapshot(k)
        for node, r in zip(n.nodes, s.node_results(k)):
            assert r.head == pytest.approx(node.head)
            assert r.actual_demand == pytest.approx(node.actual_demand)
        for link, r in zip(n.links, s.link_results(k)):
            assert r.flow == pytest.approx(link.flow)
            assert r.headLoss == pytest.approx(link.headLoss)


def test_load_snapshot_of_a_period_that_was_not_recorded_raises(example_inp):
    p = d.project()
    assert p.load(example_inp) == 0
    n = p.network()
    # no run yet: no period exists
    with pytest.raises(IndexError, match="invalid vector<T> subscript"):
        n.load_snapshot(0)
    n.load_snapshot(-1)
    p.run_simulation()
    n = p.network()
    n.load_snapshot(24)
    assert n.node("J2").head > 0
    for period in (25, 99, -2):
        with pytest.raises(IndexError, match="invalid vector<T> subscript"):
            n.load_snapshot(period)
    # -1 selects no period: every result reads 0
    n.load_snapshot(-1)
    assert n.node("J2").head == 0 and n.link("P1").flow == 0
    # a step-by-step run counts the periods it has recorded so far
    assert p.init_solver(True) == 0
    assert p.run_solver(0) == 0
    n.load_snapshot(0)
    with pytest.raises(IndexError):
        n.load_snapshot(1)
