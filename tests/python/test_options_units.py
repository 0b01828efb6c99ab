"""Options and units: the enumerations as class attributes, typed queries and setters, and the
unit factors and labels, also after the unit options change. (The enumerations' values and
docstrings are part of the surface table in test_network.py.)"""

import pytest

import dadoruvudar as d

O = d.options
U = d.units


def test_enumeration_values_are_class_attributes():
    # registered in order, so the flow units' US wins over the unit system's
    assert O.US is O.flow_units.US
    assert O.SI is O.unit_system.SI
    assert O.HYD_STEP is O.time_option.HYD_STEP
    assert O.GPM is O.flow_units.GPM
    assert O.TRACE_NODE is O.index_option.TRACE_NODE
    assert O.NOQUAL is O.qualily_type.NOQUAL
    assert U.FLOW is U.quantity.FLOW


FRESH_UNITS = [
    (U.FLOW, 448.831, ""),
    (U.DIAMETER, 12.0, "in"),
    (U.LENGTH, 1.0, "ft"),
    (U.PRESSURE, 0.4333, "psi"),
    (U.HEADLOSS, 1000.0, "ft/kft"),
    (U.VELOCITY, 1.0, "ft/s"),
    (U.CONCEN, 0.0353145, "mg/L"),
]


@pytest.mark.parametrize("quantity, factor, label", FRESH_UNITS)
def test_units_of_a_fresh_project(quantity, factor, label):
    n = d.project().network()
    assert n.ucf(quantity) == pytest.approx(factor)
    assert n.get_units(quantity) == label


LPS_NET = """
[JUNCTIONS]
J1 100 10
J2 90 5
[RESERVOIRS]
R1 150
[PIPES]
P1 R1 J1 1000 300 100
P2 J1 J2 500 200 100
[OPTIONS]
UNITS LPS
[END]
"""


@pytest.fixture
def lps(write_inp):
    p = d.project()
    assert p.load(write_inp(LPS_NET, "lps.inp")) == 0
    return p


@pytest.mark.parametrize(
    "quantity, factor, label",
    [
        (U.FLOW, 28.317, "L/s"),
        (U.DIAMETER, 304.8, "mm"),
        (U.LENGTH, 0.3048, "m"),
        (U.PRESSURE, 0.3048, "m"),
        (U.HEADLOSS, 1000.0, "m/km"),
        (U.VOLUME, 0.028317, "m3"),
    ],
)
def test_units_after_loading_an_lps_file(lps, quantity, factor, label):
    n = lps.network()
    assert n.ucf(quantity) == pytest.approx(factor)
    assert n.get_units(quantity) == label


@pytest.mark.parametrize(
    "code, label",
    [("CFS", "ft^3/s"), ("GPM", "gal/min"), ("MGD", "mgal/d"), ("IMGD", "Imperial mgal/d"),
     ("AFD", "acre-ft/d"), ("LPS", "L/s"), ("LPM", "L/min"), ("MLD", "ML/d"), ("CMH", "m^3/h"),
     ("CMD", "m^3/d")],
)
def test_flow_unit_display_names(lps, code, label):
    n = lps.network()
    assert n.options.set(O.FLOW_UNITS, code, None) == 0
    assert n.get_units(U.FLOW) == label


def test_queries_read_the_options_as_stored(lps):
    o = lps.network().options
    assert o.get_flow_units() == o.query(O.index_option.FLOW_UNITS) == int(O.LPS)
    assert o.get_pressure_units() == int(O.METERS)
    assert o.query(O.string_option.HEADLOSS_MODEL) == "H-W"
    assert o.query(O.value_option.SPEC_GRAVITY) == 1.0
    assert o.query(O.time_option.HYD_STEP) == 3600
    assert isinstance(o.query(O.time_option.HYD_STEP), int)
    assert isinstance(o.query(O.value_option.SPEC_GRAVITY), float)


def test_setters(lps):
    n = lps.network()
    o = n.options
    o.set(O.time_option.HYD_STEP, 900)
    assert o.query(O.time_option.HYD_STEP) == 900 == n.option(O.time_option.HYD_STEP)
    o.set(O.value_option.DEMAND_MULTIPLIER, 1.5)
    assert o.query(O.value_option.DEMAND_MULTIPLIER) == 1.5
    o.set(O.index_option.MAX_TRIALS, 42)
    assert o.query(O.index_option.MAX_TRIALS) == 42
    assert o.set(O.string_option.HEADLOSS_MODEL, "D-W") == 0
    assert o.query(O.string_option.HEADLOSS_MODEL) == "D-W"
    assert o.set(O.index_option.MAX_TRIALS, "7", None) == 0
    assert o.query(O.index_option.MAX_TRIALS) == 7
    o.set_report_field_option(0, 2, 1, 4, 0.0, 100.0)


@pytest.mark.parametrize(
    "call, code, option, kept",
    [
        (lambda o: o.set(O.string_option.HEADLOSS_MODEL, "NOPE"), 3,
         O.string_option.HEADLOSS_MODEL, "H-W"),
        (lambda o: o.set(O.index_option.MAX_TRIALS, "0", None), 6, O.index_option.MAX_TRIALS, 100),
        (lambda o: o.set(O.index_option.FLOW_UNITS, "XYZ", None), 3, O.index_option.FLOW_UNITS,
         5),
        (lambda o: o.set(O.index_option.TRACE_NODE, "J1", None), 5, O.index_option.TRACE_NODE,
         -1),
        (lambda o: o.set(O.index_option.DEMAND_PATTERN, "P", None), 5,
         O.index_option.DEMAND_PATTERN, -1),
    ],
)
def test_refused_texts_leave_the_option(lps, call, code, option, kept):
    o = lps.network().options
    assert call(o) == code
    assert o.query(option) == kept


def test_names_are_resolved_through_the_given_network(lps):
    n = lps.network()
    o = n.options
    assert o.set(O.index_option.TRACE_NODE, "J2", n) == 0
    assert o.query(O.index_option.TRACE_NODE) == 1
    assert o.query(O.string_option.TRACE_NODE_NAME) == "J2"
    assert o.set(O.index_option.TRACE_NODE, "nope", n) == 5
    assert o.query(O.index_option.TRACE_NODE) == 1


def test_overloads_are_chosen_by_enumeration_and_argument_count(lps):
    o = lps.network().options
    with pytest.raises(TypeError):
        o.set(O.index_option.FLOW_UNITS, "LPS")  # the text form needs its network argument
    with pytest.raises(TypeError):
        o.query(3)
    with pytest.raises(TypeError):
        o.set(O.time_option.HYD_STEP, "1:00")


@pytest.mark.parametrize(
    "call",
    [
        lambda o: o.query(O.string_option(15)),
        lambda o: o.query(O.index_option(17)),
        lambda o: o.query(O.value_option(26)),
        lambda o: o.query(O.time_option(10)),
        lambda o: o.set(O.time_option(99), 5),
        lambda o: o.set(O.value_option(26), 1.0),
        lambda o: o.set(O.index_option(17), 1),
        lambda o: o.set(O.index_option(40), "x", None),
        lambda o: o.set(O.string_option(15), "x"),
        lambda o: o.set(O.FLOW_UNITS, 10),
        lambda o: o.set(O.PRESSURE_UNITS, 3),
        lambda o: o.set(O.UNIT_SYSTEM, -1),
    ],
)
def test_codes_outside_the_enumerations_are_refused(lps, call):
    o = lps.network().options
    before = [o.query(O.index_option(i)) for i in range(17)]
    with pytest.raises(ValueError):
        call(o)
    assert [o.query(O.index_option(i)) for i in range(17)] == before


def flows_and_heads(n):
    return ([n.node(i).elevation for i in range(3)],
            [dm.base_demand for dm in n.node("J1").demands],
            n.link("P1").diameter, n.link("P1").length)


def test_changing_flow_units_after_a_load_converts_every_value_at_once(lps, tmp_path):
    n = lps.network()
    elevations, demands, diameter, length = flows_and_heads(n)
    assert n.options.set(O.FLOW_UNITS, "GPM", None) == 0
    # GPM is a US unit: the whole unit system follows, and so does the pressure unit
    assert n.get_units(U.FLOW) == "gal/min"
    assert n.get_units(U.LENGTH) == "ft"
    assert n.get_units(U.PRESSURE) == "psi"
    assert n.options.query(O.UNIT_SYSTEM) == int(O.unit_system.US)
    e2, dm2, dia2, len2 = flows_and_heads(n)
    assert e2 == pytest.approx([e / 0.3048 for e in elevations])
    assert dm2 == pytest.approx([q / 28.317 * 448.831 for q in demands])
    assert dia2 == pytest.approx(diameter / 304.8 * 12.0)
    assert len2 == pytest.approx(length / 0.3048)
    # saved and read back in the new units, the values are the same
    saved = tmp_path / "gpm.inp"
    assert lps.save(str(saved)) == 0
    q = d.project()
    assert q.load(str(saved)) == 0
    m = q.network()
    assert m.get_units(U.FLOW) == "gal/min"
    e3, dm3, dia3, len3 = flows_and_heads(m)
    assert e3 == pytest.approx(e2, rel=1e-4)
    assert dm3 == pytest.approx(dm2, rel=1e-4)
    assert dia3 == pytest.approx(dia2, rel=1e-4)


def test_changing_units_keeps_the_internal_values_so_results_stay_the_same(lps):
    assert lps.run_simulation() == 0
    before = lps.snapshot().link_results(0).at(0).flow
    n = lps.network()
    n.options.set(O.FLOW_UNITS, int(O.CMH))
    assert n.get_units(U.FLOW) == "m^3/h"
    assert lps.run_simulation() == 0
    after = lps.snapshot().link_results(0).at(0).flow
    assert after == pytest.approx(before / 28.317 * 101.94, rel=1e-4)


def test_pressure_units_in_kilopascals(lps):
    n = lps.network()
    n.options.set(O.PRESSURE_UNITS, int(O.KPA))
    assert n.ucf(U.PRESSURE) == pytest.approx(2.9876035)
    assert n.get_units(U.PRESSURE) == "kpa"
    assert n.options.set(O.PRESSURE_UNITS, "METERS", None) == 0
    assert n.get_units(U.PRESSURE) == "m"


def test_options_of_a_cleared_project_are_stale(lps):
    o = lps.network().options
    lps.clear()
    with pytest.raises(RuntimeError, match="no longer valid"):
        o.get_flow_units()
    with pytest.raises(RuntimeError):
        o.set(O.time_option.HYD_STEP, 5)
    assert lps.network().options.get_flow_units() == int(O.GPM)


def test_the_unit_system_follows_the_flow_units(lps):
    # the engine derives the unit system from the flow units, as loading does
    n = lps.network()
    n.options.set(O.UNIT_SYSTEM, int(O.unit_system.US))
    assert n.options.query(O.UNIT_SYSTEM) == int(O.unit_system.SI)
    assert n.get_units(U.LENGTH) == "m"
    n.options.set(O.FLOW_UNITS, int(O.flow_units.AFD))
    assert n.options.query(O.UNIT_SYSTEM) == int(O.unit_system.US)
    assert n.get_units(U.DIAMETER) == "in"
