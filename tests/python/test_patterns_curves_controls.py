"""Pattern, curve and control wrappers, and the name and index of every element."""

import pytest

import dadoruvudar as d

NETWORK = """
[JUNCTIONS]
J1   100  5
J2   95   2

[RESERVOIRS]
R1   200

[TANKS]
;ID  Elev  InitLvl  MinLvl  MaxLvl  Diam  MinVol
T1   150   10       2       20      50    0

[PIPES]
P1   R1  J1  1000  12  100
P2   J1  T1  1000  12  100
P3   J1  J2  500   8   100

[PATTERNS]
PAT  0.5  1.5  1.0

[CURVES]
C1   0   10
C1   10  20

[CONTROLS]
LINK P1 CLOSED IF NODE T1 ABOVE 18
LINK P2 CLOSED AT TIME 2
LINK P3 CLOSED IF NODE J2 BELOW 30

[OPTIONS]
Units {units}

[END]
"""

SUBSCRIPT = "invalid vector<T> subscript"


@pytest.fixture(params=["GPM", "LPS"])
def loaded(request, write_inp):
    p = d.project()
    assert p.load(write_inp(NETWORK.format(units=request.param))) == 0
    return p, p.network()


@pytest.fixture
def net(loaded):
    return loaded[1]


# ---------------------------------------------------------------------------------------------
# Name and index of every element


@pytest.mark.parametrize("kind,name", [("node", "J1"), ("link", "P2"), ("pattern", "PAT"),
                                       ("curve", "C1")])
def test_renaming_keeps_the_lookup_name(net, kind, name):
    element = getattr(net, kind)(name)
    element.name = "RENAMED"
    assert element.name == "RENAMED"
    assert getattr(net, kind)(name) is element
    with pytest.raises(IndexError, match="invalid map"):
        getattr(net, kind)("RENAMED")
    element.name = "RENAMED"
    assert element.name == "RENAMED"


@pytest.mark.parametrize("kind,position", [("node", 1), ("link", 2), ("pattern", 0),
                                           ("curve", 0), ("control", 1)])
def test_index_accepts_only_the_current_position(net, kind, position):
    element = getattr(net, kind)(position)
    assert element.index == position
    element.index = position
    assert element.index == position
    for other in (position + 1, -1, 1000):
        with pytest.raises(IndexError):
            element.index = other
        assert element.index == position
    assert getattr(net, kind)(position) is element


# ---------------------------------------------------------------------------------------------
# Patterns


def new_pattern(net, kind, name="NEW"):
    assert net.add_pattern(kind, name)
    return net.pattern(name)


def test_pattern_without_factors(net):
    pattern = new_pattern(net, d.pattern.pattern_type.FIXED)
    assert pattern.size() == 0
    assert pattern.current_factor() == 1.0


def test_factor_access(net):
    pattern = new_pattern(net, d.pattern.pattern_type.FIXED)
    pattern.add_factor(0.5)
    pattern.add_factor(1.5)
    assert pattern.size() == 2
    assert pattern.factor(1) == 1.5
    for bad in (2, -1):
        with pytest.raises(IndexError, match=SUBSCRIPT):
            pattern.factor(bad)
        pattern.factor(bad, 9.0)
    assert [pattern.factor(0), pattern.factor(1)] == [0.5, 1.5]
    pattern.factor(0, 0.75)
    assert pattern.factor(0) == 0.75


def test_loaded_pattern(net):
    pattern = net.pattern("PAT")
    assert isinstance(pattern, d.fixed_pattern)
    assert pattern.type == d.pattern.pattern_type.FIXED
    assert [pattern.factor(i) for i in range(pattern.size())] == [0.5, 1.5, 1.0]


def test_fixed_pattern_steps(net):
    pattern = new_pattern(net, d.pattern.pattern_type.FIXED)
    for f in (1.0, 2.0, 3.0):
        pattern.add_factor(f)
    pattern.time_interval = 3600
    assert pattern.time_interval == 3600
    assert pattern.next_time(0) == 3600
    assert pattern.next_time(3700) == 7200
    pattern.advance(3700)
    assert pattern.current_factor() == 2.0
    # the cycle repeats after three periods
    pattern.advance(3 * 3600 + 10)
    assert pattern.current_factor() == 1.0


def test_fixed_pattern_interval(net):
    pattern = new_pattern(net, d.pattern.pattern_type.FIXED)
    pattern.time_interval = 0
    assert pattern.time_interval == 0
    with pytest.raises(ValueError):
        pattern.time_interval = -60
    assert pattern.time_interval == 0


def test_variable_pattern(net):
    pattern = new_pattern(net, d.pattern.pattern_type.VARIABLE)
    assert isinstance(pattern, d.variable_pattern)
    assert pattern.type == d.pattern.pattern_type.VARIABLE
    for t, f in ((0, 1.0), (1800, 2.0), (5400, 0.5)):
        pattern.add_time(t)
        pattern.add_factor(f)
    assert [pattern.time(i) for i in range(3)] == [0, 1800, 5400]
    with pytest.raises(IndexError, match=SUBSCRIPT):
        pattern.time(3)
    with pytest.raises(IndexError, match=SUBSCRIPT):
        pattern.time(-1)
    assert pattern.next_time(0) == 1800
    pattern.advance(2000)
    assert pattern.current_factor() == 2.0
    assert pattern.next_time(2000) == 5400


def test_base_class_methods_reach_the_subclass_operation(net):
    pattern = new_pattern(net, d.pattern.pattern_type.FIXED)
    pattern.add_factor(1.0)
    pattern.add_factor(4.0)
    pattern.time_interval = 600
    assert d.pattern.next_time(pattern, 0) == 600
    d.pattern.advance(pattern, 650)
    assert pattern.current_factor() == 4.0


# ---------------------------------------------------------------------------------------------
# Curves


def test_curve_points_and_interpolation(net):
    curve = net.curve("C1")
    assert curve.size() == 2
    assert (curve.x(1), curve.y(1)) == (10.0, 20.0)
    slope, intercept = curve.find_segment(5.0)
    assert (slope, intercept) == pytest.approx((1.0, 10.0))
    assert curve.get_y_of_x(5.0) == pytest.approx(15.0)
    assert curve.get_x_of_y(15.0) == pytest.approx(5.0)


def test_curve_indexed_access(net):
    curve = net.curve("C1")
    for read in (curve.x, curve.y):
        for bad in (2, -1):
            with pytest.raises(IndexError, match=SUBSCRIPT):
                read(bad)
    curve.x(2, 99.0)
    curve.y(-1, 99.0)
    assert [curve.x(0), curve.x(1), curve.y(0), curve.y(1)] == [0.0, 10.0, 10.0, 20.0]
    curve.x(1, 12.0)
    curve.y(0, 11.0)
    assert (curve.x(1), curve.y(0)) == (12.0, 11.0)
    curve.add_data(20.0, 25.0)
    assert curve.size() == 3 and curve.y(2) == 25.0


def test_empty_curve_answers_without_data(net):
    assert net.add_curve(d.curve.curve_type.PUMP, "EMPTY")
    curve = net.curve("EMPTY")
    assert curve.size() == 0
    assert curve.find_segment(1.0) == (0.0, 0.0)
    assert curve.get_y_of_x(1.0) == 0.0


def test_curve_type(net):
    curve = net.curve("C1")
    for kind in d.curve.curve_type.__members__.values():
        curve.type = kind
        assert curve.type == kind
    curve.type = d.curve.curve_type.UNKNOWN
    assert int(curve.type) == 0


def test_curve_type_outside_the_enumeration_is_refused(net):
    curve = net.curve("C1")
    curve.type = d.curve.curve_type.VOLUME
    with pytest.raises(ValueError):
        curve.type = d.curve.curve_type(7)
    assert curve.type == d.curve.curve_type.VOLUME


# ---------------------------------------------------------------------------------------------
# Controls


def test_loaded_controls(net):
    kinds = [c.type for c in net.controls]
    ct = d.control.control_type
    assert kinds == [ct.TANK_LEVEL, ct.ELAPSED_TIME, ct.PRESSURE_LEVEL]
    # levels come back in the units of the input
    words = net.control(0).to_string(net).split()
    assert words[:7] == ["Link", "P1", "CLOSED", "IF", "NODE", "T1", "ABOVE"]
    assert float(words[7]) == pytest.approx(18.0)
    assert net.control(1).to_string(net).split()[-1] == "2:00:00"
    words = net.control(2).to_string(net).split()
    assert words[-2] == "BELOW" and float(words[-1]) == pytest.approx(30.0)


def test_set_properties_converts_as_a_load_does(net):
    control = net.control(0)
    assert control.set_properties(
        int(d.control.control_type.TANK_LEVEL), net.link("P2"),
        int(d.control.status_type.OPEN_STATUS), 0.0, net.node("T1"), 5.0,
        int(d.control.level_type.LOW_LEVEL), 0) is None
    words = control.to_string(net).split()
    assert words[:7] == ["Link", "P2", "OPEN", "IF", "NODE", "T1", "BELOW"]
    assert float(words[7]) == pytest.approx(5.0)
    control.set_properties(int(d.control.control_type.PRESSURE_LEVEL), net.link("P3"), 0, 0.0,
                           net.node("J2"), 25.0, int(d.control.level_type.HI_LEVEL), 0)
    words = control.to_string(net).split()
    assert words[-2] == "ABOVE" and float(words[-1]) == pytest.approx(25.0)
    assert control.type == d.control.control_type.PRESSURE_LEVEL


def test_set_properties_with_a_setting_keeps_the_status(net):
    control = net.control(1)
    control.set_properties(int(d.control.control_type.ELAPSED_TIME), net.link("P2"), 2, 0.7,
                           None, 0.0, 0, 60)
    words = control.to_string(net).split()
    assert words[2] == "CLOSED"
    assert words[-1] == "0:01:00"


BAD_PROPERTIES = [
    ("no link", dict(link=None)),
    ("level control without node", dict(node=None)),
    ("tank level on a junction", dict(node="J1")),
    ("level type neither low nor high", dict(level_type=2)),
    ("status outside the codes", dict(status=5)),
    ("control type outside the codes", dict(control_type=7)),
]


@pytest.mark.parametrize("what,change", BAD_PROPERTIES, ids=[c[0] for c in BAD_PROPERTIES])
def test_set_properties_refuses_without_change(net, what, change):
    control = net.control(0)
    before = control.to_string(net)
    args = dict(control_type=0, link=net.link("P2"), status=1, setting=0.0, node=net.node("T1"),
                level=5.0, level_type=0, time=0)
    args.update(change)
    if isinstance(args["node"], str):
        args["node"] = net.node(args["node"])
    with pytest.raises(ValueError):
        control.set_properties(args["control_type"], args["link"], args["status"],
                               args["setting"], args["node"], args["level"],
                               args["level_type"], args["time"])
    assert control.to_string(net) == before
    assert control.type == d.control.control_type.TANK_LEVEL


def test_set_properties_refuses_elements_of_another_network(net, write_inp):
    other = d.project()
    other.load(write_inp(NETWORK.format(units="GPM"), "other.inp"))
    control = net.control(1)
    before = control.to_string(net)
    with pytest.raises(ValueError):
        control.set_properties(2, other.network().link("P2"), 1, 0.0, None, 0.0, 0, 60)
    assert control.to_string(net) == before


def test_time_to_active_and_apply(loaded):
    p, net = loaded
    assert p.init_solver(False) == 0
    control = net.control(1)  # P2 closes at 2:00
    assert control.time_to_active(net, 0, 0) == 7200
    assert control.time_to_active(net, 3600, 3600) == 3600
    control.apply(net, 3600, 3600)
    assert control.time_to_active(net, 3600, 3600) == 3600
    control.apply(net, 7200, 7200)
    # fired: the link is closed now, so the control would change nothing any more
    assert control.time_to_active(net, 7200, 7200) == -1


def test_apply_pressure_controls_through_the_class_or_any_control(loaded):
    p, net = loaded
    # J2 starts at its elevation, below the 30 of the pressure control on P3, which closes it
    assert p.init_solver(False) == 0
    assert d.control.apply_pressure_controls(net) is True
    assert d.control.apply_pressure_controls(net) is False
    assert p.init_solver(False) == 0
    assert net.control(1).apply_pressure_controls(net) is True


@pytest.mark.parametrize("call", [
    lambda c: c.to_string(None),
    lambda c: c.time_to_active(None, 0, 0),
    lambda c: c.apply(None, 0, 0),
    lambda c: d.control.apply_pressure_controls(None),
])
def test_control_operations_need_a_network(net, call):
    with pytest.raises(ValueError):
        call(net.control(0))
