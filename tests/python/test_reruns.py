"""Edits between runs from Python: unit changes, pattern steps, renamed and deleted elements and
cleared networks. Each run must start from the network as it is now."""

import pytest

import dadoruvudar as d

O = d.options
U = d.units
ET = d.element.element_type


def first_period(p, node, link):
    """Head of a node (ft) and flow of a link (cfs) in period 0 of the last run, internal."""
    n = p.network()
    snap = p.snapshot()
    head = snap.node_results(0).at(n.node(node).index).head / n.ucf(U.LENGTH)
    flow = snap.link_results(0).at(n.link(link).index).flow / n.ucf(U.FLOW)
    return head, flow


@pytest.mark.parametrize("option, code", [
    (O.FLOW_UNITS, int(O.LPS)),
    (O.FLOW_UNITS, int(O.flow_units.US)),  # cubic feet per second
    (O.PRESSURE_UNITS, int(O.KPA)),
])
def test_a_unit_change_after_a_load_keeps_the_physics(example_inp, option, code):
    p = d.project()
    assert p.load(example_inp) == 0
    assert p.run_simulation() == 0
    head, flow = first_period(p, "J2", "PU1")
    assert (head, flow) == pytest.approx((326.4, 1.79), abs=0.05)
    p.network().options.set(option, code)
    assert p.run_simulation() == 0
    assert first_period(p, "J2", "PU1") == pytest.approx((head, flow), rel=1e-6)


def test_curves_are_rescaled_to_the_new_units(example_inp):
    p = d.project()
    assert p.load(example_inp) == 0
    n = p.network()
    curve = n.curve("PC1")
    assert (curve.x(0), curve.y(0)) == (800, 150)  # gpm, ft
    n.options.set(O.FLOW_UNITS, int(O.LPS))
    assert curve.x(0) == pytest.approx(800 / 448.831 * 28.317)
    assert curve.y(0) == pytest.approx(150 * 0.3048)
    # back again, the points are those of the file
    n.options.set(O.FLOW_UNITS, int(O.GPM))
    assert (curve.x(0), curve.y(0)) == pytest.approx((800, 150))


def test_tank_volume_and_valve_curves_follow_a_unit_change(write_inp):
    # A tank shaped by a volume curve, and a GPV whose loss follows a curve: both must give the
    # same internal results in metres and litres per second as in feet and gallons per minute.
    path = write_inp("""
[JUNCTIONS]
J1 50 200
J2 40 100
[RESERVOIRS]
R1 200
[TANKS]
T1 100 10 0 30 0 0 VC
[PIPES]
P1 R1 J1 1000 12 100
P2 J1 T1 1000 12 100
[VALVES]
V1 J1 J2 8 GPV HL 0
[CURVES]
VC 0 0
VC 30 30000
HL 0 0
HL 500 20
[TIMES]
Duration 2:00
Hydraulic Timestep 1:00
""")
    p = d.project()
    assert p.load(path) == 0
    assert p.run_simulation() == 0
    n = p.network()
    last = p.snapshot().node_results(2)
    before = [last.at(i).head / n.ucf(U.LENGTH) for i in range(len(n.nodes))]
    n.options.set(O.FLOW_UNITS, int(O.LPS))
    assert p.run_simulation() == 0
    last = p.snapshot().node_results(2)
    after = [last.at(i).head / n.ucf(U.LENGTH) for i in range(len(n.nodes))]
    assert after == pytest.approx(before, rel=1e-6)


# A pump whose head curve the energy section also names as its efficiency curve (or, with
# {effic} EC, a curve of its own).
SHARED_CURVE = """
[JUNCTIONS]
J1  0  500
[RESERVOIRS]
R1  0
R2  60
[PIPES]
P1  J1  R2  1000  12  100
[PUMPS]
PU1  R1  J1  HEAD C1
[CURVES]
C1  0     100
C1  500   85
C1  1000  50
EC  0     40
EC  500   85
EC  1000  60
[ENERGY]
PUMP PU1 EFFIC {effic}
[TIMES]
Duration 2:00
Hydraulic Timestep 1:00
[OPTIONS]
Units GPM
"""


def efficiency_and_heads(p):
    assert p.run_simulation() == 0
    s = p.snapshot()
    heads = [r.head / p.network().ucf(U.LENGTH) for r in s.node_results(1)]
    return s.pump_energy_results().at(0).efficiency, heads


def test_a_unit_change_that_would_give_a_curve_two_scales_is_refused(write_inp):
    p = d.project()
    assert p.load(write_inp(SHARED_CURVE.format(effic="C1"))) == 0
    n = p.network()
    efficiency, heads = efficiency_and_heads(p)
    curve = n.curve("C1")
    points = [(curve.x(i), curve.y(i)) for i in range(3)]
    message = ("curve C1 is both a head curve and an efficiency curve: give each use its own "
               "curve before changing units")
    for change in (lambda: n.options.set(O.FLOW_UNITS, int(O.LPS)),
                   lambda: n.options.set(O.FLOW_UNITS, "LPS", None),
                   lambda: n.options.set(O.FLOW_UNITS, int(O.CMH))):
        with pytest.raises(ValueError, match="^" + message + "$"):
            change()
        assert n.options.get_flow_units() == int(O.GPM)
        assert n.options.get_pressure_units() == int(O.PSI)
        assert n.options.query(O.UNIT_SYSTEM) == int(O.unit_system.US)
        assert n.get_units(U.FLOW) == "gal/min" and n.ucf(U.LENGTH) == 1.0
        assert [(curve.x(i), curve.y(i)) for i in range(3)] == points
    after, after_heads = efficiency_and_heads(p)
    assert after == pytest.approx(efficiency, rel=1e-4)
    assert after_heads == pytest.approx(heads, rel=1e-6)
    # a change that leaves flows and lengths as they were scales both uses alike
    n.options.set(O.PRESSURE_UNITS, int(O.KPA))
    assert n.get_units(U.PRESSURE) == "kpa"
    n.options.set(O.FLOW_UNITS, int(O.flow_units.MGD))
    assert n.get_units(U.FLOW) == "mgal/d"


def test_curves_of_one_use_each_still_follow_a_unit_change(write_inp):
    p = d.project()
    assert p.load(write_inp(SHARED_CURVE.format(effic="EC"))) == 0
    n = p.network()
    efficiency, heads = efficiency_and_heads(p)
    n.options.set(O.FLOW_UNITS, int(O.LPS))
    assert n.curve("C1").x(1) == pytest.approx(500 / 448.831 * 28.317)
    assert n.curve("C1").y(1) == pytest.approx(85 * 0.3048)
    assert n.curve("EC").x(1) == pytest.approx(500 / 448.831 * 28.317)
    assert n.curve("EC").y(1) == 85
    after, after_heads = efficiency_and_heads(p)
    assert after == pytest.approx(efficiency, rel=1e-4)
    assert after_heads == pytest.approx(heads, rel=1e-6)


PATTERNED = """
[JUNCTIONS]
J1 100 100 P
[RESERVOIRS]
R1 200
[PIPES]
P1 R1 J1 1000 12 100
[PATTERNS]
P 0.9 0.75
[TIMES]
Duration 3:00
Hydraulic Timestep 1:00
Report Timestep 1:00
Pattern Timestep 1:00
"""


def demands(p):
    snap = p.snapshot()
    return [round(snap.node_results(k).at(0).actual_demand, 6) for k in range(4)]


def test_a_pattern_without_an_interval_follows_the_pattern_step_of_each_run(write_inp, tmp_path):
    p = d.project()
    assert p.load(write_inp(PATTERNED)) == 0
    assert p.run_simulation() == 0
    assert demands(p) == [90, 75, 90, 75]
    n = p.network()
    assert n.pattern("P").time_interval == 0
    n.options.set(O.time_option.PATTERN_STEP, 7200)
    assert p.run_simulation() == 0
    assert demands(p) == [90, 90, 75, 75]
    assert n.pattern("P").time_interval == 0

    saved = tmp_path / "saved.inp"
    assert p.save(str(saved)) == 0
    q = d.project()
    assert q.load(str(saved)) == 0
    assert q.network().pattern("P").time_interval == 0
    assert q.run_simulation() == 0
    assert demands(q) == [90, 90, 75, 75]


def test_a_renamed_element_leaves_no_name_behind_when_deleted(write_inp):
    p = d.project()
    assert p.load(write_inp("""
[JUNCTIONS]
J1 100 0
J6 100 0
J7 100 0
[RESERVOIRS]
R1 200
[PIPES]
P1 R1 J1 1000 12 100
P6 J1 J6 1000 12 100
""")) == 0
    n = p.network()
    n.node("J6").name = "K6"
    assert n.delete_node(n.node("J6").index)
    assert n.index_of(ET.NODE, "J6") == -1
    assert n.index_of(ET.NODE, "K6") == -1
    assert n.add_node(d.node.node_type.JUNCTION, "J6")
    assert n.index_of(ET.NODE, "J6") == len(n.nodes) - 1
    assert n.node("J6").index == len(n.nodes) - 1


def test_clearing_the_network_restores_the_units(write_inp):
    p = d.project()
    assert p.load(write_inp("[JUNCTIONS]\nJ1 1 1\n[OPTIONS]\nUNITS LPS\n")) == 0
    n = p.network()
    assert n.ucf(U.FLOW) == pytest.approx(28.317)
    n.clear()
    assert n.ucf(U.FLOW) == pytest.approx(448.831)
    assert n.ucf(U.LENGTH) == 1.0
    assert n.get_units(U.FLOW) == "gal/min"
    assert n.get_units(U.PRESSURE) == "psi"


def test_force_run_simulation_accepts_what_a_forced_load_accepts(write_inp, tmp_path):
    # The bad option line is skipped; the rest runs.
    path = write_inp("""
[OPTIONS]
UNITS XYZ
[JUNCTIONS]
J1 100 10
[RESERVOIRS]
R1 200
[PIPES]
P1 R1 J1 1000 12 100
""")
    p = d.project()
    assert p.force_load(path) == 200
    assert p.force_run_simulation(path, str(tmp_path / "r.rpt")) == 0


def test_a_new_tank_diameter_takes_effect_on_the_volume_below_its_minimum_level(write_inp):
    # A tank of 20 ft diameter drains from level 10 towards its minimum level 4; given no
    # minimum volume, the water below that level counts in its volume. A run at the new diameter
    # of 30 ft must hold what a fresh load of that tank holds.
    def text(diameter):
        return ("[JUNCTIONS]\nJ1 0 50\n[TANKS]\nT1 100 10 4 20 %d 0\n[PIPES]\n"
                "P1 T1 J1 1000 12 100\n[TIMES]\nDuration 2:00\nHydraulic Timestep 1:00\n"
                % diameter)

    def volumes(p):
        assert p.init_solver(True) == 0
        tank = p.network().node("T1")
        start = tank.volume
        assert p.run_simulation() == 0
        return start, tank.volume

    edited = d.project()
    assert edited.load(write_inp(text(20), "edited.inp")) == 0
    volumes(edited)
    edited.network().node("T1").diameter = 30.0
    fresh = d.project()
    assert fresh.load(write_inp(text(30), "fresh.inp")) == 0
    area = 3.141592653589793 / 4 * 30.0**2
    expected = volumes(fresh)
    assert expected[0] == pytest.approx(10.0 * area, rel=1e-9)
    assert volumes(edited) == pytest.approx(expected, rel=1e-9)
