"""Link wrappers: pipes, pumps and valves read and written in user units, end nodes, statuses,
pump curves and the pump's patterns and curves."""

import pytest

import dadoruvudar as d

NETWORK = """
[JUNCTIONS]
J1   100  5
J2   90   3
J3   80   2
J4   70   1

[RESERVOIRS]
R1   200

[PIPES]
;ID  N1  N2  Length  Diam  Rough  MinorLoss
P1   R1  J1  1000    12    {rough}  0.5
P2   J1  J2  800     10    {rough}
P3   J2  J3  600     8     {rough}

[PUMPS]
PU1  J3  J4  HEAD PC  PATTERN SP

[VALVES]
;ID  N1  N2  Diam  Type  Setting  MinorLoss
V1   J2  J4  6     PRV   50       2.0

[CURVES]
PC   100  50
EC   100  75

[PATTERNS]
SP   1.0  0.8
CP   1.0  1.2

[ENERGY]
PUMP PU1 EFFIC EC
PUMP PU1 PATTERN CP
PUMP PU1 PRICE 0.15

[OPTIONS]
Units {units}
Headloss {headloss}

[END]
"""

FT_TO_M = 0.3048
IN_TO_MM = 25.4


def load(write_inp, units="GPM", headloss="H-W"):
    rough = "0.5" if headloss == "D-W" else "100"
    p = d.project()
    text = NETWORK.format(units=units, headloss=headloss, rough=rough)
    assert p.load(write_inp(text)) == 0
    return p, p.network()


def switch_to_lps(net):
    net.options.set(d.options.index_option.FLOW_UNITS, int(d.options.flow_units.LPS))


@pytest.fixture(params=[("GPM", "H-W"), ("LPS", "H-W"), ("GPM", "D-W"), ("LPS", "D-W")],
                ids=lambda c: "-".join(c))
def case(request, write_inp):
    p, net = load(write_inp, *request.param)
    yield net, request.param
    del p


# ---------------------------------------------------------------------------------------------
# Pipes


def test_loaded_pipe_values_read_as_given(case):
    net, (units, headloss) = case
    pipe = net.link("P1")
    assert pipe.length == pytest.approx(1000.0)
    assert pipe.diameter == pytest.approx(12.0)
    assert pipe.roughness == pytest.approx(0.5 if headloss == "D-W" else 100.0)
    assert pipe.loss_coefficient == 0.5
    # the minor-loss factor in user diameter units: 0.02517 K / D^4
    assert pipe.loss_factor == pytest.approx(0.02517 * 0.5 / 12.0 ** 4)


@pytest.mark.parametrize("prop,value", [
    ("length", 1234.5), ("diameter", 16.0), ("roughness", 0.85), ("roughness", 130.0),
    ("loss_factor", 3.0e-6), ("loss_coefficient", 1.7), ("leak_coefficient_1", 0.2),
    ("leak_coefficient_2", 1.1), ("bulk_coefficient", -0.5), ("wall_coefficient", -1.5),
    ("mass_transfer_coefficient", 0.01),
])
def test_pipe_value_round_trip(case, prop, value):
    net, _ = case
    pipe = net.link("P2")
    setattr(pipe, prop, value)
    assert getattr(pipe, prop) == pytest.approx(value)


# (property, value written in US units, value read after the change to SI, by head-loss model)
STORED = [
    ("length", 1000.0, {"H-W": 1000.0 * FT_TO_M, "D-W": 1000.0 * FT_TO_M}),
    ("diameter", 10.0, {"H-W": 10.0 * IN_TO_MM, "D-W": 10.0 * IN_TO_MM}),
    # H-W C is a pure number; D-W roughness goes from millifeet to millimetres
    ("roughness", 0.6, {"H-W": 0.6, "D-W": 0.6 * FT_TO_M}),
    ("loss_coefficient", 0.9, {"H-W": 0.9, "D-W": 0.9}),
]


@pytest.mark.parametrize("headloss", ["H-W", "D-W"])
@pytest.mark.parametrize("prop,value,si", STORED, ids=[c[0] for c in STORED])
def test_pipe_value_is_stored_in_internal_units(write_inp, headloss, prop, value, si):
    p, net = load(write_inp, "GPM", headloss)
    pipe = net.link("P2")
    setattr(pipe, prop, value)
    switch_to_lps(net)
    assert getattr(pipe, prop) == pytest.approx(si[headloss], rel=1e-6)


def test_roughness_scaling_follows_the_head_loss_option_of_the_moment(write_inp):
    p, net = load(write_inp, "GPM", "H-W")
    pipe = net.link("P1")
    assert pipe.roughness == pytest.approx(100.0)
    model = d.options.string_option.HEADLOSS_MODEL
    assert net.options.set(model, "D-W") == 0
    # the engine value (100) now reads as a length in millifeet
    assert pipe.roughness == pytest.approx(100.0 * 1000.0)
    assert net.options.set(model, "C-M") == 0
    assert pipe.roughness == pytest.approx(100.0)


def test_loss_factor_of_a_pipe_without_bore_is_a_number(case):
    net, _ = case
    # A diameter of 0 cannot be set; a pipe just added has none yet.
    assert net.add_link(d.link.link_type.PIPE, "NEW")
    pipe = net.link("NEW")
    assert pipe.diameter == 0.0
    pipe.loss_factor = 0.0
    assert pipe.loss_factor == 0.0


def test_loss_factor_scale_depends_on_the_diameter_units_only(write_inp):
    p, net = load(write_inp, "GPM")
    pipe = net.link("P1")
    pipe.loss_factor = 2.0e-6  # s^2/ft^5 with D in inches
    switch_to_lps(net)
    assert pipe.loss_factor == pytest.approx(2.0e-6 / IN_TO_MM ** 4)


# ---------------------------------------------------------------------------------------------
# Every link


def test_link_types(case):
    net, _ = case
    assert net.link("P1").type == d.link.link_type.PIPE
    assert net.link("PU1").type == d.link.link_type.PUMP
    assert net.link("V1").type == d.link.link_type.VALVE
    assert isinstance(net.link("PU1"), d.pump)


def test_end_nodes(case):
    net, _ = case
    pipe = net.link("P2")
    assert pipe.from_node is net.node("J1")
    assert pipe.to_node is net.node("J2")


def link_names(node):
    return sorted(link.name for link in node.adjacent_links)


def test_moving_an_end_moves_the_adjacency(case):
    net, _ = case
    pipe = net.link("P3")  # J2 -> J3
    j1, j2, j3 = net.node("J1"), net.node("J2"), net.node("J3")
    pipe.to_node = j1
    assert pipe.to_node is j1
    assert "P3" not in link_names(j3)
    assert "P3" in link_names(j1)
    assert "P3" in link_names(j2)
    pipe.to_node = j1
    assert link_names(j1).count("P3") == 1
    pipe.from_node = j1
    # both ends on J1; moving one away keeps it there through the other
    assert "P3" not in link_names(j2)
    pipe.from_node = j2
    assert "P3" in link_names(j1) and "P3" in link_names(j2)


def test_new_link_gets_its_ends(case):
    net, _ = case
    assert net.add_link(d.link.link_type.PIPE, "NEW")
    pipe = net.link("NEW")
    assert pipe.from_node is None and pipe.to_node is None
    pipe.from_node = net.node("J1")
    pipe.to_node = net.node("J4")
    assert "NEW" in link_names(net.node("J4"))
    assert "NEW" in link_names(net.node("J1"))


@pytest.mark.parametrize("end", ["from_node", "to_node"])
def test_end_node_none_is_refused(case, end):
    net, _ = case
    pipe = net.link("P2")
    before = getattr(pipe, end)
    with pytest.raises(ValueError):
        setattr(pipe, end, None)
    assert getattr(pipe, end) is before


def test_end_node_of_another_network_is_refused(case, write_inp):
    net, _ = case
    other_project, other = load(write_inp, "GPM")
    pipe = net.link("P2")
    with pytest.raises(ValueError):
        pipe.to_node = other.node("J3")
    assert pipe.to_node is net.node("J2")
    assert "P2" not in link_names(other.node("J3"))


@pytest.mark.parametrize("status", list(d.link.link_status.__members__.values()))
def test_init_status_round_trip(case, status):
    net, _ = case
    pipe = net.link("P2")
    pipe.init_status = status
    assert pipe.init_status == status


@pytest.mark.parametrize("prop", ["init_status", "status"])
@pytest.mark.parametrize("code", [4, -1, 17])
def test_status_codes_outside_the_four_are_refused(case, prop, code):
    net, _ = case
    link = net.link("P2")
    link.init_status = d.link.link_status.LINK_OPEN
    with pytest.raises(ValueError):
        setattr(link, prop, d.link.link_status(code))
    assert link.init_status == d.link.link_status.LINK_OPEN


def test_status_write_is_the_current_status_read_is_the_period(write_inp):
    p, net = load(write_inp)
    pipe = net.link("P2")
    # no period chosen: the result getters read 0
    assert int(pipe.status) == 0
    assert (pipe.flow, pipe.leakage, pipe.headLoss, pipe.quality) == (0.0, 0.0, 0.0, 0.0)
    pipe.status = d.link.link_status.LINK_OPEN
    assert int(pipe.status) == 0


def test_closed_valve_runs_closed(write_inp):
    p, net = load(write_inp)
    net.link("V1").init_status = d.link.link_status.LINK_CLOSED
    assert p.run_simulation() == 0
    net = p.network()
    net.load_snapshot(0)
    assert net.link("V1").status == d.link.link_status.LINK_CLOSED
    assert abs(net.link("V1").flow) < 1e-3
    # J4 is then fed through P3 and the pump only, and all water comes through P1
    assert net.link("P3").flow == pytest.approx(2 + 1, rel=1e-3)
    assert net.link("PU1").flow == pytest.approx(1, rel=1e-3)
    assert net.link("P1").flow == pytest.approx(5 + 3 + 2 + 1, rel=1e-3)


# ---------------------------------------------------------------------------------------------
# Valves


def test_valve(case):
    net, _ = case
    valve = net.link("V1")
    assert valve.physics_type == d.valve.valve_type.PRV
    valve.physics_type = d.valve.valve_type.FCV
    assert valve.physics_type == d.valve.valve_type.FCV
    assert valve.diameter == pytest.approx(6.0)
    assert valve.loss_factor == pytest.approx(0.02517 * 2.0 / 6.0 ** 4)
    valve.loss_factor = 4.5e-4
    assert valve.loss_factor == pytest.approx(4.5e-4)
    assert valve.loss_coefficient == 2.0


@pytest.mark.parametrize("code", [6, -1, 100])
def test_valve_type_outside_the_six_is_refused(case, code):
    net, _ = case
    valve = net.link("V1")
    with pytest.raises(ValueError):
        valve.physics_type = d.valve.valve_type(code)
    assert valve.physics_type == d.valve.valve_type.PRV


# ---------------------------------------------------------------------------------------------
# Pumps


def test_pump_references_after_load(case):
    net, _ = case
    pump = net.link("PU1")
    assert pump.speed_pattern is net.pattern("SP")
    assert pump.cost_pattern is net.pattern("CP")
    assert pump.efficiency_curve is net.curve("EC")
    assert pump.pump_curve.curve is net.curve("PC")
    assert pump.cost_per_kwh == pytest.approx(0.15)


def test_one_point_pump_curve_limits_in_user_units(case):
    """One point at 100 flow units and 50 length units: no head at twice the flow, a shutoff
    head a third above the design head."""
    net, _ = case
    curve = net.link("PU1").pump_curve
    assert curve.setup_curve(net) == 0
    assert curve.type == d.pump_curve.pump_curve_type.POWER_FUNC
    assert curve.max_flow == pytest.approx(200.0)
    assert curve.max_head == pytest.approx(66.667, rel=1e-4)


def test_add_pump_curve_constant_power(case):
    net, _ = case
    pump = net.link("PU1")
    old = pump.pump_curve
    assert pump.add_pump_curve(net, None, 10.0) is None
    curve = pump.pump_curve
    assert curve is not old
    assert curve.type == d.pump_curve.pump_curve_type.CONST_HP
    assert curve.horse_power == pytest.approx(10.0)
    assert curve.curve is None


def test_add_pump_curve_with_a_curve(case):
    net, _ = case
    pump = net.link("PU1")
    net.add_curve(d.curve.curve_type.PUMP, "PC3")
    c3 = net.curve("PC3")
    for x, y in ((0.0, 80.0), (100.0, 60.0), (200.0, 20.0)):
        c3.add_data(x, y)
    pump.add_pump_curve(net, c3, 0.0)
    assert pump.pump_curve.curve is c3
    assert pump.pump_curve.type == d.pump_curve.pump_curve_type.POWER_FUNC
    assert pump.pump_curve.max_head == pytest.approx(80.0)
    # the former curve is no longer used and can go
    assert net.delete_curve("PC", None) is True


def test_add_pump_curve_needs_a_network(case):
    net, _ = case
    pump = net.link("PU1")
    with pytest.raises(ValueError):
        pump.add_pump_curve(None, None, 10.0)
    with pytest.raises(ValueError):
        pump.pump_curve.setup_curve(None)
    assert pump.pump_curve.curve is net.curve("PC")


def test_pump_curve_setter_copies(write_inp):
    p, net = load(write_inp)
    net.add_link(d.link.link_type.PUMP, "PU2")
    pu1, pu2 = net.link("PU1"), net.link("PU2")
    pu1.add_pump_curve(net, None, 25.0)
    own = pu2.pump_curve
    pu2.pump_curve = pu1.pump_curve
    assert pu2.pump_curve is own
    assert own.type == d.pump_curve.pump_curve_type.CONST_HP
    assert own.horse_power == pytest.approx(25.0)
    # the source is untouched by later changes of the copy
    own.curve = net.curve("PC")
    assert pu1.pump_curve.curve is None
    with pytest.raises(ValueError):
        pu2.pump_curve = None
    pu2.pump_curve = pu2.pump_curve
    assert pu2.pump_curve is own


def test_pump_curve_curve_setter_keeps_the_fit_until_set_up(write_inp):
    p, net = load(write_inp)
    curve = net.link("PU1").pump_curve
    curve.setup_curve(net)
    curve.curve = None
    assert curve.curve is None
    assert curve.type == d.pump_curve.pump_curve_type.POWER_FUNC
    assert curve.setup_curve(net) != 0


def test_pump_pattern_and_curve_setters(case):
    net, _ = case
    pump = net.link("PU1")
    pump.speed_pattern = net.pattern("CP")
    pump.cost_pattern = None
    pump.efficiency_curve = None
    assert pump.speed_pattern is net.pattern("CP")
    assert pump.cost_pattern is None and pump.efficiency_curve is None
    pump.speed_pattern = None
    assert net.delete_pattern("SP", None) is True
    assert net.delete_curve("EC", None) is True
    pump.cost_per_kwh = 0.3
    assert pump.cost_per_kwh == 0.3


def test_pump_speed_survives_the_run_start(write_inp):
    p, net = load(write_inp)
    pump = net.link("PU1")
    pump.speed_pattern = None
    pump.speed = 0.8
    assert pump.speed == 0.8
    assert p.init_solver(False) == 0
    assert pump.speed == pytest.approx(0.8)


# The example network's pump line with what a test adds to it, and a status section.
def example_with_pump(example_inp, tmp_path, pump_extra="", status="", name="net.inp"):
    text = open(example_inp).read()
    line = "PU1   R1     J1     HEAD PC1"
    text = text.replace(line, line + " " + pump_extra)
    assert pump_extra == "" or pump_extra in text
    text = text.replace("[PATTERNS]", "[PATTERNS]\nSPD  1.0  0.8  1.2\n")
    if status:
        text = text.replace("[CONTROLS]", "[STATUS]\nPU1  " + status + "\n\n[CONTROLS]")
    path = tmp_path / name
    path.write_text(text)
    return str(path)


def every_result(p):
    """Heads of every node and flows, statuses and settings of every link, period by period."""
    assert p.run_simulation() == 0
    s, n = p.snapshot(), p.network()
    periods = n.options.query(d.options.time_option.TOTAL_DURATION) // 3600 + 1
    return [
        (
            [r.head for r in s.node_results(k)],
            [(r.flow, r.status, r.setting) for r in s.link_results(k)],
        )
        for k in range(periods)
    ]


@pytest.mark.parametrize(
    "speed, pattern",
    [("0", ""), ("0.5", ""), ("1.3", ""), ("0.5", "PATTERN SPD"), ("0", "PATTERN SPD")],
)
def test_pump_speed_runs_as_the_status_setting_would(example_inp, tmp_path, speed, pattern):
    by_speed, by_status = d.project(), d.project()
    line_speed = example_with_pump(example_inp, tmp_path, f"SPEED {speed} {pattern}", name="a.inp")
    assert by_speed.load(line_speed) == 0
    status_speed = example_with_pump(example_inp, tmp_path, pattern, speed, name="b.inp")
    assert by_status.load(status_speed) == 0
    a, b = every_result(by_speed), every_result(by_status)
    assert a == b
    if not pattern:
        # the pump really starts at that speed, and that is not the run without one
        assert a[0][1][-1][2] == float(speed)
        plain = d.project()
        assert plain.load(example_with_pump(example_inp, tmp_path, name="c.inp")) == 0
        assert every_result(plain)[0][1][-1][0] != pytest.approx(a[0][1][-1][0])


def test_status_section_holds_over_the_pump_line_speed(example_inp, tmp_path):
    for status, speed in (("0.8", 0.8), ("CLOSED", 0.0), ("OPEN", 0.5)):
        p = d.project()
        assert p.load(example_with_pump(example_inp, tmp_path, "SPEED 0.5", status)) == 0
        assert p.network().link("PU1").speed == pytest.approx(speed), status


def test_a_run_changes_neither_the_pump_speed_nor_what_is_saved(example_inp, tmp_path):
    p = d.project()
    assert p.load(example_with_pump(example_inp, tmp_path, "SPEED 0.5 PATTERN SPD")) == 0
    pump = p.network().link("PU1")
    assert pump.speed == 0.5
    before, after = tmp_path / "before.inp", tmp_path / "after.inp"
    assert p.save(str(before)) == 0
    results = every_result(p)
    # the pattern ran the pump at its own speeds; its input speed is as it was
    settings = [p.snapshot().link_results(k).at(pump.index).setting for k in range(25)]
    assert settings[:4] == [1.0, 0.8, 1.2, 1.0] and 0.5 not in settings
    assert pump.speed == 0.5
    assert p.save(str(after)) == 0
    assert before.read_bytes() == after.read_bytes()
    again = d.project()
    assert again.load(str(after)) == 0
    assert again.network().link("PU1").speed == 0.5
    assert every_result(again) == results


def test_setting_the_pump_speed_mid_run_sets_the_input_and_the_running_speed(example_inp):
    flows = []
    for speed in (None, 0.9):
        p = d.project()
        assert p.load(example_inp) == 0
        pump = p.network().link("PU1")
        assert p.init_solver(True) == 0
        assert p.run_solver(0) == 0
        assert p.advance_solver(0) == 0
        if speed is not None:
            pump.speed = speed
        assert p.run_solver(0) == 0
        assert p.advance_solver(0) == 0
        flows.append(p.network().node("T1").past_outflow)
    assert pump.speed == 0.9
    # the step after the edit already ran at the slower speed: less water reached the tank
    assert 0 < flows[1] < 0.9 * flows[0]


def test_power_in_si_reads_back(write_inp):
    p, net = load(write_inp, "LPS")
    pump = net.link("PU1")
    pump.add_pump_curve(net, None, 7.5)
    assert pump.pump_curve.horse_power == pytest.approx(7.5)
