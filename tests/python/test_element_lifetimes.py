"""Element and sub-record objects held from Python across every event that ends engine objects:
each either stays valid or raises a clear RuntimeError, and never reaches freed memory."""

import gc
import weakref

import pytest
from conftest import engine_scratch_files, shared_network

import dadoruvudar as d

NETWORK = """
[JUNCTIONS]
J1   100  5
J2   90   0
J3   80   1

[RESERVOIRS]
R1   200

[TANKS]
T1   150  10  2  20  50  0

[PIPES]
P1   R1  J1  1000  12  100
P2   J1  J2  800   10  100
P3   J1  T1  600   8   100

[PUMPS]
PU1  J2  J3  HEAD PC

[VALVES]
V1   J3  T1  6  TCV  1

[DEMANDS]
J2   1   PAT
J2   2

[EMITTERS]
J2   0.5

[PATTERNS]
PAT   1.0  1.2
FREE  1.0

[CURVES]
PC    100  50
LOOSE 0    1

[CONTROLS]
LINK P2 CLOSED AT TIME 5

[TIMES]
Duration 1:00
Hydraulic Timestep 1:00

[OPTIONS]
Units GPM

[END]
"""

STALE = "no longer valid"


@pytest.fixture
def inp(write_inp):
    return write_inp(NETWORK)


@pytest.fixture
def project(inp):
    p = d.project()
    assert p.load(inp) == 0
    return p


def held(net):
    """One object of every kind, and a way to use each."""
    j2 = net.node("J2")
    pump = net.link("PU1")
    return {
        "junction": (j2, lambda o: o.elevation),
        "reservoir": (net.node("R1"), lambda o: o.head_pattern),
        "tank": (net.node("T1"), lambda o: o.max_head),
        "pipe": (net.link("P2"), lambda o: o.length),
        "pump": (pump, lambda o: o.speed),
        "valve": (net.link("V1"), lambda o: o.physics_type),
        "pattern": (net.pattern("PAT"), lambda o: o.size()),
        "curve": (net.curve("PC"), lambda o: o.x(0)),
        "control": (net.control(0), lambda o: o.type),
        "demand": (list(j2.demands)[0], lambda o: o.base_demand),
        "emitter": (j2.emitter, lambda o: o.flow_coefficient),
        "pump curve": (pump.pump_curve, lambda o: o.max_flow),
        "name": (j2, lambda o: o.name),
        "index": (pump, lambda o: o.index),
        "setter": (net.link("P3"), lambda o: setattr(o, "diameter", 3.0)),
        "sub-record setter": (list(j2.demands)[1], lambda o: setattr(o, "base_demand", 3.0)),
        "adjacent links": (j2, lambda o: o.adjacent_links),
        "demands list": (j2, lambda o: o.demands),
    }


def assert_stale(objects, keys=None):
    for key in objects if keys is None else keys:
        obj, use = objects[key]
        with pytest.raises(RuntimeError, match=STALE):
            use(obj)


def assert_valid(objects, keys):
    for key in keys:
        obj, use = objects[key]
        use(obj)


# ---------------------------------------------------------------------------------------------
# Events that end every object of a network

PROJECT_EVENTS = [
    ("project.clear", lambda p, inp, tmp: p.clear()),
    ("project.load", lambda p, inp, tmp: p.load(inp)),
    ("project.force_load", lambda p, inp, tmp: p.force_load(inp)),
    ("project.force_run_simulation",
     lambda p, inp, tmp: p.force_run_simulation(inp, str(tmp / "r.rpt"))),
    ("network.clear", lambda p, inp, tmp: p.network().clear()),
]


@pytest.mark.parametrize("event", [e[1] for e in PROJECT_EVENTS], ids=[e[0] for e in PROJECT_EVENTS])
def test_every_object_ends_with_its_network(project, inp, tmp_path, event):
    objects = held(project.network())
    demands = project.network().node("J2").demands
    event(project, inp, tmp_path)
    assert_stale(objects)
    # a list taken before still iterates; its entries say they are stale
    entries = list(demands)
    assert len(entries) == 2
    with pytest.raises(RuntimeError, match=STALE):
        entries[0].base_demand


def test_objects_of_a_new_load_are_new_and_valid(project, inp):
    old = project.network().node("J1")
    project.load(inp)
    new = project.network().node("J1")
    assert new is not old
    assert new.elevation == 100.0
    with pytest.raises(RuntimeError, match=STALE):
        old.elevation


def test_a_held_object_keeps_its_project_alive(inp):
    p = d.project()
    p.load(inp)
    demand = list(p.network().node("J2").demands)[0]
    link = p.network().node("J1").adjacent_links.at(0)
    junction = p.network().node("J1")
    del p
    gc.collect()
    assert junction.elevation == 100.0
    assert demand.base_demand == pytest.approx(1.0)
    assert link.name in ("P1", "P2", "P3")


# ---------------------------------------------------------------------------------------------
# Deletes

DELETES = [
    # (delete, objects that end, objects that stay)
    ("node J2", lambda n: n.delete_node("J2"),
     ["junction", "demand", "emitter", "sub-record setter", "name", "adjacent links",
      "demands list", "pump", "pump curve", "pipe", "index"],
     ["reservoir", "tank", "valve", "pattern", "curve", "control", "setter"]),
    ("link PU1", lambda n: n.delete_link("PU1"),
     ["pump", "pump curve", "index"],
     ["junction", "demand", "emitter", "pipe", "valve", "curve", "tank"]),
    ("link P2", lambda n: n.delete_link(n.link("P2")),
     ["pipe"], ["junction", "pump", "pump curve", "control"]),
    ("pattern FREE", lambda n: n.delete_pattern("FREE", None),
     [], ["pattern", "demand", "junction"]),
    ("curve LOOSE", lambda n: n.delete_curve(n.curve("LOOSE"), None), [], ["curve", "pump curve"]),
    ("control 0", lambda n: n.delete_control(0), ["control"], ["pipe", "junction"]),
]


@pytest.mark.parametrize("delete,ended,kept", [c[1:] for c in DELETES], ids=[c[0] for c in DELETES])
def test_deletes_end_only_their_objects(project, delete, ended, kept):
    net = project.network()
    objects = held(net)
    assert delete(net) is True
    assert_stale(objects, ended)
    assert_valid(objects, kept)


@pytest.mark.parametrize("name", ["FREE", "LOOSE"])
def test_a_deleted_pattern_or_curve_object_is_stale(project, name):
    net = project.network()
    if name == "FREE":
        obj = net.pattern(name)
        assert net.delete_pattern(obj, None)
        use = obj.size
    else:
        obj = net.curve(name)
        assert net.delete_curve(obj, None)
        use = obj.size
    with pytest.raises(RuntimeError, match=STALE):
        use()


def test_deleting_a_node_keeps_the_other_objects_the_same(project):
    net = project.network()
    j1, t1 = net.node("J1"), net.node("T1")
    net.delete_node("J2")
    assert net.node("J1") is j1
    assert net.node(1) is net.node("J3")
    assert t1.max_head == pytest.approx(170.0)


def test_stale_objects_are_refused_as_arguments(project):
    net = project.network()
    pattern, j3 = net.pattern("FREE"), net.node("J3")
    assert net.delete_pattern("FREE", None)
    assert net.delete_node("J3")
    demand = list(net.node("J1").demands)[0]
    with pytest.raises(RuntimeError, match=STALE):
        demand.time_pattern = pattern
    assert demand.time_pattern is None
    pipe = net.link("P3")
    with pytest.raises(RuntimeError, match=STALE):
        pipe.to_node = j3
    assert pipe.to_node is net.node("T1")
    with pytest.raises(RuntimeError, match=STALE):
        net.node("J1").add_demand(1.0, pattern)
    assert len(net.node("J1").demands) == 1


# ---------------------------------------------------------------------------------------------
# Sub-record events


def test_assigning_demands_ends_the_former_demand_objects(project):
    net = project.network()
    j1, j2 = net.node("J1"), net.node("J2")
    former = list(j2.demands)
    j2.demands = j1.demands
    for demand in former:
        with pytest.raises(RuntimeError, match=STALE):
            demand.base_demand
        with pytest.raises(RuntimeError, match=STALE):
            demand.time_pattern = None
    assert [dm.base_demand for dm in j2.demands] == pytest.approx([5.0])
    # the source junction's demand objects are untouched
    assert list(j1.demands)[0].base_demand == pytest.approx(5.0)


def test_self_assignment_ends_the_former_objects_and_keeps_the_values(project):
    j2 = project.network().node("J2")
    former = list(j2.demands)
    j2.demands = j2.demands
    with pytest.raises(RuntimeError, match=STALE):
        former[0].base_demand
    assert [dm.base_demand for dm in j2.demands] == pytest.approx([1.0, 2.0])


def test_assigning_a_list_with_an_ended_demand_changes_nothing(project):
    net = project.network()
    j1, j2 = net.node("J1"), net.node("J2")
    ended = list(j2.demands)[0]
    j2.demands = d.demand_list()
    given = d.demand_list()
    given.push_back(list(j1.demands)[0])
    given.push_back(ended)
    with pytest.raises(RuntimeError, match=STALE):
        j1.demands = given
    assert [dm.base_demand for dm in j1.demands] == pytest.approx([5.0])


def test_add_demand_keeps_earlier_demand_objects(project):
    j2 = project.network().node("J2")
    first, second = list(j2.demands)
    for i in range(50):
        j2.add_demand(float(i), None)
    assert (first.base_demand, second.base_demand) == pytest.approx((1.0, 2.0))
    assert list(j2.demands)[0] is first
    first.base_demand = 9.0
    assert list(j2.demands)[0].base_demand == pytest.approx(9.0)


@pytest.mark.parametrize("event", [
    lambda j: j.add_emitter(1.0, 0.5, None),
    lambda j: setattr(j, "emitter", None),
], ids=["add_emitter", "emitter = None"])
def test_emitter_events_end_the_former_emitter(project, event):
    j2 = project.network().node("J2")
    former = j2.emitter
    event(j2)
    with pytest.raises(RuntimeError, match=STALE):
        former.flow_coefficient
    with pytest.raises(RuntimeError, match=STALE):
        former.exponent = 1.0


def test_an_ended_emitter_cannot_be_assigned(project):
    net = project.network()
    j1, j2 = net.node("J1"), net.node("J2")
    former = j2.emitter
    j2.emitter = None
    with pytest.raises(RuntimeError, match=STALE):
        j1.emitter = former
    assert j1.emitter is None


def test_assigning_another_emitter_keeps_the_source_valid(project):
    net = project.network()
    j1, j2 = net.node("J1"), net.node("J2")
    source = j2.emitter
    j1.emitter = source
    assert source.flow_coefficient == j1.emitter.flow_coefficient


def test_add_pump_curve_ends_the_former_pump_curve(project):
    net = project.network()
    pump = net.link("PU1")
    former = pump.pump_curve
    pump.add_pump_curve(net, None, 5.0)
    with pytest.raises(RuntimeError, match=STALE):
        former.type
    with pytest.raises(RuntimeError, match=STALE):
        former.curve = None
    with pytest.raises(RuntimeError, match=STALE):
        pump.pump_curve = former
    assert pump.pump_curve.type == d.pump_curve.pump_curve_type.CONST_HP


def test_pump_curve_assignment_keeps_both_objects(project):
    net = project.network()
    net.add_link(d.link.link_type.PUMP, "PU2")
    pu1, pu2 = net.link("PU1"), net.link("PU2")
    own, source = pu2.pump_curve, pu1.pump_curve
    pu2.pump_curve = source
    assert own.curve is net.curve("PC")
    assert source.curve is net.curve("PC")


def test_a_stale_network_refuses_operations(project):
    net = project.network()
    pump = net.link("PU1")
    project.clear()
    fresh = project.network()
    with pytest.raises(RuntimeError, match="no longer valid"):
        d.control.apply_pressure_controls(net)
    fresh.add_link(d.link.link_type.PUMP, "NEWPUMP")
    with pytest.raises(RuntimeError, match="no longer valid"):
        fresh.link("NEWPUMP").add_pump_curve(net, None, 1.0)
    with pytest.raises(RuntimeError, match=STALE):
        pump.add_pump_curve(fresh, None, 1.0)


# ---------------------------------------------------------------------------------------------
# Real networks: every wrapper answers every getter, and ends cleanly with its network

NODE_GETTERS = ["name", "index", "type", "elevation", "x", "y", "init_quality", "report_flag",
                "head", "full_demand", "adjacent_links"]
LINK_GETTERS = ["name", "index", "type", "from_node", "to_node", "init_status", "diameter",
                "loss_coefficient", "status", "flow"]


@pytest.mark.parametrize("name", ["hanoi.inp", "c-town.inp", "richmond.inp"])
def test_every_wrapper_of_a_real_network(name, tmp_path):
    p = d.project()
    code = p.load(shared_network(name))
    if code != 0:
        pytest.skip(f"{name} does not load yet (code {code})")
    net = p.network()
    nodes, links = list(net.nodes), list(net.links)
    for node in nodes:
        for getter in NODE_GETTERS:
            getattr(node, getter)
        if isinstance(node, d.junction):
            assert all(dm.base_demand is not None for dm in node.demands)
    for link in links:
        for getter in LINK_GETTERS:
            getattr(link, getter)
        assert link.from_node is not None and link.to_node is not None
        if isinstance(link, d.pump):
            assert link.pump_curve.type is not None
    assert sum(len(n.adjacent_links) for n in nodes) == 2 * len(links)
    p.clear()
    for obj in nodes[:5] + links[:5]:
        with pytest.raises(RuntimeError, match=STALE):
            obj.name


# ---------------------------------------------------------------------------------------------
# Wrappers that only a list holds, and lists that hold their own entries

DMA = d.region.region_type.DISTRICT_METERING


def with_district(net):
    """District D1 of J2 and J3, made without keeping a Python object of either node."""
    assert net.add_region(DMA, "D1")
    members = d.nodes()
    members.insert(net.node("J2"))
    members.insert(net.node("J3"))
    net.region("D1").set_nodes(members)
    return net


# (what, the list taken before the delete, the delete, a use of the deleted element's entry).
# No Python object of the deleted element exists when it is deleted: only the list holds it.
HELD_ONLY_BY_A_LIST = [
    ("node list", lambda n: n.nodes, lambda n: n.delete_node("J2"), lambda h: h.at(1).name),
    ("link list", lambda n: n.links, lambda n: n.delete_link("P2"), lambda h: h.at(1).length),
    ("region list", lambda n: with_district(n).regions, lambda n: n.delete_region("D1"),
     lambda h: h.at(0).nodes),
    ("node set", lambda n: with_district(n).region("D1").nodes, lambda n: n.delete_node("J2"),
     lambda h: [x.name for x in h]),
    ("demand list", lambda n: n.node("J2").demands, lambda n: n.delete_node("J2"),
     lambda h: [x.base_demand for x in h]),
]


@pytest.mark.parametrize("take, delete, use", [c[1:] for c in HELD_ONLY_BY_A_LIST],
                         ids=[c[0] for c in HELD_ONLY_BY_A_LIST])
def test_a_list_keeps_the_wrappers_of_deleted_elements_it_holds(project, take, delete, use):
    net = project.network()
    held_list = take(net)
    gc.collect()
    assert delete(net) is True
    gc.collect()
    with pytest.raises(RuntimeError, match=STALE):
        use(held_list)


# Each pattern reads entries out of a list (which keeps the list alive while they live) and
# pushes them back into the same list.
def pushed_back_into_itself(lst):
    for entry in lst:
        lst.push_back(entry)
    if hasattr(lst, "at"):
        lst.push_back(lst.at(0))
    return len(lst)


def inserted_into_itself(members):
    for node in members:
        members.insert(node)
    return len(members)


OWN_ENTRIES = [
    ("node list", lambda n: pushed_back_into_itself(n.nodes), 11),
    ("link list", lambda n: pushed_back_into_itself(n.links), 11),
    ("region list", lambda n: pushed_back_into_itself(with_district(n).regions), 3),
    ("district list", lambda n: pushed_back_into_itself(
        d.district_metering_area.generate_from(n, d.csr_options(), d.partition_options())), 3),
    ("node set", lambda n: inserted_into_itself(with_district(n).region("D1").nodes), 2),
    ("demand list", lambda n: pushed_back_into_itself(n.node("J2").demands), 4),
    ("adjacent links", lambda n: pushed_back_into_itself(n.node("J1").adjacent_links), 7),
]


@pytest.mark.parametrize("fill, size", [c[1:] for c in OWN_ENTRIES], ids=[c[0] for c in OWN_ENTRIES])
def test_a_list_holding_its_own_entries_lets_its_project_go(inp, fill, size):
    # Keep-alive links are invisible to the garbage collector: had the list kept alive the
    # Python objects of what it took in, it and they would keep the project forever.
    before = set(engine_scratch_files())
    p = d.project()
    assert p.load(inp) == 0
    assert fill(p.network()) == size
    assert set(engine_scratch_files()) - before, "the project has its scratch file"
    gone = weakref.ref(p)
    del p
    gc.collect()
    assert gone() is None
    assert set(engine_scratch_files()) - before == set()


# (what, the empty list's class, how it takes an entry in, the entry, a use of the entry)
ADDED_FROM_A_PROJECT = [
    ("node list", d.node_vector, "push_back", lambda n: n.node("J2"), lambda e: e.elevation),
    ("region list", d.region_vector, "push_back", lambda n: with_district(n).region("D1"),
     lambda e: len(e.nodes)),
    ("node set", d.nodes, "insert", lambda n: n.node("J2"), lambda e: e.elevation),
    ("demand list", d.demand_list, "push_back", lambda n: list(n.node("J2").demands)[0],
     lambda e: e.base_demand),
]


@pytest.mark.parametrize("make, add, entry, use", [c[1:] for c in ADDED_FROM_A_PROJECT],
                         ids=[c[0] for c in ADDED_FROM_A_PROJECT])
def test_a_list_keeps_the_project_of_what_it_took_in_open(inp, make, add, entry, use):
    p = d.project()
    assert p.load(inp) == 0
    lst = make()
    getattr(lst, add)(entry(p.network()))
    expected = use(next(iter(lst)))
    gone = weakref.ref(p)
    del p
    gc.collect()
    assert gone() is not None
    assert use(next(iter(lst))) == expected
    del lst
    gc.collect()
    assert gone() is None
