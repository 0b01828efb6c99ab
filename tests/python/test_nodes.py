"""Node wrappers: values read and written in user units, demands, emitters, tanks, reservoirs,
adjacency and the result getters."""

import math

import pytest

import dadoruvudar as d

NETWORK = """
[TITLE]
nodes under test

[JUNCTIONS]
;ID  Elev  Demand  Pattern
J1   100   5       PAT
J2   90    0
J3   80    4

[RESERVOIRS]
R1   200   RPAT

[TANKS]
;ID  Elev  InitLvl  MinLvl  MaxLvl  Diam  MinVol
T1   150   10       2       20      50    0

[PIPES]
P1   R1  J1  1000  12  100
P2   J1  J2  800   10  100
P3   J2  T1  600   8   100
P4   J1  J3  500   8   100

[DEMANDS]
J2   1   PAT
J2   2
J2   3   PAT

[EMITTERS]
J3   0.5

[PATTERNS]
PAT   1.0  1.5
RPAT  1.0  0.9

[CURVES]
VC    0  0
VC    20 40000

[TIMES]
Duration 2:00
Hydraulic Timestep 1:00
Pattern Timestep 1:00

[OPTIONS]
Units {units}
Headloss H-W

[END]
"""

# Factors from US units (ft, gpm, ft^3, psi) to SI units (m, L/s, m^3, m) when the flow units
# change from GPM to LPS; independent of the code under test.
FT_TO_M = 0.3048
GPM_TO_LPS = 28.317 / 448.831
FT3_TO_M3 = 0.028317
PSI_TO_M = 0.3048 / 0.4333


def load(write_inp, units="GPM", text=NETWORK):
    p = d.project()
    assert p.load(write_inp(text.format(units=units))) == 0
    return p, p.network()


def demand_values(junction):
    return [demand.base_demand for demand in junction.demands]


def switch_to_lps(net):
    net.options.set(d.options.index_option.FLOW_UNITS, int(d.options.flow_units.LPS))


@pytest.fixture(params=["GPM", "LPS"])
def network(request, write_inp):
    p, net = load(write_inp, request.param)
    yield net
    del p


# (what, read from the loaded network, the value the input file gives)
LOADED = [
    ("junction elevation", lambda n: n.node("J1").elevation, 100.0),
    ("junction primary demand", lambda n: demand_values(n.node("J1")), [5.0]),
    ("junction demand categories", lambda n: demand_values(n.node("J2")), [1.0, 2.0, 3.0]),
    ("reservoir head", lambda n: n.node("R1").elevation, 200.0),
    ("tank initial head", lambda n: n.node("T1").init_head, 160.0),
    ("tank minimum head", lambda n: n.node("T1").min_head, 152.0),
    ("tank maximum head", lambda n: n.node("T1").max_head, 170.0),
    ("tank diameter", lambda n: n.node("T1").diameter, 50.0),
    ("tank area", lambda n: n.node("T1").area, math.pi / 4 * 50.0 ** 2),
    ("tank elevation", lambda n: n.node("T1").elevation, 150.0),
]


@pytest.mark.parametrize("what,read,expected", LOADED, ids=[c[0] for c in LOADED])
def test_loaded_values_read_in_the_input_units(network, what, read, expected):
    assert read(network) == pytest.approx(expected)


# (property owner, property, value to write, US-to-SI factor of its quantity)
ROUND_TRIPS = [
    (lambda n: n.node("J1"), "elevation", 123.5, FT_TO_M),
    (lambda n: n.node("R1"), "elevation", 321.0, FT_TO_M),
    (lambda n: n.node("J1"), "min_pressure", 12.0, PSI_TO_M),
    (lambda n: n.node("J1"), "full_pressure", 40.0, PSI_TO_M),
    (lambda n: list(n.node("J1").demands)[0], "base_demand", 17.5, GPM_TO_LPS),
    (lambda n: list(n.node("J2").demands)[2], "base_demand", 0.25, GPM_TO_LPS),
    (lambda n: n.node("T1"), "init_head", 161.0, FT_TO_M),
    (lambda n: n.node("T1"), "min_head", 151.0, FT_TO_M),
    (lambda n: n.node("T1"), "max_head", 175.0, FT_TO_M),
    (lambda n: n.node("T1"), "diameter", 60.0, FT_TO_M),
    (lambda n: n.node("T1"), "min_volume", 900.0, FT3_TO_M3),
]
ROUND_TRIP_IDS = [f"{c[1]}-{i}" for i, c in enumerate(ROUND_TRIPS)]


@pytest.mark.parametrize("owner,prop,value,factor", ROUND_TRIPS, ids=ROUND_TRIP_IDS)
def test_written_value_reads_back(network, owner, prop, value, factor):
    target = owner(network)
    setattr(target, prop, value)
    assert getattr(target, prop) == pytest.approx(value)


@pytest.mark.parametrize("owner,prop,value,factor", ROUND_TRIPS, ids=ROUND_TRIP_IDS)
def test_written_value_is_stored_in_internal_units(write_inp, owner, prop, value, factor):
    """Written in US units, read after the network changed to SI units: the stored value is the
    internal one, and each read takes the factor of the moment."""
    p, net = load(write_inp, "GPM")
    target = owner(net)
    setattr(target, prop, value)
    switch_to_lps(net)
    assert getattr(target, prop) == pytest.approx(value * factor, rel=1e-4)


def test_tank_area_scales_with_the_square_of_the_length_factor(write_inp):
    p, net = load(write_inp, "GPM")
    tank = net.node("T1")
    area_ft2 = tank.area
    switch_to_lps(net)
    assert tank.area == pytest.approx(area_ft2 * FT_TO_M ** 2)


def test_setting_x_leaves_y(network):
    node = network.node("J1")
    node.y = 7.0
    node.x = 3.5
    assert (node.x, node.y) == (3.5, 7.0)


@pytest.mark.parametrize("prop,value", [
    ("report_flag", True), ("report_flag", False), ("fixed_grade", True), ("init_quality", 0.0),
])
def test_flags_round_trip(network, prop, value):
    node = network.node("J2")
    setattr(node, prop, value)
    assert getattr(node, prop) == value


def test_init_quality_converts_concentration(write_inp):
    p, net = load(write_inp, "GPM")
    node = net.node("J1")
    node.init_quality = 1.5
    assert node.init_quality == pytest.approx(1.5)


# ---------------------------------------------------------------------------------------------
# Demands


def test_demand_list_follows_the_engine_order(network):
    j2 = network.node("J2")
    demands = list(j2.demands)
    assert len(j2.demands) == 3
    pattern = network.pattern("PAT")
    assert [dm.time_pattern for dm in demands] == [pattern, None, pattern]
    assert demands[0].time_pattern is pattern
    # the same objects each time
    assert list(j2.demands)[1] is demands[1]


def test_add_demand_appends_in_user_units(network):
    j1 = network.node("J1")
    pattern = network.pattern("RPAT")
    assert j1.add_demand(2.5, pattern) is True
    assert j1.add_demand(7.0, None) is True
    assert demand_values(j1) == pytest.approx([5.0, 2.5, 7.0])
    assert [dm.time_pattern for dm in j1.demands][1:] == [pattern, None]


def test_add_demand_on_a_new_junction(network):
    assert network.add_node(d.node.node_type.JUNCTION, "JN")
    junction = network.node("JN")
    assert len(junction.demands) == 0
    pattern = network.pattern("PAT")
    junction.add_demand(10.0, pattern)
    assert list(junction.demands)[0].time_pattern is pattern
    assert demand_values(junction) == pytest.approx([10.0])
    junction.add_demand(1.0, None)
    assert demand_values(junction) == pytest.approx([10.0, 1.0])


def test_appending_to_the_demands_copy_leaves_the_junction(network):
    j1, j2 = network.node("J1"), network.node("J2")
    copy = j1.demands
    copy.push_back(list(j2.demands)[0])
    assert len(copy) == 2
    assert len(j1.demands) == 1


def test_pushing_back_while_walking_the_demands_walks_what_they_held(network):
    # Growing the list inside the loop moves its storage; the walk must not read the old one.
    demands = network.node("J2").demands
    walked = []
    for demand in demands:
        walked.append(demand.base_demand)
        for _ in range(8):
            demands.push_back(demand)
    assert len(walked) == 3 and len(demands) == 27


def test_assigning_demands_copies_them(network):
    j1, j2 = network.node("J1"), network.node("J2")
    given = j2.demands
    j1.demands = given
    assert demand_values(j1) == pytest.approx([1.0, 2.0, 3.0])
    assert [dm.time_pattern for dm in j1.demands] == [dm.time_pattern for dm in j2.demands]
    # copies, not shared records: the source junction is unchanged by edits of the copies
    list(j1.demands)[0].base_demand = 99.0
    assert demand_values(j2) == pytest.approx([1.0, 2.0, 3.0])


def test_assigning_a_junctions_own_demands_keeps_the_values(network):
    j2 = network.node("J2")
    j2.demands = j2.demands
    assert demand_values(j2) == pytest.approx([1.0, 2.0, 3.0])


def test_assigning_a_built_list_skips_none(network):
    j1, j2 = network.node("J1"), network.node("J2")
    built = d.demand_list()
    built.push_back(list(j2.demands)[2])
    built.push_back(None)
    built.push_back(list(j1.demands)[0])
    j1.demands = built
    assert demand_values(j1) == pytest.approx([3.0, 5.0])


def test_assigning_an_empty_list_removes_every_demand(network):
    j2 = network.node("J2")
    j2.demands = d.demand_list()
    assert len(j2.demands) == 0


def test_demand_pattern_setter(network):
    demand = list(network.node("J2").demands)[1]
    pattern = network.pattern("RPAT")
    demand.time_pattern = pattern
    assert demand.time_pattern is pattern
    demand.time_pattern = None
    assert demand.time_pattern is None
    # a pattern in use cannot be deleted; once released it can
    demand.time_pattern = pattern
    assert network.delete_pattern("RPAT", None) is False
    demand.time_pattern = None
    network.node("R1").head_pattern = None
    assert network.delete_pattern("RPAT", None) is True


# ---------------------------------------------------------------------------------------------
# Emitters


def test_loaded_emitter(network):
    j3 = network.node("J3")
    assert j3.emitter is not None
    assert network.node("J1").emitter is None
    assert j3.emitter is j3.emitter


def test_add_emitter_overwrites_and_gives_a_new_object(network):
    j3 = network.node("J3")
    old = j3.emitter
    pattern = network.pattern("PAT")
    assert j3.add_emitter(0.8, 0.6, pattern) is True
    new = j3.emitter
    assert new is not old
    assert (new.flow_coefficient, new.exponent) == (0.8, 0.6)
    assert new.time_pattern is pattern


def test_emitter_values_pass_unconverted(write_inp):
    p, net = load(write_inp, "GPM")
    j1 = net.node("J1")
    j1.add_emitter(2.0, 0.5, None)
    switch_to_lps(net)
    assert (j1.emitter.flow_coefficient, j1.emitter.exponent) == (2.0, 0.5)


# J1 (no demand) is fed through P1 (1000 m, 100 mm, H-W 130) from R1 at 50 m; with exponent
# 0.8 its emitter gives 2 p^0.8 = 14.531 L/s at 11.93 m, whichever section comes first.
EMITTER_LINES = "[EMITTERS]\nJ1  2.0\n"
EMITTER_NETWORK = """
[JUNCTIONS]
J1  0  0
[RESERVOIRS]
R1  50
[PIPES]
P1  R1  J1  1000  100  130
"""
EMITTER_OPTIONS = "[OPTIONS]\nUnits LPS\nHeadloss H-W\nEmitter Exponent 0.8\n"


@pytest.mark.parametrize("text", [
    EMITTER_NETWORK + EMITTER_LINES + EMITTER_OPTIONS,
    EMITTER_OPTIONS + EMITTER_NETWORK + EMITTER_LINES,
], ids=["emitters first", "options first"])
def test_emitter_exponent_option_holds_in_any_section_order(write_inp, tmp_path, text):
    p = d.project()
    assert p.load(write_inp(text)) == 0
    saved = str(tmp_path / "saved.inp")
    assert p.save(saved) == 0
    again = d.project()
    assert again.load(saved) == 0
    for project in (p, again):
        assert project.network().node("J1").emitter.exponent == pytest.approx(0.8)
        assert project.run_simulation() == 0
        result = project.snapshot().node_results(0).at(project.network().node("J1").index)
        assert result.outflow == pytest.approx(14.531, abs=5e-4)
        assert result.outflow == pytest.approx(2.0 * result.pressure ** 0.8, rel=1e-4)


def test_emitter_assignment(network):
    j1, j3 = network.node("J1"), network.node("J3")
    j3.add_emitter(0.7, 0.55, network.pattern("PAT"))
    source = j3.emitter
    j1.emitter = source
    assert j1.emitter is not source
    assert (j1.emitter.flow_coefficient, j1.emitter.exponent) == (0.7, 0.55)
    assert j1.emitter.time_pattern is network.pattern("PAT")
    # the source is untouched, and the copy is independent of it
    j1.emitter.flow_coefficient = 3.0
    assert source.flow_coefficient == 0.7
    # assigning a junction's own emitter changes nothing
    own = j1.emitter
    j1.emitter = own
    assert j1.emitter is own
    # None removes it
    j1.emitter = None
    assert j1.emitter is None
    j1.emitter = None
    assert j1.emitter is None


def test_emitter_setters(network):
    emitter = network.node("J3").emitter
    emitter.flow_coefficient = 1.25
    emitter.exponent = 0.45
    emitter.time_pattern = network.pattern("PAT")
    assert (emitter.flow_coefficient, emitter.exponent) == (1.25, 0.45)
    assert emitter.time_pattern is network.pattern("PAT")


# ---------------------------------------------------------------------------------------------
# Reservoirs and tanks


def test_reservoir_head_pattern(network):
    reservoir = network.node("R1")
    assert reservoir.head_pattern is network.pattern("RPAT")
    reservoir.head_pattern = network.pattern("PAT")
    assert reservoir.head_pattern is network.pattern("PAT")
    reservoir.head_pattern = None
    assert reservoir.head_pattern is None


def test_tank_volume_curve(network):
    tank = network.node("T1")
    assert tank.volume_curve is None
    curve = network.curve("VC")
    tank.volume_curve = curve
    assert tank.volume_curve is curve
    assert network.delete_curve("VC", None) is False
    tank.volume_curve = None
    assert tank.volume_curve is None
    assert network.delete_curve("VC", None) is True


def test_tank_mixing(network):
    tank = network.node("T1")
    assert tank.mixing_model == d.tank.MIX1
    tank.mixing_model = d.tank.mixing_model_type.FIFO
    tank.mixing_fraction = 0.4
    assert tank.mixing_model == d.tank.FIFO
    assert tank.mixing_fraction == 0.4
    tank.bulk_coefficient = -0.3
    assert tank.bulk_coefficient == -0.3


@pytest.mark.parametrize("code", [4, -1, 99])
def test_tank_mixing_model_outside_the_four_is_refused(network, code):
    tank = network.node("T1")
    tank.mixing_model = d.tank.MIX2
    with pytest.raises(ValueError):
        tank.mixing_model = d.tank.mixing_model_type(code)
    assert tank.mixing_model == d.tank.MIX2


def test_tank_state_after_initialisation(write_inp):
    p, net = load(write_inp, "GPM")
    assert p.init_solver(False) == 0
    tank = net.node("T1")
    area = math.pi / 4 * 50.0 ** 2  # ft^2
    assert tank.volume == pytest.approx(10.0 * area)
    assert tank.max_Volume == pytest.approx(20.0 * area)
    assert tank.past_head == pytest.approx(160.0)
    assert tank.past_outflow == 0.0


def test_tank_max_volume_reads_in_si(write_inp):
    p, net = load(write_inp, "LPS")
    assert p.init_solver(False) == 0
    tank = net.node("T1")
    # the engine's volume factor is rounded, so the cube of its length factor differs slightly
    assert tank.max_Volume == pytest.approx(20.0 * math.pi / 4 * 50.0 ** 2, rel=1e-4)
    assert tank.volume == pytest.approx(10.0 * math.pi / 4 * 50.0 ** 2, rel=1e-4)


# ---------------------------------------------------------------------------------------------
# Adjacency and results


def names(links):
    return sorted(link.name for link in links)


def test_adjacent_links(network):
    assert names(network.node("J1").adjacent_links) == ["P1", "P2", "P4"]
    assert names(network.node("T1").adjacent_links) == ["P3"]
    for link in network.node("J1").adjacent_links:
        assert link is network.link(link.name)


def test_adjacent_links_of_an_isolated_node_is_empty(network):
    network.add_node(d.node.node_type.JUNCTION, "ALONE")
    links = network.node("ALONE").adjacent_links
    assert isinstance(links, d.link_vector)
    assert len(links) == 0


def test_results_read_zero_before_a_period_is_chosen(network):
    node = network.node("J1")
    assert (node.head, node.full_demand, node.actual_demand, node.outflow, node.quality) == \
        (0.0, 0.0, 0.0, 0.0, 0.0)


def test_results_of_the_chosen_period(write_inp):
    p, net = load(write_inp, "GPM")
    assert p.run_simulation() == 0
    net = p.network()
    net.load_snapshot(1)
    j1 = net.node("J1")
    # J1: base 5 gpm scaled by PAT's second factor 1.5; the demand model is fixed
    assert j1.actual_demand == pytest.approx(7.5, rel=1e-3)
    assert j1.full_demand == pytest.approx(j1.actual_demand)
    assert j1.head > j1.elevation
    net.load_snapshot(-1)
    assert (j1.head, j1.actual_demand) == (0.0, 0.0)


def test_a_demand_that_spreading_gives_a_new_junction_is_listed(network):
    """Spreading gives a junction without demands its first demand record; the junction's
    demand objects follow the engine's list."""
    assert network.add_node(d.node.node_type.JUNCTION, "JN")
    assert network.add_link(d.link.link_type.PIPE, "PN")
    junction, pipe = network.node("JN"), network.link("PN")
    pipe.from_node = network.node("J1")
    pipe.to_node = junction
    pipe.length = 100.0
    assert len(junction.demands) == 0
    before = list(network.node("J1").demands)[0]
    assert network.additive_distribute(10.0, []) is True
    assert len(junction.demands) == 1
    assert list(junction.demands)[0].base_demand > 0.0
    assert list(junction.demands)[0].time_pattern is None
    # the demand objects that existed stay valid
    assert before.base_demand > 5.0


# A tank that drains to its minimum level while the reservoir feeds the junction; the control
# level lies below the minimum level, so the control can never act.
DRAINING_TANK = """
[JUNCTIONS]
J1  50  500
[RESERVOIRS]
R1  90
[TANKS]
T1  100  10  5  30  20  0
[PIPES]
P1  T1  J1  1000  12  100
P2  R1  J1  1000  12  100
[CONTROLS]
LINK P1 CLOSED IF NODE T1 BELOW 3
[TIMES]
DURATION 12:00
HYDRAULIC TIMESTEP 1:00
[OPTIONS]
UNITS GPM
"""


def run_results(p):
    assert p.run_simulation() == 0
    s = p.snapshot()
    rows = []
    k = 0
    while True:
        try:
            nodes, links = s.node_results(k), s.link_results(k)
        except IndexError:
            break
        rows.append(([r.head for r in nodes], [(r.flow, r.status) for r in links]))
        k += 1
    return rows


def test_a_saved_tank_keeps_its_given_minimum_volume(write_inp, tmp_path):
    p = d.project()
    assert p.load(write_inp(DRAINING_TANK)) == 0
    original = run_results(p)
    t1 = p.network().node("T1")
    assert t1.min_volume == 0.0, "0 means the volume below the minimum level, also after a run"
    # the tank did reach its minimum level: 100 + 5 ft
    assert min(heads[2] for heads, _ in original) == pytest.approx(105.0, abs=1e-6)
    saved = tmp_path / "saved.inp"
    assert p.save(str(saved)) == 0
    q = d.project()
    assert q.load(str(saved)) == 0
    assert q.network().node("T1").min_volume == 0.0
    again = run_results(q)
    assert len(again) == len(original) == 13
    for (heads, links), (heads2, links2) in zip(original, again):
        assert heads2 == pytest.approx(heads, abs=1e-4)
        assert [s for _, s in links2] == [s for _, s in links]
        assert [f for f, _ in links2] == pytest.approx([f for f, _ in links], abs=1e-3)
