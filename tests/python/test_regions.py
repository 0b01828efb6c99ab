"""Regions from Python: the classes' surface, bounds and node sets, district metering areas at
one and several levels, service areas after a run, virtual districts from given centres, demand
spread over a region in user units, and the lifetimes of wrappers that generators replace."""

import pytest

import dadoruvudar as d
from conftest import METHOD as M, PROPERTY as RW, READ_ONLY as RO, STATIC, check_member
from conftest import shared_network
RT = d.region.region_type
ET = d.element.element_type

SURFACE = [
    ("region", "type", RO, "Return the region's type (see region_type name)"),
    ("region", "has", M, "Check whether the region contains the node in its data"),
    ("region", "can_have", M, "Check whether the region can have a node by geometry"),
    ("region", "bound", RW, "Bound field, a region is consist of bound and nodes"),
    ("region", "get_bound", M, "Get bound from region, fail if bound is empty"),
    ("region", "set_bound", M,
     "Set bound to region, make sure it can not contain intersection edges"),
    ("region", "append_to_bound", M,
     "Append a point to bound, which will add a new edge, make sure new edge can not intersect "
     "with existing edges. After override bound, call generate_node to find correct nodes"),
    ("region", "nodes", RW,
     "Bound field, a region is consist of bound and nodes. When override nodes, please know what "
     "you are doing and keep geometry consistent, you can use can_have to check whether a node "
     "could be in a region by geometry. After override nodes, call generate_bound to calculate "
     "correct bound"),
    ("region", "get_nodes", M, "Get nodes from region, fail if no node found"),
    ("region", "set_nodes", M,
     "Set nodes to region, please know what you are doing and keep geometry consistent, you can "
     "use can_have to check whether a node could be in a region by geometry"),
    ("region", "append_node", M,
     "Append node to region, please know what you are doing and keep geometry consistent, you "
     "can use can_have to check whether a node could be in a region by geometry"),
    ("region", "generate_bound", M,
     "Generate bound automatically, if use strict mode, it will generate most-intensive bound, "
     "otherwise use typical convex hull algorithm"),
    ("region", "generate_nodes", M, "Generate nodes automatically"),
    ("region", "override_distribute", M,
     "Override distribution, it will clear all nodes' demand of region, and re-distribute by "
     "demand. Option parameter provide a chance to skip some nodes and preserve its demand"),
    ("region", "additive_distribute", M,
     "Additive distribution, it will add demand to original node demand. Option parameter "
     "provide a chance to skip some nodes and preserve its demand"),
    ("region", "estimated_leakage", RW, "Estimated leakage, help data store in Region"),
    ("point", "x", RW, "x coordinate"),
    ("point", "y", RW, "y coordinate"),
    ("water_distribution_area", "type", RO, "Water Distribution Area type"),
    ("pressure_management_area", "type", RO, "Pressure Management Area type"),
    ("district_metering_area", "type", RO, "District Metering Area type"),
    ("district_metering_area", "level", RO, "Current DMA level, start from 1th"),
    ("district_metering_area", "parent", RW, "Parent DMA"),
    ("district_metering_area", "children", RO, "Get children DMA"),
    ("district_metering_area", "add_child", M, "Add a child DMA"),
    ("district_metering_area", "generate_from", STATIC, "Generate level 1 DMA from network"),
    ("district_metering_area", "generate_from", STATIC, "Generate sub DMA from parent DMA"),
    ("district_metering_area", "generate_multiple_levels_from_dma", STATIC, None),
    ("district_metering_area", "generate_multiple_levels_from_network", STATIC, None),
    ("virtual_district", "type", RO, "Virtual District type"),
    ("virtual_district", "center", RO, "Center node"),
    ("virtual_district", "generate_from", STATIC, "Generate VD from network by center node"),
    ("service_area", "type", RO, "Service Area type"),
    ("service_area", "source", RO, "Source node"),
    ("service_area", "generate_from", STATIC,
     "Generate SA from network by source node(demand < 0)"),
    ("csr_options", "nodeWeight", RW, "node weight"),
    ("csr_options", "linkWeight", RW, "link weight"),
    ("partition_options", "partition_method", RW, "method"),
    ("partition_options", "partition_count", RW, "count"),
]


@pytest.mark.parametrize("cls, name, kind, doc", SURFACE)
def test_surface_member(cls, name, kind, doc):
    check_member(cls, name, kind, doc)


# Owner, name, (value, code, docstring) in registration order, docstring of the enumeration.
ENUMS = [
    ("region", "region_type",
     [("WATER_DISTRIBUTION", 0, "Water Distribution Area, WDA)"),
      ("DISTRICT_METERING", 1, "District Metering Area, DMA"),
      ("PRESSURE_MANAGEMENT", 2, "Pressure Management Area, PMA"),
      ("SERVICE", 4, "Service Area, SA"),
      ("VIRTUAL", 3, "Virtual District, VD")],
     "Different types of region"),
    ("csr_options", "node_weight",
     [("NOWEIGHT", 0, "No weight"), ("DEMAND", 1, "Node demand as weight")],
     "Different types of node weight"),
    ("csr_options", "link_weight",
     [("NOWEIGHT", 0, "No weight"), ("LENGTH", 1, "Link length as weight")],
     "Different types of link weight"),
    ("partition_options", "method", [("RB", 0, "RB"), ("KWAY", 1, "KWAY")],
     "Different types of method"),
]


@pytest.mark.parametrize("owner, name, values, doc", ENUMS, ids=[e[1] for e in ENUMS])
def test_enumeration(owner, name, values, doc):
    enum = getattr(getattr(d, owner), name)
    assert list(enum.__members__) == [v[0] for v in values]
    for value, code, value_doc in values:
        assert int(getattr(enum, value)) == code
        assert f"{value} : {value_doc}" in enum.__doc__
    assert enum.__doc__.startswith(doc)


# Every class of the module in the order the module registers them, the region classes (a
# base before its kinds, a list class beside its entries) between the results and the trees.
MODULE_CLASSES = [
    "project", "project_proxy", "network", "int_vector", "node_vector", "link_vector",
    "pattern_vector", "curve_vector", "control_vector", "region_vector", "options", "units",
    "snapshot", "node_results", "link_results", "pump_energy_results", "element", "node", "link",
    "pattern", "curve", "control", "junction", "demand_list", "reservoir", "tank", "pipe", "pump",
    "valve", "fixed_pattern", "variable_pattern", "demand", "emitter", "pump_curve",
    "node_result", "link_result", "pump_energy_result",
    "region", "point", "bound", "nodes", "water_distribution_area", "csr_options",
    "partition_options", "distric_metering_area_vector", "district_metering_area",
    "pressure_management_area", "virtual_district", "virtual_district_vector", "service_area",
    "service_area_vector",
    "tree_node", "chain", "tree_node_vector", "chain_vector", "element_vector", "string_vector",
]


def test_the_module_registers_its_classes_in_order():
    assert [k for k, v in d.__dict__.items() if isinstance(v, type)] == MODULE_CLASSES


@pytest.mark.parametrize("cls", ["bound", "distric_metering_area_vector",
                                 "virtual_district_vector", "service_area_vector"])
def test_list_classes(cls):
    owner = getattr(d, cls)
    for name in ["__init__", "push_back", "front", "back", "at", "__len__", "__iter__"]:
        assert callable(owner.__dict__.get(name)), f"{cls}.{name}"
    empty = owner()
    assert len(empty) == 0
    for take in (empty.front, empty.back, lambda: empty.at(0)):
        with pytest.raises(IndexError, match=r"invalid vector<T> subscript"):
            take()


@pytest.mark.parametrize("cls", ["region", "water_distribution_area", "district_metering_area",
                                 "pressure_management_area", "virtual_district",
                                 "service_area"])
def test_region_classes_have_no_constructor(cls):
    with pytest.raises(TypeError):
        getattr(d, cls)()


def test_value_classes_and_their_defaults():
    p = d.point(1.5, -2.0)
    assert (p.x, p.y) == (1.5, -2.0)
    p.x = 3.0
    assert p.x == 3.0
    csr = d.csr_options()
    assert csr.nodeWeight == d.csr_options.node_weight.NOWEIGHT
    assert csr.linkWeight == d.csr_options.link_weight.NOWEIGHT
    csr.nodeWeight = d.csr_options.node_weight.DEMAND
    csr.linkWeight = d.csr_options.link_weight.LENGTH
    assert csr.nodeWeight == d.csr_options.node_weight.DEMAND
    assert csr.linkWeight == d.csr_options.link_weight.LENGTH
    part = d.partition_options()
    assert part.partition_method == d.partition_options.method.RB
    assert part.partition_count == 1
    part.partition_method = d.partition_options.method.KWAY
    part.partition_count = 8
    assert (part.partition_method, part.partition_count) == (d.partition_options.method.KWAY, 8)
    with pytest.raises(TypeError):
        part.partition_count = -1
    with pytest.raises(ValueError):
        csr.nodeWeight = d.csr_options.node_weight(7)
    with pytest.raises(ValueError):
        part.partition_method = d.partition_options.method(5)


# ---------------------------------------------------------------------------------------------
# Fixtures

# Four junctions on a square, 100 ft apart, fed by a reservoir outside it.
SQUARE = """
[JUNCTIONS]
A 10 1
B 10 1
C 10 1
D 10 1
[RESERVOIRS]
R 100
[PIPES]
AB A B 100 12 100
BC B C 100 12 100
CD C D 100 12 100
DA D A 100 12 100
RA R A 100 12 100
[OPTIONS]
Units GPM
[COORDINATES]
A 0 0
B 100 0
C 100 100
D 0 100
R -100 0
"""

# A ring whose pipes AB and CD are short and BC and DA long: cut by length, it splits across
# the short pipes.
RING = """
[JUNCTIONS]
A 10 1
B 10 1
C 10 1
D 10 1
[RESERVOIRS]
R 100
[PIPES]
AB A B 1 12 100
BC B C 1000 12 100
CD C D 1 12 100
DA D A 1000 12 100
RA R A 1 12 100
[OPTIONS]
Units GPM
[COORDINATES]
A 0 0
B 1 0
C 1 1000
D 0 1000
R -1 0
"""

# A line A - 100 ft - J - 300 ft - B.
LINE = """
[JUNCTIONS]
A 10 1
J 10 1
B 10 1
[RESERVOIRS]
R 100
[PIPES]
AJ A J 100 12 100
JB J B 300 12 100
RA R A 10 12 100
[OPTIONS]
Units GPM
[COORDINATES]
A 0 0
J 100 0
B 400 0
R -10 0
"""


def loaded(path):
    p = d.project()
    assert p.load(path) == 0
    return p


@pytest.fixture
def square(write_inp):
    return loaded(write_inp(SQUARE))


@pytest.fixture
def example(example_inp):
    return loaded(example_inp)


def node_set(*wrappers):
    s = d.nodes()
    for w in wrappers:
        s.insert(w)
    return s


def names(items):
    return [x.name for x in items]


def bound_of(*points):
    b = d.bound()
    for x, y in points:
        b.push_back(d.point(x, y))
    return b


def points(b):
    return [(p.x, p.y) for p in b]


def partition(count, method=d.partition_options.method.RB):
    o = d.partition_options()
    o.partition_method = method
    o.partition_count = count
    return o


def counts(*values):
    v = d.int_vector()
    for c in values:
        v.push_back(c)
    return v


DMA = d.district_metering_area


# ---------------------------------------------------------------------------------------------
# Regions by hand: kinds, bounds, node sets

@pytest.mark.parametrize("kind, cls", [
    (RT.WATER_DISTRIBUTION, "water_distribution_area"),
    (RT.DISTRICT_METERING, "district_metering_area"),
    (RT.PRESSURE_MANAGEMENT, "pressure_management_area"),
    (RT.SERVICE, "service_area"),
    (RT.VIRTUAL, "virtual_district"),
])
def test_an_added_region_is_its_kinds_class(square, kind, cls):
    n = square.network()
    assert n.add_region(kind, "X")
    r = n.region("X")
    assert type(r).__name__ == cls and isinstance(r, d.region)
    assert r.type == kind
    assert n.count(kind) == 1 and n.count(ET.REGION) == 1
    assert n.regions.at(0) is r


def test_a_bound_closed_by_repeating_its_first_point_keeps_the_others(square):
    n = square.network()
    n.add_region(RT.WATER_DISTRIBUTION, "W")
    w = n.region("W")
    assert len(w.bound) == 0
    w.set_bound(bound_of((-1, -1), (101, -1), (101, 101), (-1, 101), (-1, -1)))
    assert points(w.bound) == [(-1, -1), (101, -1), (101, 101), (-1, 101)]
    got = bound_of((5, 5))
    assert w.get_bound(got) is True
    assert points(got) == points(w.bound)
    # the geometry test and the node walk that follow the bound
    assert w.can_have(n.node("C")) and not w.can_have(n.node("R")) and not w.can_have(None)
    assert not w.has(n.node("A"))
    assert w.generate_nodes() is True
    assert sorted(names(w.nodes)) == ["A", "B", "C", "D"]
    assert w.has(n.node("A")) and not w.has(n.node("R")) and not w.has(None)


def test_an_out_of_date_bound_reads_empty_and_leaves_the_argument_alone(square):
    n = square.network()
    n.add_region(RT.PRESSURE_MANAGEMENT, "P")
    pma = n.region("P")
    pma.set_bound(bound_of((0, 0), (1, 0), (1, 1)))
    pma.set_nodes(node_set(n.node("A"), n.node("B")))  # the bound is now out of date
    kept = bound_of((7, 8), (9, 10))
    assert pma.get_bound(kept) is False
    assert points(kept) == [(7, 8), (9, 10)]
    assert len(pma.bound) == 0
    # the hull of the two members' points
    assert pma.generate_bound(False) is True
    assert sorted(points(pma.bound)) == [(0, 0), (100, 0)]


def test_append_to_bound_and_the_bound_setter(square):
    n = square.network()
    n.add_region(RT.WATER_DISTRIBUTION, "W")
    w = n.region("W")
    for x, y in [(50, -10), (150, -10), (150, 150)]:
        w.append_to_bound(x, y)
    assert points(w.bound) == [(50, -10), (150, -10), (150, 150)]
    assert w.generate_nodes() is True
    assert names(w.nodes) == ["B"]
    w.bound = bound_of((-10, -10), (10, -10), (10, 10), (-10, 10))
    assert points(w.bound) == [(-10, -10), (10, -10), (10, 10), (-10, 10)]
    assert w.generate_nodes() is True
    assert names(w.nodes) == ["A"]


def test_iterating_a_bound_yields_copies(square):
    b = bound_of((1, 2), (3, 4))
    for p in b:
        p.x = 99.0
    assert points(b) == [(1, 2), (3, 4)]
    first = b.front()
    b.push_back(d.point(5, 6))  # may move the list's storage
    first.y = -1.0
    assert points(b) == [(1, 2), (3, 4), (5, 6)]
    assert (b.back().x, b.at(1).y) == (5, 4)
    with pytest.raises(IndexError, match=r"invalid vector<T> subscript"):
        b.at(3)


def test_a_node_set_holds_each_node_once_in_the_order_given(square):
    n = square.network()
    s = node_set(n.node("C"), n.node("A"), n.node("C"), None, None)
    assert len(s) == 3
    assert [x.name if x else None for x in s] == ["C", "A", None]
    assert next(iter(s)) is n.node("C")


def test_set_nodes_holds_the_nodes_and_marks_the_bound_out_of_date(square):
    n = square.network()
    n.add_region(RT.DISTRICT_METERING, "M")
    m = n.region("M")
    m.set_bound(bound_of((0, 0), (1, 0), (1, 1)))
    m.set_nodes(node_set(n.node("B"), n.node("B"), None))
    assert names(m.nodes) == ["B"] and m.has(n.node("B"))
    assert m.get_bound(d.bound()) is False
    m.append_node(n.node("D"))
    m.append_node(None)
    assert names(m.nodes) == ["B", "D"]
    m.nodes = node_set(n.node("C"))
    assert names(m.nodes) == ["C"]


def test_get_nodes_replaces_the_set_only_when_it_succeeds(square):
    n = square.network()
    n.add_region(RT.WATER_DISTRIBUTION, "W")
    w = n.region("W")
    given = node_set(n.node("R"))
    assert w.get_nodes(given) is False
    assert names(given) == ["R"]
    assert len(w.nodes) == 0
    w.set_nodes(node_set(n.node("D"), n.node("A")))
    assert w.get_nodes(given) is True
    assert names(given) == ["A", "D"]  # node order


def test_another_set_of_the_same_size_replaces_the_nodes(square):
    n = square.network()
    n.add_region(RT.DISTRICT_METERING, "M")
    m = n.region("M")
    m.set_nodes(node_set(n.node("A"), n.node("B")))
    m.set_nodes(node_set(n.node("C"), n.node("D")))
    assert names(m.nodes) == ["C", "D"]
    assert not m.has(n.node("A")) and m.has(n.node("C"))


def test_a_region_whose_last_node_was_deleted_has_no_nodes_to_give(square):
    n = square.network()
    n.add_region(RT.WATER_DISTRIBUTION, "W")
    w = n.region("W")
    w.set_nodes(node_set(n.node("A")))
    assert n.delete_node("A") is True
    given = node_set(n.node("R"))
    assert w.get_nodes(given) is False
    assert names(given) == ["R"]


def test_nodes_of_another_network_are_refused_before_anything_changes(square, example):
    n, o = square.network(), example.network()
    n.add_region(RT.WATER_DISTRIBUTION, "W")
    w = n.region("W")
    w.set_nodes(node_set(n.node("A")))
    with pytest.raises(ValueError):
        w.set_nodes(node_set(n.node("B"), o.node("J1")))
    with pytest.raises(ValueError):
        w.append_node(o.node("J1"))
    with pytest.raises(ValueError):
        w.additive_distribute(10.0, node_set(o.node("J1")))
    assert names(w.nodes) == ["A"]


def test_estimated_leakage_reads_back_in_user_units(square):
    n = square.network()
    n.add_region(RT.WATER_DISTRIBUTION, "W")
    w = n.region("W")
    assert w.estimated_leakage == 0.0
    w.estimated_leakage = 1.0
    assert w.estimated_leakage == pytest.approx(1.0)
    # The engine keeps it in cfs: read in litres per second it is 1 gpm in L/s.
    n.options.set(d.options.FLOW_UNITS, d.options.LPS)
    assert w.estimated_leakage == pytest.approx(28.317 / 448.831, rel=1e-12)


# ---------------------------------------------------------------------------------------------
# Demand allocation

def base_demands(n, *junctions):
    return [sum(dm.base_demand for dm in n.node(j).demands) for j in junctions]


def test_a_region_spreads_demand_by_pipe_length_in_user_units(write_inp):
    # A 100 ft pipe between two junctions with 1 gpm each: a total of 10 gpm gives each 5.
    p = loaded(write_inp("""
[JUNCTIONS]
J1 10 1
J2 10 1
[RESERVOIRS]
R 100
[PIPES]
P J1 J2 100 12 100
[PUMPS]
U R J1 POWER 1
[OPTIONS]
Units GPM
"""))
    n = p.network()
    n.add_region(RT.DISTRICT_METERING, "M")
    m = n.region("M")
    m.set_nodes(node_set(n.node("J1"), n.node("J2")))
    assert m.additive_distribute(10.0, d.nodes()) is True
    assert base_demands(n, "J1", "J2") == pytest.approx([6.0, 6.0])
    assert m.override_distribute(10.0, d.nodes()) is True
    assert base_demands(n, "J1", "J2") == pytest.approx([5.0, 5.0])
    # a skipped junction keeps its demand; its half of the total is not placed
    assert m.additive_distribute(4.0, node_set(n.node("J2"), None)) is True
    assert base_demands(n, "J1", "J2") == pytest.approx([7.0, 5.0])
    assert m.additive_distribute(0.0, d.nodes()) is True
    assert base_demands(n, "J1", "J2") == pytest.approx([7.0, 5.0])


def test_a_region_without_nodes_spreads_nothing(square):
    n = square.network()
    n.add_region(RT.WATER_DISTRIBUTION, "W")
    assert n.region("W").additive_distribute(10.0, d.nodes()) is False
    assert base_demands(n, "A", "B") == pytest.approx([1.0, 1.0])


# ---------------------------------------------------------------------------------------------
# District metering areas

def test_one_part_gives_one_district_of_every_node_and_a_second_call_replaces_it(example):
    n = example.network()
    first = DMA.generate_from(n, d.csr_options(), partition(1))
    assert names(first) == ["DMA_LEVEL_1_0"]
    dma = first.at(0)
    assert type(dma).__name__ == "district_metering_area"
    assert dma.level == 1 and dma.parent is None and len(dma.children) == 0
    assert sorted(names(dma.nodes)) == sorted(names(n.nodes))
    assert len(dma.bound) > 0
    again = DMA.generate_from(n, d.csr_options(), partition(1))
    assert names(again) == ["DMA_LEVEL_1_0"] and names(n.regions) == ["DMA_LEVEL_1_0"]
    with pytest.raises(RuntimeError):
        dma.level


def test_two_levels_of_two_list_each_level_under_its_branch(example):
    n = example.network()
    made = DMA.generate_multiple_levels_from_network(n, d.csr_options(), partition(2),
                                                     counts(2, 2))
    assert names(made) == ["DMA_LEVEL_1_0", "DMA_LEVEL_1_1", "DMA_LEVEL_2_0_2", "DMA_LEVEL_2_1_3",
                           "DMA_LEVEL_2_0_4", "DMA_LEVEL_2_1_5"]
    assert names(n.regions) == names(made)
    top = [made.at(0), made.at(1)]
    assert [x.level for x in made] == [1, 1, 2, 2, 2, 2]
    for i, parent in enumerate(top):
        kids = [made.at(2 + 2 * i), made.at(3 + 2 * i)]
        assert [k.parent for k in kids] == [parent, parent]
        assert list(parent.children) == kids
        # the children cut their parent's nodes into two
        inside = sorted(names(kids[0].nodes) + names(kids[1].nodes))
        assert inside == sorted(names(parent.nodes))
    assert sorted(names(top[0].nodes) + names(top[1].nodes)) == sorted(names(n.nodes))


def test_generating_under_a_parent_replaces_its_children_and_theirs(example):
    n = example.network()
    made = DMA.generate_multiple_levels_from_network(n, d.csr_options(), partition(2),
                                                     counts(2, 2, 2))
    top = made.at(0)
    old_children = list(top.children)
    old_grandchildren = [g for c in old_children for g in c.children]
    assert len(old_grandchildren) == 4
    fresh = DMA.generate_from(n, top, d.csr_options(), partition(2))
    assert len(fresh) == 2 and list(top.children) == list(fresh)
    for stale in old_children + old_grandchildren:
        with pytest.raises(RuntimeError):
            stale.parent
    regions = list(n.regions)
    for gone in old_children + old_grandchildren:
        assert all(gone is not r for r in regions)
    # the other branch is untouched
    assert len(made.at(1).children) == 2


def test_nothing_to_generate_deletes_nothing(example):
    n = example.network()
    made = DMA.generate_from(n, d.csr_options(), partition(2))
    assert len(DMA.generate_multiple_levels_from_network(n, d.csr_options(), partition(2),
                                                         counts())) == 0
    assert len(DMA.generate_multiple_levels_from_dma(n, made.at(0), d.csr_options(),
                                                     partition(2), counts())) == 0
    assert len(DMA.generate_from(n, None, d.csr_options(), partition(2))) == 0
    assert len(DMA.generate_multiple_levels_from_dma(n, None, d.csr_options(), partition(2),
                                                     counts(2))) == 0
    assert names(n.regions) == names(made)


def test_the_multiple_level_generator_under_a_district(example):
    n = example.network()
    top = DMA.generate_from(n, d.csr_options(), partition(2))
    below = DMA.generate_multiple_levels_from_dma(n, top.at(1), d.csr_options(), partition(2),
                                                  counts(2, 2))
    assert [x.level for x in below] == [2, 2, 3, 3, 3, 3]
    assert below.at(0).parent == top.at(1) and below.at(2).parent == below.at(0)


def test_too_many_parts_give_no_districts(example):
    n = example.network()
    with pytest.warns(RuntimeWarning, match="partition count 50 is larger than the 8 nodes"):
        assert len(DMA.generate_from(n, d.csr_options(), partition(50))) == 0
    assert n.count(RT.DISTRICT_METERING) == 0


def test_link_length_weights_reach_the_partitioner(write_inp):
    n = loaded(write_inp(RING)).network()
    csr = d.csr_options()
    csr.linkWeight = d.csr_options.link_weight.LENGTH
    parts = DMA.generate_from(n, csr, partition(2))
    assert len(parts) == 2
    groups = sorted(sorted(names(p.nodes)) for p in parts)
    # the cut goes through the two short pipes, not through the two long ones
    assert ["B", "C"] in groups
    assert any(set(g) >= {"A", "D"} for g in groups)


@pytest.mark.parametrize("name", ["hanoi.inp", "modena.inp", "ky4.inp"])
def test_three_then_two_parts_give_nine_districts_on_a_shared_network(name):
    p = loaded(shared_network(name))
    n = p.network()
    made = list(DMA.generate_multiple_levels_from_network(n, d.csr_options(), partition(3),
                                                          counts(3, 2)))
    assert len(made) == 9
    assert [x.level for x in made] == [1] * 3 + [2] * 6
    every = sorted(names(n.nodes))
    assert sorted(x for t in made[:3] for x in names(t.nodes)) == every
    for i, top in enumerate(made[:3]):
        kids = made[3 + 2 * i:5 + 2 * i]
        assert list(top.children) == kids
        assert sorted(x for k in kids for x in names(k.nodes)) == sorted(names(top.nodes))


# ---------------------------------------------------------------------------------------------
# The district tree

@pytest.fixture
def tree(example):
    n = example.network()
    made = DMA.generate_multiple_levels_from_network(n, d.csr_options(), partition(2),
                                                     counts(2, 2))
    return n, list(made)


def test_a_parent_that_would_close_a_cycle_is_refused(tree):
    n, made = tree
    top, child = made[0], made[2]
    with pytest.raises(ValueError):
        top.parent = top
    with pytest.raises(ValueError):
        top.parent = child
    with pytest.raises(ValueError):
        child.add_child(top)
    assert top.parent is None and child.parent == top and top.level == 1


def test_setting_a_parent_moves_the_district(tree):
    n, made = tree
    a, b, child = made[0], made[1], made[2]
    child.parent = b
    assert child.parent == b and child.level == 2
    assert child not in list(a.children) and list(b.children).count(child) == 1
    child.parent = None
    assert child.parent is None and child.level == 1 and child not in list(b.children)
    a.add_child(child)
    assert child.parent == a and list(a.children).count(child) == 1
    a.add_child(child)
    assert list(a.children).count(child) == 1
    a.add_child(None)
    assert len(a.children) == 2


def test_districts_of_another_network_are_refused(tree, square):
    n, made = tree
    o = square.network()
    assert o.add_region(RT.DISTRICT_METERING, "X")
    foreign = o.region("X")
    with pytest.raises(ValueError):
        made[0].parent = foreign
    with pytest.raises(ValueError):
        made[0].add_child(foreign)
    with pytest.raises(ValueError):
        DMA.generate_from(o, made[0], d.csr_options(), partition(2))
    assert foreign.parent is None and made[0].parent is None
    assert len(made[0].children) == 2


def test_deleting_a_district_deletes_everything_below_it(tree):
    n, made = tree
    assert n.delete_region(made[0]) is True
    assert names(n.regions) == ["DMA_LEVEL_1_1", "DMA_LEVEL_2_0_4", "DMA_LEVEL_2_1_5"]
    for gone in (made[0], made[2], made[3]):
        with pytest.raises(RuntimeError):
            gone.name
    assert n.delete_region(made[2]) is False
    with pytest.raises(IndexError, match=r"invalid map<K, T> key"):
        n.region("DMA_LEVEL_2_0_2")


# ---------------------------------------------------------------------------------------------
# Service areas and virtual districts

def test_service_areas_after_a_run_replace_the_earlier_ones(example):
    n = example.network()
    assert example.run_simulation() == 0
    first = d.service_area.generate_from(n)
    assert len(first) >= 1
    for sa in first:
        assert type(sa).__name__ == "service_area" and sa.type == RT.SERVICE
        assert sa.source.type in (d.node.node_type.RESERVOIR, d.node.node_type.TANK)
        assert sa.has(sa.source)
    second = d.service_area.generate_from(n)
    assert n.count(RT.SERVICE) == len(second)
    assert all(r.type == RT.SERVICE for r in n.regions)
    for stale in first:
        with pytest.raises(RuntimeError):
            stale.source


@pytest.mark.parametrize("name", ["hanoi.inp", "modena.inp", "ky4.inp"])
def test_every_junction_that_draws_water_lies_in_a_service_area(name):
    p = loaded(shared_network(name))
    assert p.run_simulation() == 0
    n = p.network()
    n.load_snapshot(0)
    areas = d.service_area.generate_from(n)
    sources = sorted(a.source.name for a in areas)
    assert sources == sorted(set(sources))
    served = {x.name for a in areas for x in a.nodes}
    drawing = [j.name for j in n.nodes
               if j.type == d.node.node_type.JUNCTION and j.actual_demand > 1e-6]
    assert drawing and all(j in served for j in drawing)
    if name == "hanoi.inp":
        assert sources == ["1"] and len(served) == 32


def test_virtual_districts_gather_the_nodes_nearest_to_each_centre(write_inp, square):
    n = loaded(write_inp(LINE)).network()
    first = d.virtual_district.generate_from(n, node_set(n.node("A"), n.node("B"), None))
    assert [(v.center.name, sorted(names(v.nodes))) for v in first] == [
        ("A", ["A", "J", "R"]), ("B", ["B"])]
    assert all(type(v).__name__ == "virtual_district" for v in first)
    # centres of another network are refused before the districts go
    with pytest.raises(ValueError):
        d.virtual_district.generate_from(n, node_set(square.network().node("A")))
    assert names(n.regions) == names(first)
    second = d.virtual_district.generate_from(n, node_set(n.node("J")))
    assert [sorted(names(v.nodes)) for v in second] == [["A", "B", "J", "R"]]
    assert n.count(RT.VIRTUAL) == 1
    for stale in first:
        with pytest.raises(RuntimeError):
            stale.center


@pytest.mark.parametrize("name", ["hanoi.inp", "modena.inp", "ky4.inp"])
def test_centres_on_a_shared_network_assign_every_node_once(name):
    p = loaded(shared_network(name))
    n = p.network()
    nodes = list(n.nodes)
    centres = [nodes[0], nodes[len(nodes) // 2], nodes[-1]]
    made = d.virtual_district.generate_from(n, node_set(*centres))
    assert sorted(v.center.name for v in made) == sorted(c.name for c in centres)
    members = [x.name for v in made for x in v.nodes]
    assert sorted(members) == sorted(names(nodes))


# ---------------------------------------------------------------------------------------------
# Lifetimes

def test_held_regions_sets_and_lists_go_stale_with_the_project(example, example_inp):
    n = example.network()
    made = DMA.generate_from(n, d.csr_options(), partition(2))
    dma = made.at(0)
    members = dma.nodes
    children = dma.children
    for event in ("clear", "load"):
        if event == "clear":
            example.clear()
        else:
            assert example.load(example_inp) == 0
        for touch in (lambda: dma.nodes, lambda: dma.level, lambda: made.at(1).name,
                      lambda: [x.name for x in members], lambda: dma.get_bound(d.bound())):
            with pytest.raises(RuntimeError):
                touch()
        assert len(children) == 0 and len(made) == 2
        with pytest.raises(RuntimeError):
            DMA.generate_from(n, d.csr_options(), partition(2))


def test_a_held_member_set_outlives_its_nodes(square):
    n = square.network()
    n.add_region(RT.WATER_DISTRIBUTION, "W")
    w = n.region("W")
    w.set_nodes(node_set(n.node("A"), n.node("B")))
    held = w.nodes
    assert n.delete_node("B") is True
    assert names(w.nodes) == ["A"]
    entries = list(held)
    assert entries[0].name == "A"
    with pytest.raises(RuntimeError):
        entries[1].name
    with pytest.raises(RuntimeError):
        w.set_nodes(held)
    assert names(w.nodes) == ["A"]


def test_a_deleted_source_or_centre_has_no_wrapper(write_inp):
    p = loaded(write_inp(LINE))
    n = p.network()
    assert p.run_simulation() == 0
    sa = d.service_area.generate_from(n).at(0)
    vd = d.virtual_district.generate_from(n, node_set(n.node("B"))).at(0)
    assert sa.source.name == "R" and vd.center.name == "B"
    n.delete_node("R")
    n.delete_node("B")
    for take in (lambda: sa.source, lambda: vd.center):
        with pytest.raises(IndexError, match=r"invalid map<K, T> key"):
            take()


def test_wrappers_held_across_many_regenerations_stay_safe(example):
    n = example.network()
    held = []
    for _ in range(20):
        held.extend(DMA.generate_multiple_levels_from_network(n, d.csr_options(), partition(2),
                                                              counts(2, 2)))
    live = list(n.regions)
    assert len(live) == 6
    for w in held[:-6]:
        with pytest.raises(RuntimeError):
            w.nodes
    assert [w.name for w in held[-6:]] == [w.name for w in live]


def test_a_set_or_list_changed_while_it_is_walked_yields_what_it_held_when_the_walk_began(example):
    # Each change below may move the storage that a walk in progress would be reading.
    n = example.network()
    made = DMA.generate_from(n, d.csr_options(), partition(2))
    first, second = made.at(0), made.at(1)
    walked = []
    for dma in made:
        walked.append(dma.name)
        for _ in range(8):
            made.push_back(dma)
    assert walked == [first.name, second.name] and len(made) == 18

    members = first.nodes
    walked = []
    for node in members:
        walked.append(node.name)
        for other in n.nodes:
            members.insert(other)
    assert walked == ["J3", "J4", "J5", "J6"] and len(members) == 8

    members = first.nodes
    walked = []
    for node in members:
        walked.append(node.name)
        assert second.get_nodes(members) is True  # replaces the set's entries
    assert walked == ["J3", "J4", "J5", "J6"] and names(members) == ["J1", "J2", "R1", "T1"]


# ---------------------------------------------------------------------------------------------
# Outlines and district parents read from a file

# A valve drawn as three nodes at one point, on the way to a loop.
VALVE_CLUSTER = """
[JUNCTIONS]
S 0 1
J 0 1
V1 0 1
V2 0 1
V3 0 1
L1 0 1
L3 0 1
[RESERVOIRS]
L2 50
[PIPES]
P1 S J 100 12 100
P2 J V1 100 12 100
P3 V1 V2 1 12 100
P4 V2 V3 1 12 100
P5 V3 L1 100 12 100
P6 L1 L2 100 12 100
P7 L2 L3 100 12 100
P8 L3 V3 100 12 100
[COORDINATES]
S 20 5
J 15 5
V1 10 5
V2 10 5
V3 10 5
L1 5 0
L2 0 5
L3 5 10
"""


def test_the_strict_outline_goes_round_the_loop_beyond_coincident_nodes(write_inp):
    n = loaded(write_inp(VALVE_CLUSTER)).network()
    n.add_region(RT.PRESSURE_MANAGEMENT, "P")
    region = n.region("P")
    region.set_nodes(node_set(*n.nodes))
    assert region.generate_bound(True) is True
    assert points(region.bound) == [(20, 5), (15, 5), (10, 5), (5, 10), (0, 5), (5, 0),
                                    (10, 5), (15, 5)]


def test_a_district_parent_line_that_closes_a_cycle_is_a_faulty_line(write_inp):
    path = write_inp("[JUNCTIONS]\nJ1 10\n[RESERVOIRS]\nR1 100\n[PIPES]\nP1 R1 J1 100 12 100\n"
                     "[REGION]\nD1 DMA\nD2 DMA\nD3 DMA\n[DMA]\nD1 D2\nD2 D3\nD3 D1\nD2 D2\n")
    assert d.project().load(path) == 200
    forced = d.project()
    assert forced.force_load(path) == 200
    n = forced.network()
    assert n.region("D1").parent.name == "D2" and n.region("D2").parent.name == "D3"
    assert n.region("D3").parent is None
    assert sorted(d.validate_inp_file(path)) == ["Line_14 UNDEFINED OBJECT D1\n",
                                                 "Line_15 UNDEFINED OBJECT D2\n"]
