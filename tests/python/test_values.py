"""Values that a save could not write back are refused where they enter: a setter raises
ValueError for a number that is not finite, outside the range the input file accepts for its
field, or made non-finite by the conversion to internal units, and keeps the old value."""

import math

import pytest

import dadoruvudar as d

NETWORK = """
[JUNCTIONS]
J1  100  5
J2  90   0
[RESERVOIRS]
R1  150
[TANKS]
T1  120  5  1  20  30  0
[PIPES]
P1  R1  J1  1000  12  100
P2  J1  J2  500   8   100
[PUMPS]
PU1  J1  T1  HEAD C1
[VALVES]
V1  J2  T1  6  PRV  50
[CURVES]
C1  1000  100
[PATTERNS]
PAT1  1.0  1.2
[CONTROLS]
LINK P2 CLOSED AT TIME 2
[EMITTERS]
J2  0.5
[OPTIONS]
UNITS LPS
"""

NOT_FINITE = [math.nan, math.inf, -math.inf]


@pytest.fixture
def net(write_inp):
    p = d.project()
    assert p.load(write_inp(NETWORK)) == 0
    return p.network()  # keeps its project alive


# (element, property, a value out of the reader's range or None when every finite value goes)
PROPERTIES = [
    (lambda n: n.node("J1"), "elevation", None),
    (lambda n: n.node("J1"), "x", None),
    (lambda n: n.node("J1"), "y", None),
    (lambda n: n.node("J1"), "init_quality", -1.0),
    (lambda n: n.node("J1"), "min_pressure", None),
    (lambda n: n.node("J1"), "full_pressure", None),
    (lambda n: n.node("T1"), "init_head", None),
    (lambda n: n.node("T1"), "min_head", None),
    (lambda n: n.node("T1"), "max_head", None),
    (lambda n: n.node("T1"), "diameter", None),
    (lambda n: n.node("T1"), "min_volume", None),
    (lambda n: n.node("T1"), "bulk_coefficient", None),
    (lambda n: n.node("T1"), "mixing_fraction", 1.5),
    (lambda n: n.link("P1"), "length", 0.0),
    (lambda n: n.link("P1"), "diameter", 0.0),
    (lambda n: n.link("P1"), "roughness", -1.0),
    (lambda n: n.link("P1"), "loss_coefficient", -0.1),
    (lambda n: n.link("P1"), "loss_factor", -0.1),
    (lambda n: n.link("P1"), "leak_coefficient_1", None),
    (lambda n: n.link("P1"), "leak_coefficient_2", None),
    (lambda n: n.link("P1"), "bulk_coefficient", None),
    (lambda n: n.link("P1"), "wall_coefficient", None),
    (lambda n: n.link("P1"), "mass_transfer_coefficient", None),
    (lambda n: n.link("PU1"), "speed", -0.5),
    (lambda n: n.link("PU1"), "cost_per_kwh", None),
    (lambda n: n.link("V1"), "diameter", -6.0),
    (lambda n: n.link("V1"), "loss_factor", -1.0),
    (lambda n: n.node("J2").emitter, "flow_coefficient", None),
    (lambda n: n.node("J2").emitter, "exponent", None),
    (lambda n: list(n.node("J1").demands)[0], "base_demand", None),
]


@pytest.mark.parametrize("element, prop, out_of_range", PROPERTIES,
                         ids=[f"{i}-{p}" for i, (_, p, _) in enumerate(PROPERTIES)])
def test_a_setter_refuses_what_the_input_file_refuses_and_keeps_the_value(
        net, element, prop, out_of_range):
    target = element(net)
    before = getattr(target, prop)
    bad = NOT_FINITE + ([out_of_range] if out_of_range is not None else [])
    for value in bad:
        with pytest.raises(ValueError):
            setattr(target, prop, value)
        assert getattr(target, prop) == before, (prop, value)


@pytest.mark.parametrize("element, prop", [
    (lambda n: n.node("J1"), "elevation"),
    (lambda n: n.node("T1"), "diameter"),
    (lambda n: n.link("P1"), "length"),
    (lambda n: n.node("T1"), "min_volume"),
])
def test_a_value_that_the_conversion_makes_infinite_is_refused(net, element, prop):
    # 1e308 m is 3.3e308 ft, beyond the largest double; 1e308 m3 overflows likewise.
    target = element(net)
    before = getattr(target, prop)
    with pytest.raises(ValueError):
        setattr(target, prop, 1e308)
    assert getattr(target, prop) == before


def test_values_in_range_are_kept(net):
    pipe = net.link("P1")
    pipe.length = 1e-3
    pipe.loss_coefficient = 0.0
    assert pipe.length == pytest.approx(1e-3)
    tank = net.node("T1")
    tank.mixing_fraction = 1.0
    tank.diameter = -5.0  # the reader takes any number for a tank's diameter
    assert tank.mixing_fraction == 1.0


def test_adding_records_refuses_values_that_are_not_finite(net):
    j1 = net.node("J1")
    count = len(j1.demands)
    with pytest.raises(ValueError):
        j1.add_demand(math.nan, None)
    assert len(j1.demands) == count
    with pytest.raises(ValueError):
        j1.add_emitter(math.inf, 0.5, None)
    with pytest.raises(ValueError):
        j1.add_emitter(1.0, math.nan, None)
    assert j1.emitter is None
    pat = net.pattern("PAT1")
    with pytest.raises(ValueError):
        pat.add_factor(math.nan)
    assert pat.size() == 2
    curve = net.curve("C1")
    for x, y in [(math.nan, 1.0), (1.0, math.inf)]:
        with pytest.raises(ValueError):
            curve.add_data(x, y)
    assert curve.size() == 1
    with pytest.raises(ValueError):
        net.link("PU1").add_pump_curve(net, curve, math.inf)
    with pytest.raises(ValueError):
        net.link("PU1").add_pump_curve(net, curve, -1.0)


def test_control_values_that_are_not_finite_or_negative_times_are_refused(net):
    control = net.control(0)
    text = control.to_string(net)
    ct = d.control.control_type
    for setting, level, time in [(math.nan, 0.0, 3600), (0.0, math.inf, 3600), (0.0, 0.0, -1)]:
        with pytest.raises(ValueError):
            control.set_properties(ct.ELAPSED_TIME, net.link("P2"), 2, setting, None, level,
                                   0, time)
    assert control.to_string(net) == text


VO = d.options.value_option
TO = d.options.time_option
IO = d.options.index_option


@pytest.mark.parametrize("option, value", [
    (VO.SPEC_GRAVITY, math.nan),
    (VO.DEMAND_MULTIPLIER, math.inf),
    (VO.MINIMUM_PRESSURE, -math.inf),
    (VO.BULK_ORDER, math.nan),
    (VO.RELATIVE_ACCURACY, -0.001),
    (VO.HEAD_TOLERANCE, -1.0),
    (VO.FLOW_TOLERANCE, -1.0),
    (VO.FLOW_CHANGE_LIMIT, -1.0),
])
def test_option_values_the_reader_refuses_raise(net, option, value):
    opts = net.options
    before = opts.query(option)
    with pytest.raises(ValueError):
        opts.set(option, value)
    assert opts.query(option) == before


def test_option_counts_and_times_the_reader_refuses_raise(net):
    opts = net.options
    with pytest.raises(ValueError):
        opts.set(IO.MAX_TRIALS, 0)
    assert opts.query(IO.MAX_TRIALS) == 100
    with pytest.raises(ValueError):
        opts.set(TO.TOTAL_DURATION, -1)
    assert opts.query(TO.TOTAL_DURATION) == 0
    opts.set(VO.RELATIVE_ACCURACY, 0.0)
    opts.set(IO.MAX_TRIALS, 1)
    assert opts.query(IO.MAX_TRIALS) == 1


def test_save_refuses_what_its_reader_would_refuse_and_writes_nothing(write_inp, tmp_path):
    p = d.project()
    assert p.load(write_inp(NETWORK)) == 0
    net = p.network()
    assert net.add_link(d.link.link_type.PIPE, "NEW")
    new = net.link("NEW")
    new.from_node, new.to_node = net.node("J1"), net.node("J2")
    out = tmp_path / "out.inp"
    assert p.save(str(out)) == 206  # a pipe of length 0 would be refused on reading
    assert not out.exists()
    new.length, new.diameter, new.roughness = 10.0, 100.0, 100.0
    assert p.save(str(out)) == 0
    again = d.project()
    assert again.load(str(out)) == 0
    assert again.network().link("NEW").length == pytest.approx(10.0)


def test_values_set_in_range_save_and_read_back(write_inp, tmp_path):
    p = d.project()
    assert p.load(write_inp(NETWORK)) == 0
    net = p.network()
    net.node("J1").elevation = 1e300
    net.link("P1").loss_coefficient = 0.0
    net.node("T1").mixing_model = d.tank.MIX2  # the fraction is read for this model only
    net.node("T1").mixing_fraction = 1.0
    net.options.set(VO.RELATIVE_ACCURACY, 0.001)
    out = tmp_path / "out.inp"
    assert p.save(str(out)) == 0
    again = d.project()
    assert again.load(str(out)) == 0
    n2 = again.network()
    assert n2.node("J1").elevation == pytest.approx(1e300, rel=1e-15)
    assert n2.node("T1").mixing_fraction == 1.0
    assert n2.options.query(VO.RELATIVE_ACCURACY) == pytest.approx(0.001)


# Values that stay finite themselves but give a load an infinite or undefined quantity worked out
# from them (a tank's area, a minor-loss factor) or an internal value of 0 where the field must be
# positive: the file would not load again, so the setter refuses them.
@pytest.mark.parametrize("element, prop, value", [
    (lambda n: n.node("T1"), "diameter", 1e300),  # the area overflows
    (lambda n: n.node("T1"), "diameter", -1e300),
    (lambda n: n.link("P1"), "diameter", 1e-300),  # diameter^4 is 0: the loss factor is 0/0
    (lambda n: n.link("P1"), "diameter", 5e-324),  # 0 in feet
    (lambda n: n.link("P1"), "loss_coefficient", 1e308),  # K / diameter^4 overflows
    (lambda n: n.link("V1"), "loss_coefficient", 1e308),
    (lambda n: n.link("V1"), "diameter", 1e-300),
])
def test_a_value_whose_derived_quantity_would_not_load_is_refused(net, element, prop, value):
    target = element(net)
    before = getattr(target, prop)
    with pytest.raises(ValueError):
        setattr(target, prop, value)
    assert getattr(target, prop) == before


@pytest.mark.parametrize("option", [VO.MINIMUM_PRESSURE, VO.SERVICE_PRESSURE])
def test_a_pressure_option_that_overflows_in_feet_is_refused(net, option):
    # 1e308 m is 3.3e308 ft: every junction without its own value would get an infinite one.
    with pytest.raises(ValueError):
        net.options.set(option, 1e308)
    assert net.options.query(option) == 0.0
    net.options.set(option, 5e307)
    assert net.options.query(option) == 5e307


def test_a_new_tank_diameter_and_minor_loss_coefficient_take_effect_as_after_a_reload(
        write_inp, tmp_path):
    p = d.project()
    assert p.load(write_inp(NETWORK)) == 0
    net = p.network()
    tank, pipe, valve = net.node("T1"), net.link("P1"), net.link("V1")
    tank.diameter = 20.0
    pipe.loss_coefficient = 10.0
    valve.diameter = 150.0
    # Circle of 20 m; minor loss 0.02517 K / D^4 with D in feet, given back per mm^4.
    assert tank.area == pytest.approx(math.pi * 20.0**2 / 4, rel=1e-9)
    assert pipe.loss_factor == pytest.approx(0.02517 * 10.0 / (12 / 304.8) ** 4 / 304.8**4,
                                             rel=1e-12)
    assert valve.loss_factor == pytest.approx(0.02517 * 0.1 / (150 / 304.8) ** 4 / 304.8**4,
                                              rel=1e-12)
    out = tmp_path / "out.inp"
    assert p.save(str(out)) == 0
    again = d.project()
    assert again.load(str(out)) == 0
    n2 = again.network()
    assert n2.node("T1").area == pytest.approx(tank.area, rel=1e-12)
    assert n2.link("P1").loss_factor == pytest.approx(pipe.loss_factor, rel=1e-12)
    assert n2.link("V1").loss_factor == pytest.approx(valve.loss_factor, rel=1e-12)


@pytest.mark.parametrize("option", [VO.KIN_VISCOSITY, VO.MOLEC_DIFFUSIVITY])
@pytest.mark.parametrize("value", [-1.0, -1e308, 1e-9, 1e-20, 0.0005, 2.0])
def test_viscosity_and_diffusivity_save_and_read_back(write_inp, tmp_path, option, value):
    # Above 0.001 the input states a multiple of water's viscosity (chlorine's diffusivity), at
    # or below it the value itself; a value set either way is written so that it reads the same
    # (to the writer's ten significant digits), not as a small multiple read as the value itself.
    p = d.project()
    assert p.load(write_inp(NETWORK)) == 0
    p.network().options.set(option, value)
    stored = p.network().options.query(option)
    out = tmp_path / "out.inp"
    assert p.save(str(out)) == 0
    again = d.project()
    assert again.load(str(out)) == 0
    assert again.network().options.query(option) == pytest.approx(stored, rel=1e-9, abs=0)


def test_an_emitter_exponent_its_reader_refuses_is_not_set_and_save_succeeds(write_inp, tmp_path):
    # The reader scales the coefficient by 0.3048 ** exponent (metres to feet), which is infinite
    # here: the file would not load.
    p = d.project()
    assert p.load(write_inp(NETWORK)) == 0
    emitter = p.network().node("J2").emitter
    with pytest.raises(ValueError):
        emitter.exponent = -1e300
    out = tmp_path / "out.inp"
    assert p.save(str(out)) == 0


def set_emitter(prop, value):
    return lambda net: setattr(net.node("J2").emitter, prop, value)


def add_emitter(junction, coefficient, exponent):
    return lambda net: net.node(junction).add_emitter(coefficient, exponent, None)


# Finite emitter values that a saved file could not carry (values that are not finite are in the
# tables above): the coefficient is infinite once scaled to litres per second at metres of
# pressure, as 0.3048 ** exponent is infinite, 0, or so small that dividing by it overflows.
# J2 has an emitter, J1 none.
EMITTER_BAD_VALUES = [
    (f"set-{prop}={value}", set_emitter(prop, value))
    for prop, value in [
        ("flow_coefficient", 1e308), ("flow_coefficient", -1e308), ("exponent", 1e300),
        ("exponent", -1e300), ("exponent", 800.0), ("exponent", -700.0), ("exponent", 600.0),
    ]
] + [
    (f"add-{junction}-{c},{e}", add_emitter(junction, c, e))
    for c, e in [(1e308, 0.5), (-1e308, 0.5), (1.0, 1e300), (1.0, -1e300), (1.0, 800.0),
                 (1.0, -700.0), (1.0, 600.0)]
    for junction in ("J1", "J2")
]


def emitter_values(net):
    emitter = net.node("J2").emitter
    return emitter.flow_coefficient, emitter.exponent


@pytest.mark.parametrize("action", [a for _, a in EMITTER_BAD_VALUES],
                         ids=[i for i, _ in EMITTER_BAD_VALUES])
def test_an_emitter_value_save_could_not_write_is_refused_and_the_old_one_kept(
        write_inp, tmp_path, action):
    p = d.project()
    assert p.load(write_inp(NETWORK)) == 0
    net = p.network()
    before = emitter_values(net)
    with pytest.raises(ValueError):
        action(net)
    assert emitter_values(net) == before
    assert net.node("J1").emitter is None
    out = tmp_path / "out.inp"
    assert p.save(str(out)) == 0
    again = d.project()
    assert again.load(str(out)) == 0
    assert emitter_values(again.network()) == pytest.approx(before, rel=1e-12)
    assert again.network().node("J1").emitter is None


def demands_of(net):
    return [[x.base_demand for x in net.node(j).demands] for j in ("J1", "J2")]


@pytest.mark.parametrize("value", NOT_FINITE)
def test_spreading_a_demand_or_drawing_a_bound_refuses_values_that_are_not_finite(net, value):
    assert net.add_region(d.region.region_type.DISTRICT_METERING, "D1")
    region = net.region("D1")
    region.append_node(net.node("J1"))
    before = demands_of(net)
    calls = [
        lambda: net.additive_distribute(value, [net.node("J1")]),
        lambda: net.override_distribute(value, [net.node("J1")]),
        lambda: region.additive_distribute(value, d.nodes()),
        lambda: region.override_distribute(value, d.nodes()),
        lambda: region.append_to_bound(value, 0.0),
        lambda: region.append_to_bound(0.0, value),
    ]
    for call in calls:
        with pytest.raises(ValueError):
            call()
    assert demands_of(net) == before
    assert len(region.bound) == 0
