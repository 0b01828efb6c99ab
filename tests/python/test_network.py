"""The network object: its Python surface, lookups, adding and deleting, counting and listing,
the wiring of loaded wrappers, and the list classes."""

import pickle

import pytest

import dadoruvudar as d

M, P, RO = "method", "property", "read-only"

# Every member that the network, options, units, snapshot, result, list and project classes
# name, with its kind and docstring (None: no docstring given). pybind11 prefixes signatures,
# so docstrings are tested with `in`.
SURFACE = [
    ("project", "guid", RO, None),
    ("project", "force_run_simulation", M,
     "Convenient method to run complete simulation quickly, include loading INP-formatted file, "
     "initializing and running solver"),
    ("project", "run_simulation", M,
     "Convenient method to run complete simulation quickly, call after loading INP-formatted "
     "file and initializing solver"),
    ("project", "load", M,
     "Load an INP-formatted file and read in network data. Fail when meet errors"),
    ("project", "force_load", M,
     "Force to load an INP-formatted file and read in network data, will ignore trivial error. "
     "Fail when meet fatal errors"),
    ("project", "save", M, "Save a project's data to an INP-formatted text file"),
    ("project", "clear", M,
     "Clean all project's data, then you can call load() to read in new network data"),
    ("project", "init_solver", M, "Initialize project, call after load() and before runSolver()"),
    ("project", "run_solver", M,
     "Run a time point simulation, call advanceSolver() if there is an extended period "
     "simulation"),
    ("project", "advance_solver", M,
     "Advance to next time point, call it after runSolver(). Simulation finish when output "
     "delta time is less than zero"),
    ("project", "open_output", M,
     "Open output file, call after load(), open a null path means discard"),
    ("project", "save_output", M, "Save output to file"),
    ("project", "close_output", M, "Close output file"),
    ("project", "open_report", M, "Open report file, call after load()"),
    ("project", "write_summary", M,
     "Write the project's title and option summary to the report file"),
    ("project", "write_results", M, "Write results at the current time period to the report file"),
    ("project", "write_report", M, "Write all results to a report file"),
    ("project", "close_report", M, "Close report file"),
    ("project", "network", M, "Get network, access all elements from the entry"),
    ("project", "snapshot", M, "Get snapshot, the intermediate extended period simulation result"),
    ("project_proxy", "set_real_object", M, None),
    ("project_proxy", "get_real_object", M, None),
    ("project_proxy", "network", M, "Get network, access all elements from the entry"),
    ("project_proxy", "run_simulation", M, None),
    ("project_proxy", "force_run_simulation", M, None),
    ("project_proxy", "load", M, None),
    ("project_proxy", "force_load", M, None),
    ("project_proxy", "save", M, None),
    ("project_proxy", "clear", M, None),
    ("project_proxy", "init_solver", M, None),
    ("project_proxy", "run_solver", M, None),
    ("project_proxy", "advance_solver", M, None),
    ("network", "clear", M, "Clears all elements from network"),
    ("network", "add_node", M, "Add a node to network"),
    ("network", "add_link", M,
     "Add a link to network, after adding a link, should set its from node and to node "
     "immediately"),
    ("network", "add_pattern", M, "Add a pattern to network"),
    ("network", "add_curve", M, "Add a curve to network"),
    ("network", "add_control", M, "Add a control to network"),
    ("network", "add_region", M, "Add a region to network"),
    ("network", "delete_node", M,
     "Delete a node from network by name, it will remove connected link as well"),
    ("network", "delete_node", M,
     "Delete a node from network by index, it will remove connected link as well"),
    ("network", "delete_node", M,
     "Delete the specified node from network, it will remove connected link as well"),
    ("network", "delete_link", M, "Delete a link from network by name"),
    ("network", "delete_link", M, "Delete a link from network by index"),
    ("network", "delete_link", M, "Delete the specified link from network"),
    ("network", "delete_pattern", M,
     "Delete a pattern from network by name. If there is any hard owner, will fail to delete, "
     "only remove all hard owners can delete successfully"),
    ("network", "delete_pattern", M,
     "Delete a pattern from network by index. If there is any hard owner, will fail to delete, "
     "only remove all hard owners can delete successfully"),
    ("network", "delete_pattern", M,
     "Delete the specified pattern from network. If there is any hard owner, will fail to "
     "delete, only remove all hard owners can delete successfully"),
    ("network", "delete_curve", M,
     "Delete a curve from network by name. If there is any hard owner, will fail to delete, "
     "only remove all hard owners can delete successfully"),
    ("network", "delete_curve", M,
     "Delete a curve from network by index. If there is any hard owner, will fail to delete, "
     "only remove all hard owners can delete successfully"),
    ("network", "delete_curve", M,
     "Delete the specified curve from network. If there is any hard owner, will fail to "
     "delete, only remove all hard owners can delete successfully"),
    ("network", "delete_control", M, "Delete a simple control from network by name"),
    ("network", "delete_control", M, "Delete a simple control from network by index"),
    ("network", "delete_control", M, "Delete the specified simple control from network"),
    ("network", "delete_region", M, "Delete a region from network by name"),
    ("network", "delete_region", M, "Delete a region from network by index"),
    ("network", "delete_region", M, "Delete the specified region from network"),
    ("network", "count", M, "Number of specified element type in network"),
    ("network", "count", M, "Number of specified node type in network"),
    ("network", "count", M, "Number of specified link type in network"),
    ("network", "count", M, "Number of specified pattern type in network"),
    ("network", "count", M, "Number of specified curve type in network"),
    ("network", "count", M, "Number of specified control type in network"),
    ("network", "count", M, "Number of specified region type in network"),
    ("network", "indexes", M, "Indexes of specified element type"),
    ("network", "indexes", M, "Indexes of specified node type"),
    ("network", "indexes", M, "Indexes of specified link type"),
    ("network", "indexes", M, "Indexes of specified pattern type"),
    ("network", "indexes", M, "Indexes of specified curve type"),
    ("network", "indexes", M, "Indexes of specified control type"),
    ("network", "indexes", M, "Indexes of specified region type"),
    ("network", "index_of", M, "Retrieve element index by name"),
    ("network", "node", M, "Retrieve node by name"),
    ("network", "node", M, "Retrieve node by index"),
    ("network", "link", M, "Retrieve link by name"),
    ("network", "link", M, "Retrieve link by index"),
    ("network", "pattern", M, "Retrieve pattern by name"),
    ("network", "pattern", M, "Retrieve pattern by index"),
    ("network", "curve", M, "Retrieve curve by name"),
    ("network", "curve", M, "Retrieve curve by index"),
    ("network", "control", M, "Retrieve control by name"),
    ("network", "control", M, "Retrieve control by index"),
    ("network", "region", M, "Retrieve region by name"),
    ("network", "region", M, "Retrieve region by index"),
    ("network", "nodes", RO, "Get all nodes from network"),
    ("network", "links", RO, "Get all links from network"),
    ("network", "patterns", RO, "Get all patterns from network"),
    ("network", "curves", RO, "Get all curves from network"),
    ("network", "controls", RO, "Get all controls from network"),
    ("network", "regions", RO, "Get all regions from network"),
    ("network", "options", RO, "Get options object from network"),
    ("network", "option", M, "Retrieve index option"),
    ("network", "option", M, "Retrieve value option"),
    ("network", "option", M, "Retrieve time option"),
    ("network", "option", M, "Retrieve string option"),
    ("network", "ucf", M, "Retrieve unit convert factor"),
    ("network", "get_units", M, "Get string to represent the unit"),
    ("network", "load_snapshot", M,
     "Load a specific snapshot, so can access the computed parameter at that time"),
    ("network", "override_distribute", M,
     "Override distribution, it will clear all nodes' demand of region, and re-distribute by "
     "demand. Option parameter provide a chance to skip some nodes and preserve its demand"),
    ("network", "additive_distribute", M,
     "Additive distribution, it will add demand to original node demand. Option parameter "
     "provide a chance to skip some nodes and preserve its demand"),
    ("options", "get_flow_units", M, "Query flow units"),
    ("options", "get_pressure_units", M, "Query pressure units"),
    ("options", "query", M, "Query string option"),
    ("options", "query", M, "Query index option"),
    ("options", "query", M, "Query value option"),
    ("options", "query", M, "Query time option"),
    ("options", "set", M, "Set string option"),
    ("options", "set", M, "Set index option"),
    ("options", "set", M, "Set value option"),
    ("options", "set", M, "Set time option"),
    ("options", "set_report_field_option", M, "Set report field"),
    ("units", "factor", M, "Get factor by quantity"),
    ("units", "name", M, "Get display name by quantity"),
    ("snapshot", "source", RO, "Get source network"),
    ("snapshot", "node_results", M, "Access node results by time index"),
    ("snapshot", "link_results", M, "Access link results by time index"),
    ("snapshot", "pump_energy_results", M, "Access pump energy results"),
    ("node_result", "index", RO, "Node index, unique key"),
    ("node_result", "head", RO, "Hydraulic head"),
    ("node_result", "pressure", RO, "Pressure = head - elevation"),
    ("node_result", "actual_demand", RO, "Actual demand delivered"),
    ("node_result", "demand_deficit", RO, "Demand deficit = fullDemand - actualDemand"),
    ("node_result", "outflow", RO, "Total out flow = demand + emitter + leakage flow"),
    ("node_result", "quality", RO, "Water quality concentration"),
    ("link_result", "index", RO, "Link index, unique key"),
    ("link_result", "flow", RO, "Flow rate, per time point"),
    ("link_result", "leakage", RO, "Leakage rate, per time point"),
    ("link_result", "velocity", RO, "Velocity, per time point"),
    ("link_result", "headLoss", RO, "Head loss, per time point"),
    ("link_result", "status", RO, "Current status, per time point"),
    ("link_result", "setting", RO, "Current setting, per time point"),
    ("link_result", "quality", RO, "Average quality concentration, per time point"),
    ("pump_energy_result", "index", RO, "Pump index, unique key"),
    ("pump_energy_result", "online_percent", RO, None),
    ("pump_energy_result", "efficiency", RO, "Total time wtd. efficiency"),
    ("pump_energy_result", "kwhrs_per_cfs", RO, "Total kw-hrs per cfs of flow"),
    ("pump_energy_result", "kwhrs", RO, None),
    ("pump_energy_result", "max_kwatts", RO, "Maximum kw consumed"),
    ("pump_energy_result", "total_cost_per_day", RO, "Total pumping cost per day"),
]

# The enumerations of the surface: owner class, name, values in order, docstring of the
# enumeration (None: none given) and docstrings of the values (None: none given).
ENUMS = [
    ("options", "unit_system", ["US", "SI"], None, None),
    ("options", "flow_units", ["US", "GPM", "MGD", "IMGD", "AFD", "LPS", "LPM", "MLD", "CMH", "CMD"],
     "Sets the units in which flow rates are expressed",
     ["cubic feet per second", "gallons per minute", "million gallons per day", "Imperial MGD",
      "acre-feet per day", "liters per second", "liters per minute", "million liters per day",
      "cubic meters per hour", "cubic meters per day"]),
    ("options", "pressure_units", ["PSI", "METERS", "KPA"], None, None),
    ("options", "file_mode", ["SCRATCH", "USE", "SAVE"], None, None),
    ("options", "if_unbalanced", ["STOP", "CONTINUE"], None, None),
    ("options", "qualily_type", ["NOQUAL", "AGE", "TRACE", "CHEM"], None, None),
    ("options", "quality_units", ["NOUNITS", "HRS", "PCNT", "MGL", "UGL"], None, None),
    ("options", "reported_items", ["NONE", "ALL", "SOME"], None, None),
    ("options", "string_option",
     ["HYD_FILE_NAME", "OUT_FILE_NAME", "RPT_FILE_NAME", "MAP_FILE_NAME", "HEADLOSS_MODEL",
      "DEMAND_MODEL", "LEAKAGE_MODEL", "HYD_SOLVER", "STEP_SIZING", "MATRIX_SOLVER",
      "DEMAND_PATTERN_NAME", "QUAL_MODEL", "QUAL_NAME", "QUAL_UNITS_NAME", "TRACE_NODE_NAME"],
     "Different string option",
     ["Name of binary file containing hydraulic results",
      "Name of binary file containing simulation results",
      "Name of text file containing output report",
      "Name of text file containing nodal coordinates", "Name of head loss model used",
      "Name of nodal demand model used", "Name of pipe leakage model used",
      "Name of hydraulic solver method", "Name of Newton step size method",
      "Name of sparse matrix eqn. solver", "Name of global demand pattern",
      "Name of water quality model used", "Name of water quality constituent",
      "Name of water quality units", "Name of node for source tracing"]),
    ("options", "index_option",
     ["UNIT_SYSTEM", "FLOW_UNITS", "PRESSURE_UNITS", "MAX_TRIALS", "IF_UNBALANCED",
      "HYD_FILE_MODE", "DEMAND_PATTERN", "ENERGY_PRICE_PATTERN", "QUAL_TYPE", "QUAL_UNITS",
      "TRACE_NODE", "REPORT_SUMMARY", "REPORT_ENERGY", "REPORT_STATUS", "REPORT_TRIALS",
      "REPORT_NODES", "REPORT_LINKS"],
     "Different index option",
     ["Choice of units system", "Choice of flow rate units", "Choice of pressure units",
      "Maximum hydraulic trials", "Stop or continue if network is unbalanced",
      "Binary hydraulics file mode", "Global demand pattern index",
      "Global energy price pattern index", "Type of water quality analysis",
      "Units of the quality constituent", "Node index for source tracing",
      "report input/output summary", "report energy usage", "report system status",
      "report result of each trial", "report node results", "report link results"]),
    ("options", "value_option",
     ["SPEC_GRAVITY", "KIN_VISCOSITY", "DEMAND_MULTIPLIER", "MINIMUM_PRESSURE",
      "SERVICE_PRESSURE", "PRESSURE_EXPONENT", "EMITTER_EXPONENT", "LEAKAGE_COEFF1",
      "LEAKAGE_COEFF2", "RELATIVE_ACCURACY", "HEAD_TOLERANCE", "FLOW_TOLERANCE",
      "FLOW_CHANGE_LIMIT", "TIME_WEIGHT", "MOLEC_DIFFUSIVITY", "QUAL_TOLERANCE", "BULK_ORDER",
      "WALL_ORDER", "TANK_ORDER", "BULK_COEFF", "WALL_COEFF", "LIMITING_CONCEN",
      "ROUGHNESS_FACTOR", "ENERGY_PRICE", "PEAKING_CHARGE", "PUMP_EFFICIENCY"],
     "Different value option",
     ["Specific Gravity", "Kinematic viscosity", "Global base demand multiplier",
      "Global minimum pressure to supply demand", "Global pressure to supply full demand",
      "Global exponent for power function demands",
      "Global exponent in emitter discharge formula", None, None,
      "sum of all |flow changes| / sum of all |flows|",
      "Convergence tolerance for head loss balance", "Convergence tolerance for flow balance",
      "Max. flow change for convergence", "Time weighting for variable head tanks",
      "Chemical's molecular diffusivity", "Tolerance for water quality comparisons",
      "Order of all bulk flow reactions in pipes", "Order of all pipe wall reactions",
      "Order of all bulk water reactions in tanks",
      "Global rate coefficient for bulk reactions",
      "Global rate coefficient for wall reactions",
      "Maximum concentration for growth reactions",
      "Relates wall reaction coeff. to pipe roughness", "Global energy price",
      "Fixed energy charge per peak kw", "Global pump efficiency (percent)"]),
    ("options", "time_option",
     ["START_TIME", "HYD_STEP", "QUAL_STEP", "PATTERN_STEP", "PATTERN_START", "REPORT_STEP",
      "REPORT_START", "RULE_STEP", "TOTAL_DURATION", "REPORT_STATISTIC"],
     None,
     ["Starting time of day", "Hydraulic simulation time step",
      "Water quality simulation time step", "Global time interval for time patterns",
      "Time of day at which all time patterns start", "Reporting time step",
      "Simulation time at which reporting begins", "Time step used to evaluate control rules",
      "Total simulation duration", "How results are reported (min, max, range)"]),
    ("units", "quantity",
     ["DIAMETER", "LENGTH", "VOLUME", "POWER", "PRESSURE", "FLOW", "VELOCITY", "HEADLOSS",
      "CONCEN"],
     "Supported quantities",
     ["Diameter", "Length", "Volume", "Power", "Pressure", "Flow", "Velocity", "HeadLoss",
      "Concentration"]),
]


@pytest.mark.parametrize("owner, name, values, doc, value_docs", ENUMS,
                         ids=[e[1] for e in ENUMS])
def test_enumeration(owner, name, values, doc, value_docs):
    enum = getattr(getattr(d, owner), name)
    assert list(enum.__members__) == values
    for code, value in enumerate(values):
        member = getattr(enum, value)
        assert int(member) == code
        assert enum(code) == member
        assert pickle.loads(pickle.dumps(member)) == member
    if doc is not None:
        assert enum.__doc__.startswith(doc)
    if value_docs is not None:
        for value, value_doc in zip(values, value_docs):
            if value_doc:
                assert f"{value} : {value_doc}" in enum.__doc__


LIST_CLASSES = [
    "int_vector", "node_vector", "link_vector", "pattern_vector", "curve_vector",
    "control_vector", "region_vector", "node_results", "link_results", "pump_energy_results",
]
LIST_MEMBERS = ["__init__", "push_back", "front", "back", "at", "__len__", "__iter__"]

# Classes that Python may not construct.
NO_CONSTRUCTOR = ["network", "options", "units", "snapshot", "node_result", "link_result",
                  "pump_energy_result"]


@pytest.mark.parametrize("cls, name, kind, doc", SURFACE)
def test_surface_member(cls, name, kind, doc):
    owner = getattr(d, cls)
    member = owner.__dict__.get(name)
    assert member is not None, f"{cls}.{name} is missing"
    if kind == M:
        assert callable(member) and not isinstance(member, property), f"{cls}.{name}"
    else:
        assert isinstance(member, property), f"{cls}.{name} is not a property"
        if kind == RO:
            assert member.fset is None, f"{cls}.{name} must be read-only"
    if doc is not None:
        assert doc in (member.__doc__ or ""), f"{cls}.{name} docstring"


@pytest.mark.parametrize("cls", LIST_CLASSES)
def test_list_class_members(cls):
    owner = getattr(d, cls)
    for name in LIST_MEMBERS:
        assert callable(owner.__dict__.get(name)), f"{cls}.{name}"
    assert len(owner()) == 0


@pytest.mark.parametrize("cls", NO_CONSTRUCTOR)
def test_classes_without_constructor(cls):
    with pytest.raises(TypeError):
        getattr(d, cls)()


def test_module_functions():
    assert d.__doc__ == "AqNetwork Python API"
    assert d.WhoAmI() == "AqNetwork Python API"


# ---------------------------------------------------------------------------------------------
# A small network that refers to patterns and curves from every place that can name one.

WIRED = """
[TITLE]
wired
[JUNCTIONS]
J1 100 10 PD
J2 90 20
J3 80 0
[RESERVOIRS]
R1 150 PH
[TANKS]
T1 120 5 1 10 20 0 VC
[PIPES]
P1 J1 J2 1000 12 100
P2 J2 T1 500 10 100
P3 J2 J3 400 8 100
[PUMPS]
PU1 R1 J1 HEAD PC SPEED 1.0 PATTERN PS
[DEMANDS]
J2 20 PD
J2 5 PE
[EMITTERS]
J3 0.5
[SOURCES]
J1 CONCEN 1.0 PQ
[ENERGY]
PUMP PU1 EFFIC EC
PUMP PU1 PATTERN PP
[CURVES]
PC 500 50
VC 0 0
VC 10 1000
EC 500 75
UNUSED 1 1
[PATTERNS]
PD 1 1.2
PE 1 0.8
PH 1 1
PS 1 1
PP 1 2
PQ 1 1
FREE 1
[CONTROLS]
LINK PU1 CLOSED IF NODE T1 ABOVE 9
LINK P3 CLOSED AT TIME 2
[QUALITY]
J1 0.5
[OPTIONS]
UNITS GPM
[TIMES]
DURATION 4:00
HYDRAULIC TIMESTEP 1:00
[END]
"""


@pytest.fixture
def wired(write_inp):
    p = d.project()
    assert p.load(write_inp(WIRED)) == 0
    return p


def test_loaded_wrappers_refer_to_the_wrappers_of_patterns_and_curves(wired):
    n = wired.network()
    pattern, curve = n.pattern, n.curve
    j2 = n.node("J2")
    assert [dm.time_pattern for dm in j2.demands] == [pattern("PD"), pattern("PE")]
    assert n.node("R1").head_pattern is pattern("PH")
    assert n.node("T1").volume_curve is curve("VC")
    pump = n.link("PU1")
    assert pump.speed_pattern is pattern("PS")
    assert pump.cost_pattern is pattern("PP")
    assert pump.efficiency_curve is curve("EC")
    assert pump.pump_curve.curve is curve("PC")
    assert n.node("J3").emitter is not None
    assert n.node("J3").emitter.time_pattern is None


def test_lookups_by_name_and_index(wired):
    n = wired.network()
    assert type(n.node("J1")).__name__ == "junction"
    assert type(n.node("R1")).__name__ == "reservoir"
    assert type(n.node("T1")).__name__ == "tank"
    assert [type(l).__name__ for l in n.links] == ["pipe", "pipe", "pipe", "pump"]
    assert type(n.pattern(0)).__name__ == "fixed_pattern"
    for i, node in enumerate(n.nodes):
        assert n.node(i) is node is n.node(node.name)
        assert node.index == i


@pytest.mark.parametrize(
    "lookup",
    [
        lambda n: n.node("nope"),
        lambda n: n.link("nope"),
        lambda n: n.pattern("nope"),
        lambda n: n.curve("nope"),
        lambda n: n.control("nope"),
        lambda n: n.node(-1),
        lambda n: n.node(5),
        lambda n: n.link(4),
        lambda n: n.pattern(7),
        lambda n: n.curve(4),
        lambda n: n.control(2),
        lambda n: n.delete_node("nope"),
        lambda n: n.delete_node(99),
        lambda n: n.delete_link("nope"),
        lambda n: n.delete_pattern("nope", None),
        lambda n: n.delete_curve(99, None),
        lambda n: n.delete_control(-1),
    ],
)
def test_missing_elements_raise_index_error_and_change_nothing(wired, lookup):
    n = wired.network()
    before = [n.count(t) for t in ELEMENT_TYPES]
    with pytest.raises(IndexError, match=r"invalid map<K, T> key"):
        lookup(n)
    assert [n.count(t) for t in ELEMENT_TYPES] == before


ELEMENT_TYPES = [getattr(d.element.element_type, k) for k in
                 ("NODE", "LINK", "PATTERN", "CURVE", "CONTROL", "REGION")]


def test_counts_and_indexes(wired):
    n = wired.network()
    et = d.element.element_type
    assert [n.count(t) for t in ELEMENT_TYPES] == [5, 4, 7, 4, 2, 0]
    assert n.count(et.LINK) == len(n.links)
    assert list(n.indexes(et.LINK)) == [0, 1, 2, 3]
    assert list(n.indexes(d.node.node_type.JUNCTION)) == [0, 1, 2]
    assert list(n.indexes(d.node.node_type.RESERVOIR)) == [3]
    assert list(n.indexes(d.node.node_type.TANK)) == [4]
    assert n.count(d.link.link_type.PUMP) == 1
    assert n.count(d.link.link_type.VALVE) == 0
    assert len(n.indexes(d.link.link_type.VALVE)) == 0
    assert n.count(d.pattern.pattern_type.FIXED) == 7
    assert n.count(d.curve.curve_type.UNKNOWN) + n.count(d.curve.curve_type.PUMP) + \
        n.count(d.curve.curve_type.VOLUME) + n.count(d.curve.curve_type.EFFICIENCY) == 4
    assert n.count(d.control.control_type.TANK_LEVEL) == 1
    assert list(n.indexes(d.control.control_type.ELAPSED_TIME)) == [1]
    assert n.index_of(et.NODE, "T1") == 4
    assert n.index_of(et.NODE, "nope") == -1
    assert n.index_of(et.PATTERN, "FREE") == 6


def test_tankless_network_has_no_tank_indexes(example_inp, write_inp):
    p = d.project()
    assert p.load(write_inp(WIRED.replace("T1 120 5 1 10 20 0 VC", "")
                            .replace("P2 J2 T1 500 10 100", "")
                            .replace("LINK PU1 CLOSED IF NODE T1 ABOVE 9", ""))) == 0
    n = p.network()
    assert len(n.indexes(d.node.node_type.TANK)) == 0
    assert n.count(d.node.node_type.TANK) == 0


@pytest.mark.parametrize(
    "call",
    [
        lambda n: n.add_node(d.node.node_type(3), "X"),
        lambda n: n.add_link(d.link.link_type(7), "X"),
        lambda n: n.add_pattern(d.pattern.pattern_type(2), "X"),
        lambda n: n.add_curve(d.curve.curve_type(9), "X"),
        lambda n: n.add_control(d.control.control_type(4), "X"),
        lambda n: n.count(d.element.element_type(6)),
        lambda n: n.count(d.node.node_type(3)),
        lambda n: n.indexes(d.link.link_type(3)),
        lambda n: n.index_of(d.element.element_type(9), "J1"),
        lambda n: n.ucf(d.units.quantity(9)),
        lambda n: n.get_units(d.units.quantity(10)),
        lambda n: n.option(d.options.index_option(17)),
        lambda n: n.option(d.options.time_option(10)),
    ],
)
def test_enumeration_values_out_of_range_are_refused(wired, call):
    n = wired.network()
    before = [n.count(t) for t in ELEMENT_TYPES]
    with pytest.raises(ValueError):
        call(n)
    assert [n.count(t) for t in ELEMENT_TYPES] == before


@pytest.mark.parametrize(
    "kind, add, lookup",
    [
        (d.node.node_type.JUNCTION, "add_node", "node"),
        (d.link.link_type.PIPE, "add_link", "link"),
        (d.pattern.pattern_type.FIXED, "add_pattern", "pattern"),
        (d.curve.curve_type.PUMP, "add_curve", "curve"),
    ],
)
def test_adding_under_a_used_name_is_refused(wired, kind, add, lookup):
    n = wired.network()
    assert getattr(n, add)(kind, "NEW") is True
    first = getattr(n, lookup)("NEW")
    before = [n.count(t) for t in ELEMENT_TYPES]
    assert getattr(n, add)(kind, "NEW") is False
    assert [n.count(t) for t in ELEMENT_TYPES] == before
    assert getattr(n, lookup)("NEW") is first


def test_names_are_per_kind_and_controls_may_share_them(wired):
    n = wired.network()
    assert n.add_pattern(d.pattern.pattern_type.FIXED, "J1") is True  # a node's name
    ct = d.control.control_type.ELAPSED_TIME
    assert n.add_control(ct, "C") is True
    assert n.add_control(ct, "C") is True
    assert n.count(d.element.element_type.CONTROL) == 4
    assert n.control("C") is n.control(3)


def test_added_elements_are_wrapped_at_the_end(wired):
    n = wired.network()
    assert n.add_node(d.node.node_type.TANK, "T2")
    t2 = n.node("T2")
    assert type(t2).__name__ == "tank"
    assert t2.index == 5 and n.node(5) is t2 and n.nodes.back() is t2
    assert n.add_link(d.link.link_type.VALVE, "V9")
    v9 = n.link("V9")
    assert type(v9).__name__ == "valve"
    assert v9.from_node is None and v9.to_node is None
    assert n.add_pattern(d.pattern.pattern_type.VARIABLE, "VP")
    assert type(n.pattern("VP")).__name__ == "variable_pattern"


def test_deleting_a_node_deletes_its_links_first(wired):
    n = wired.network()
    j2 = n.node("J2")
    p3 = n.link("P3")
    assert n.delete_node(j2) is True
    assert [l.name for l in n.links] == ["PU1"]
    assert n.link("PU1").index == 0
    assert [x.name for x in n.nodes] == ["J1", "J3", "R1", "T1"]
    assert [x.index for x in n.nodes] == [0, 1, 2, 3]
    assert n.node(1).name == "J3"
    with pytest.raises(IndexError):
        n.link("P3")
    with pytest.raises(RuntimeError):
        p3.name


def test_deletes_by_name_index_and_wrapper(wired):
    n = wired.network()
    assert n.delete_link("P1") and n.link(0).name == "P2"
    assert n.delete_link(0) and n.link(0).name == "P3"
    assert n.delete_link(n.link("P3")) and [l.name for l in n.links] == ["PU1"]
    assert n.delete_control(0) and n.count(d.element.element_type.CONTROL) == 1
    assert n.delete_control(n.control(0))
    assert n.delete_pattern("FREE", None)
    assert n.delete_curve("UNUSED", n.node(0))  # the owner argument is not used
    assert n.index_of(d.element.element_type.CURVE, "UNUSED") == -1


def test_referenced_curves_and_patterns_are_not_deleted(wired):
    n = wired.network()
    for name in ("VC", "EC", "PC"):
        assert n.delete_curve(name, None) is False
        assert n.curve(name).name == name
    for name in ("PD", "PH", "PS", "PP", "PQ"):
        assert n.delete_pattern(name, None) is False
    # once the tank lets go of its volume curve, the curve can go
    n.node("T1").volume_curve = None
    vc = n.curve("VC")
    assert n.delete_curve(vc, None) is True
    assert "VC" not in [c.name for c in n.curves]


def test_deleting_nothing_or_another_networks_wrapper_is_refused(wired, example_inp):
    n = wired.network()
    other = d.project()
    assert other.load(example_inp) == 0
    o = other.network()
    before = [n.count(t) for t in ELEMENT_TYPES]
    assert n.delete_node(None) is False
    assert n.delete_link(None) is False
    assert n.delete_pattern(None, None) is False
    assert n.delete_curve(None, None) is False
    assert n.delete_control(None) is False
    if hasattr(d, "region"):
        assert n.delete_region(None) is False
    assert n.delete_node(o.node("J1")) is False
    assert n.delete_link(o.link("P1")) is False
    assert n.delete_pattern(o.pattern(0), None) is False
    assert n.delete_curve(o.curve(0), None) is False
    assert n.delete_control(o.control(0)) is False
    assert [n.count(t) for t in ELEMENT_TYPES] == before
    assert o.count(d.element.element_type.NODE) == 8


def test_deleting_twice_is_refused(wired):
    n = wired.network()
    p1 = n.link("P1")
    assert n.delete_link(p1) is True
    assert n.delete_link(p1) is False
    assert n.count(d.element.element_type.LINK) == 3


def test_clear_empties_everything_but_options_still_answer(wired):
    n = wired.network()
    n.clear()
    for t in ELEMENT_TYPES:
        assert n.count(t) == 0
    for lst in (n.nodes, n.links, n.patterns, n.curves, n.controls, n.regions):
        assert len(lst) == 0
    with pytest.raises(IndexError):
        n.node(0)
    with pytest.raises(IndexError):
        n.node("J1")
    assert n.options.query(d.options.time_option.HYD_STEP) == 3600
    # the units follow the options that clearing restored
    assert n.options.get_flow_units() == int(d.options.flow_units.GPM)
    assert n.get_units(d.units.FLOW) == "gal/min"
    assert n.add_node(d.node.node_type.JUNCTION, "J1")


def test_collections_are_copies_holding_the_networks_own_wrappers(wired):
    n = wired.network()
    nodes = n.nodes
    assert nodes.at(0) is n.node(0)
    assert nodes.front() is n.node(0) and nodes.back() is n.node(4)
    assert [x.name for x in nodes] == [x.name for x in n.nodes]
    nodes.push_back(n.node(1))
    assert len(nodes) == 6
    assert len(n.nodes) == 5 and n.count(d.element.element_type.NODE) == 5
    assert n.nodes is not n.nodes


@pytest.mark.parametrize("cls", ["node_vector", "link_vector", "int_vector", "node_results"])
def test_out_of_range_positions(cls):
    lst = getattr(d, cls)()
    for call in (lambda: lst.at(0), lambda: lst.front(), lambda: lst.back(), lambda: lst.at(-1)):
        with pytest.raises(IndexError, match=r"invalid vector<T> subscript"):
            call()


def test_list_positions_past_the_end(wired):
    n = wired.network()
    for lst in (n.nodes, n.links, n.patterns, n.indexes(d.element.element_type.NODE)):
        with pytest.raises(IndexError, match=r"invalid vector<T> subscript"):
            lst.at(len(lst))


def test_user_lists_keep_what_they_hold(wired):
    n = wired.network()
    lst = d.node_vector()
    lst.push_back(n.node("J1"))
    lst.push_back(n.node("T1"))
    del n
    assert [x.name for x in lst] == ["J1", "T1"]
    ints = d.int_vector()
    for i in (3, 1, 2):
        ints.push_back(i)
    assert list(ints) == [3, 1, 2] and ints.front() == 3 and ints.back() == 2


def test_options_and_units_of_the_network(wired):
    n = wired.network()
    o = d.options
    assert n.options is n.options
    assert n.option(o.index_option.FLOW_UNITS) == int(o.flow_units.GPM)
    assert n.option(o.time_option.TOTAL_DURATION) == 4 * 3600
    assert n.option(o.value_option.SPEC_GRAVITY) == 1.0
    assert n.option(o.string_option.HEADLOSS_MODEL) == "H-W"
    assert n.ucf(d.units.FLOW) == pytest.approx(448.831)
    assert n.get_units(d.units.FLOW) == "gal/min"


def test_load_snapshot_selects_the_period_of_the_result_getters(wired):
    wired.run_simulation()
    n = wired.network()
    snap = wired.snapshot()
    j1 = n.node("J1")
    n.load_snapshot(2)
    assert j1.head == pytest.approx(snap.node_results(2).at(0).head)
    assert n.link("P1").flow == pytest.approx(snap.link_results(2).at(0).flow)
    n.load_snapshot(-1)
    assert j1.head == 0 and j1.actual_demand == 0 and n.link("P1").flow == 0


def demands_of(n):
    return [sum(dm.base_demand for dm in n.node(i).demands)
            for i in n.indexes(d.node.node_type.JUNCTION)]


def test_distributing_nothing_changes_nothing(wired):
    n = wired.network()
    before = demands_of(n)
    assert n.additive_distribute(0.0, []) is True
    assert n.override_distribute(0.0, []) is True
    assert demands_of(n) == before


def test_distributing_spreads_the_total_in_user_units(wired):
    # Pipes P1 J1-J2 1000, P2 J2-T1 500, P3 J2-J3 400: each junction takes half the length of
    # its pipes; the halves of skipped junctions and of the tank go to nobody.
    n = wired.network()
    before = demands_of(n)
    assert n.additive_distribute(100.0, [n.node("J1")]) is True
    after = demands_of(n)
    assert after[0] == pytest.approx(before[0])
    assert after[1] - before[1] == pytest.approx(100.0 * 950 / 1900)
    assert after[2] - before[2] == pytest.approx(100.0 * 200 / 1900)
    assert n.override_distribute(60.0, []) is True
    first = [list(n.node(i).demands)[0].base_demand for i in range(3)]
    assert first == pytest.approx([60.0 * 500 / 1900, 60.0 * 950 / 1900, 60.0 * 200 / 1900])
    assert list(n.node("J2").demands)[1].base_demand == pytest.approx(5.0)


def test_distributing_refuses_what_is_not_a_node(wired):
    n = wired.network()
    with pytest.raises(TypeError):
        n.additive_distribute(1.0, [n.link("P1")])
    with pytest.raises(TypeError):
        n.additive_distribute(1.0, 5)


# ---------------------------------------------------------------------------------------------
# Elements added from Python get what loading gives every element left unset.

DEFAULTS = """
[JUNCTIONS]
J1 10 1
J2 5 1
[RESERVOIRS]
R1 50
[PIPES]
P1 R1 J1 100 200 100
P2 J1 J2 100 200 100
[REACTIONS]
GLOBAL BULK -0.5
GLOBAL WALL -1.0
[OPTIONS]
FLOW_UNITS LPS
MINIMUM_PRESSURE 5
SERVICE_PRESSURE 20
LEAKAGE_COEFF1 0.25
LEAKAGE_COEFF2 0.75
[END]
"""


@pytest.fixture
def defaults(write_inp):
    p = d.project()
    assert p.load(write_inp(DEFAULTS, "defaults.inp")) == 0
    return p


def test_added_elements_get_the_option_defaults(defaults):
    n = defaults.network()
    assert n.add_node(d.node.node_type.JUNCTION, "J9")
    j9 = n.node("J9")
    # the same values as the junctions that were read
    assert j9.min_pressure == pytest.approx(5.0) == pytest.approx(n.node("J1").min_pressure)
    assert j9.full_pressure == pytest.approx(20.0) == pytest.approx(n.node("J1").full_pressure)
    assert n.add_node(d.node.node_type.TANK, "T9")
    assert n.node("T9").bulk_coefficient == pytest.approx(-0.5)
    assert n.add_link(d.link.link_type.PIPE, "P9")
    p9 = n.link("P9")
    assert p9.bulk_coefficient == pytest.approx(-0.5)
    assert p9.wall_coefficient == pytest.approx(-1.0)
    assert p9.leak_coefficient_1 == pytest.approx(0.25)
    assert p9.leak_coefficient_2 == pytest.approx(0.75)


def test_a_new_junction_starts_without_demands(defaults):
    n = defaults.network()
    assert n.add_node(d.node.node_type.JUNCTION, "J9")
    j9 = n.node("J9")
    assert len(j9.demands) == 0
    assert j9.add_demand(3.0, None)
    assert [dm.base_demand for dm in j9.demands] == [pytest.approx(3.0)]


def test_added_junction_takes_part_in_a_run(defaults):
    n = defaults.network()
    assert n.add_node(d.node.node_type.JUNCTION, "J9")
    j9 = n.node("J9")
    j9.elevation = 1.0
    assert j9.add_demand(2.0, None)
    assert n.add_link(d.link.link_type.PIPE, "P9")
    p9 = n.link("P9")
    p9.from_node = n.node("J2")
    p9.to_node = j9
    p9.length = 100.0
    p9.diameter = 200.0
    p9.roughness = 100.0
    assert defaults.run_simulation() == 0
    res = defaults.snapshot().link_results(0)
    assert res.at(p9.index).flow == pytest.approx(2.0, rel=1e-3)
    assert res.at(0).flow == pytest.approx(4.0, rel=1e-3)  # both old demands and the new one


def test_saving_added_elements_never_writes_the_unset_marker(defaults, tmp_path):
    n = defaults.network()
    assert n.add_node(d.node.node_type.JUNCTION, "J9")
    assert n.add_node(d.node.node_type.TANK, "T9")
    assert n.add_link(d.link.link_type.PIPE, "P9")
    p9 = n.link("P9")
    p9.from_node = n.node("J2")
    p9.to_node = n.node("J9")
    p9.length, p9.diameter, p9.roughness = 50.0, 100.0, 120.0
    saved = tmp_path / "saved.inp"
    assert defaults.save(str(saved)) == 0
    text = saved.read_text()
    assert "-999999999" not in text and "-1e+09" not in text
    q = d.project()
    assert q.load(str(saved)) == 0
    m = q.network()
    assert m.node("J9").min_pressure == pytest.approx(5.0)
    assert m.link("P9").bulk_coefficient == pytest.approx(-0.5)


def test_unconnected_links_are_refused_by_the_run_and_by_save(defaults, tmp_path):
    n = defaults.network()
    assert n.add_link(d.link.link_type.PIPE, "LOOSE")
    assert n.add_control(d.control.control_type.ELAPSED_TIME, "C")
    loose = n.link("LOOSE")
    assert loose.from_node is None
    assert n.control("C") is not None
    assert defaults.init_solver(True) != 0
    assert defaults.run_simulation() != 0
    with pytest.raises(IndexError):
        defaults.snapshot().node_results(0)
    assert loose.flow == 0 and loose.to_node is None
    # the file could not hold the link: the save fails as a pipe line naming no node is refused
    saved = tmp_path / "saved.inp"
    saved.write_text("old text")
    assert defaults.save(str(saved)) == 205
    assert saved.read_text() == "old text"
    # once the link is deleted the network saves (the control that acts on nothing is left
    # out) and runs again
    assert n.delete_link(loose)
    assert defaults.save(str(saved)) == 0
    q = d.project()
    assert q.load(str(saved)) == 0
    assert q.network().count(d.element.element_type.CONTROL) == 0
    assert n.delete_control(n.control("C"))
    assert defaults.init_solver(True) == 0
