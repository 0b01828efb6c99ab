"""The Python surface of the element classes: every class, member and enumeration value, with
its kind and docstring, in one table; and the class tree."""

import pytest

import dadoruvudar as d
from conftest import METHOD as M, PROPERTY as RW, READ_ONLY as RO, STATIC, check_member

# (class, member, kind, docstring or None)
MEMBERS = [
    ("element", "name", RW, "Element name, not unique key"),
    ("element", "index", RW,
     "Element index, unique key for each type(NODE/LINK/PATTERN/CURVE/CONTROL/REGION)"),
    # node
    ("node", "type", RO, "Return the node's type (see node_type enum)"),
    ("node", "report_flag", RW, "True if results are reported"),
    ("node", "elevation", RW, "Elevation"),
    ("node", "x", RW, "X-coordinate"),
    ("node", "y", RW, "Y-coordinate"),
    ("node", "init_quality", RW, "Initial water quality concentration"),
    ("node", "fixed_grade", RW, "Fixed grade status"),
    ("node", "head", RO, "Hydraulic head"),
    ("node", "full_demand", RO, "Full demand required"),
    ("node", "actual_demand", RO, "Actual demand delivered"),
    ("node", "outflow", RO, "Total out flow = demand + emitter + leakage flow"),
    ("node", "quality", RO, "Water quality concentration"),
    ("node", "adjacent_links", RO, "Get links connected to this node"),
    # junction
    ("junction", "type", RO, "Junction type"),
    ("junction", "add_demand", M, "Appends a new demand to a junction node demands list"),
    ("junction", "add_emitter", M, "Attach an emitter to a junction node"),
    ("junction", "min_pressure", RW, "Minimum pressure head to have demand"),
    ("junction", "full_pressure", RW, "Pressure head required for full demand"),
    ("junction", "emitter", RW, "Attached emitter object"),
    ("junction", "demands", RW, "Collection of demands"),
    ("demand_list", "push_back", M, None),
    ("demand_list", "__len__", M, None),
    ("demand_list", "__iter__", M, None),
    ("demand", "base_demand", RW, "Baseline demand flow"),
    ("demand", "time_pattern", RW, "Time pattern used to adjust baseline demand"),
    ("emitter", "flow_coefficient", RW, "Flow coefficient, flow = flowCoeff*(head^exponent)"),
    ("emitter", "exponent", RW, "Exponent, flow = flowCoeff*(head^exponent)"),
    ("emitter", "time_pattern", RW, "Pattern for time varying flowCoeff"),
    # reservoir, tank
    ("reservoir", "type", RO, "Reservoir type"),
    ("reservoir", "head_pattern", RW, "Time pattern for reservoir's head"),
    ("tank", "type", RO, "Tank type"),
    ("tank", "init_head", RW, "Initial water elevation"),
    ("tank", "min_head", RW, "Minimum water elevation"),
    ("tank", "max_head", RW, "Maximum water elevation"),
    ("tank", "diameter", RW, "Nominal diameter"),
    ("tank", "min_volume", RW, "Minimum volume"),
    ("tank", "bulk_coefficient", RW, "Water quality reaction coefficient per day"),
    ("tank", "volume_curve", RW, "Volume v. water depth curve"),
    ("tank", "mixing_model", RW, "Mixing model used, see MixingModel enum"),
    ("tank", "mixing_fraction", RW, "Mixing zone extent for MIX2 model"),
    ("tank", "max_Volume", RO, "Maximum volume"),
    ("tank", "volume", RO, "Current volume"),
    ("tank", "area", RO, "Current surface area"),
    ("tank", "past_head", RO, "Water elev. in previous time period"),
    ("tank", "past_volume", RO, "Volume in previous time period"),
    ("tank", "past_outflow", RO, "Outflow in previous time period"),
    # link
    ("link", "type", RO, "Return the link's type (see link_type enum)"),
    ("link", "report_flag", RW, "True if results are reported"),
    ("link", "from_node", RW, "Start node"),
    ("link", "to_node", RW, "End node"),
    ("link", "init_status", RW, "Initial Open/Closed status"),
    ("link", "diameter", RW, "Diameter"),
    ("link", "loss_coefficient", RW, "Minor head loss coefficient"),
    ("link", "status", RW, "Current Open/Closed status"),
    ("link", "flow", RO, "Flow rate"),
    ("link", "leakage", RO, "Leakage rate"),
    ("link", "headLoss", RO, "Head loss"),
    ("link", "quality", RO, "Average quality concentration"),
    ("pipe", "type", RO, "Pipe type"),
    ("pipe", "length", RW, "Length"),
    ("pipe", "roughness", RW, "Roughness parameter, depend on head loss model"),
    ("pipe", "loss_factor", RW, "Minor loss factor"),
    ("pipe", "leak_coefficient_1", RW, "Leakage coefficient 1"),
    ("pipe", "leak_coefficient_2", RW, "Leakage coefficient 2"),
    ("pipe", "bulk_coefficient", RW, "Bulk reaction coefficient"),
    ("pipe", "wall_coefficient", RW, "Wall reaction coefficient"),
    ("pipe", "mass_transfer_coefficient", RW, "Mass transfer coefficient"),
    ("pump", "type", RO, "Pump type"),
    ("pump", "add_pump_curve", M, "Replace by a new pump curve"),
    ("pump", "pump_curve", RW, "Pump's head v. flow relation"),
    ("pump", "speed", RW, "Relative pump speed"),
    ("pump", "speed_pattern", RW, "Speed time pattern"),
    ("pump", "efficiency_curve", RW, "Efficiency. v. flow curve"),
    ("pump", "cost_pattern", RW, "Energy cost pattern"),
    ("pump", "cost_per_kwh", RW, "Unit energy cost"),
    ("pump_curve", "type", RO, "Return the pump curve's type (see pump_curve_type enum)"),
    ("pump_curve", "curve", RW, "Curve with head v. flow data"),
    ("pump_curve", "setup_curve", M, "Extracts a pump curve's parameters from its data points"),
    ("pump_curve", "horse_power", RO, "Horsepower"),
    ("pump_curve", "init_flow", RO, "Initial flow"),
    ("pump_curve", "max_flow", RO, "Maximum flow"),
    ("pump_curve", "max_head", RO, "Maximum head"),
    ("valve", "type", RO, "Valve type"),
    ("valve", "physics_type", RW, "Specific physics type (see valve_type enum)"),
    ("valve", "loss_factor", RW, "Minor loss factor"),
    # patterns
    ("pattern", "type", RO, "Returns the pattern's type (see pattern_type enum)"),
    ("pattern", "add_factor", M, "Append a new factor"),
    ("pattern", "size", M, "Factor count"),
    ("pattern", "factor", M, "Get specific factor by index"),
    ("pattern", "factor", M, "Set specific factor to index"),
    ("pattern", "current_factor", M, "Get current factor, driven by advance()"),
    ("pattern", "next_time", M, "Get next time point"),
    ("pattern", "advance", M, "Advance to next time point and factor"),
    ("fixed_pattern", "type", RO, "Fixed pattern type"),
    ("fixed_pattern", "next_time", M, "Finds the time (sec) until the next change in a FixedPattern"),
    ("fixed_pattern", "advance", M,
     "Advances a FixedPattern to the period associated with time t (sec)"),
    ("fixed_pattern", "time_interval", RW, "Fixed time interval"),
    ("variable_pattern", "type", RO, "Variable pattern type"),
    ("variable_pattern", "next_time", M,
     "Finds the time (sec) until the next change in a VariablePattern"),
    ("variable_pattern", "advance", M,
     "Advances a VariablePattern to the period associated with time t (sec)"),
    ("variable_pattern", "add_time", M, "Append a new time point"),
    ("variable_pattern", "time", M, "Retrieve a specific time by index"),
    # curve
    ("curve", "type", RW, "Return the curve's type (see curve_type enum)"),
    ("curve", "add_data", M, "Add (x, y) pair into curve"),
    ("curve", "size", M, "Number of (x, y) pairs"),
    ("curve", "x", M, "Return x by index"),
    ("curve", "y", M, "Return y by index"),
    ("curve", "x", M, "Set x by index"),
    ("curve", "y", M, "Set y by index"),
    ("curve", "find_segment", M, "Calculate slope and intercept of specified x"),
    ("curve", "get_y_of_x", M, "Return y of x"),
    ("curve", "get_x_of_y", M, "Return x of y"),
    # control
    ("control", "type", RO, "Return the control's type (see control_type enum)"),
    ("control", "to_string", M, "Produce a string representation of the control"),
    ("control", "apply_pressure_controls", STATIC,
     "Apply all pressure controls to the pipe network, return true if status of any link changes"),
    ("control", "set_properties", M, "Set the properties of a control"),
    ("control", "time_to_active", M, "Find the time until the control is next activated"),
    ("control", "apply", M, "Check if the control's conditions are met"),
]

# (class, enumeration, enumeration docstring or None, [(name, value, docstring)])
ENUMS = [
    ("element", "element_type", "Different types that a network element can represent", [
        ("NODE", 0, "Represent node"), ("LINK", 1, "Represent link"),
        ("PATTERN", 2, "Represent pattern"), ("CURVE", 3, "Represent curve"),
        ("CONTROL", 4, "Represent control"), ("REGION", 5, "Represent region")]),
    ("node", "node_type", "Different types of node", [
        ("JUNCTION", 0, "Junction"), ("TANK", 1, "Tank"), ("RESERVOIR", 2, "Reservoir")]),
    ("tank", "mixing_model_type", "The model used to compute mixing behavior within a storage tank", [
        ("MIX1", 0, "Completely mixed model"), ("MIX2", 1, "Two compartment model"),
        ("FIFO", 2, "First in, first out model"), ("LIFO", 3, "Last in, first out model")]),
    ("link", "link_type", "Different types of link", [
        ("PIPE", 0, "Pipe"), ("PUMP", 1, "Pump"), ("VALVE", 2, "Valve")]),
    ("link", "link_status", "Different status of link", [
        ("LINK_CLOSED", 0, "Link is closed"), ("LINK_OPEN", 1, "Link is open"),
        ("VALVE_ACTIVE", 2, "Valve is active, only if the link is valve"),
        ("TEMP_CLOSED", 3, "Link is closed temporarily")]),
    ("pump_curve", "pump_curve_type", "Different types of pump curve", [
        ("NO_CURVE", 0, "No curve assigned"), ("CONST_HP", 1, "Constant horsepower curve"),
        ("POWER_FUNC", 2, "Power function curve"), ("CUSTOM", 3, "User-defined custom curve")]),
    ("valve", "valve_type", None, [
        ("PRV", 0, "Pressure reducing valve"), ("PSV", 1, "Pressure sustaining valve"),
        ("FCV", 2, "Flow control valve"), ("TCV", 3, "Throttle control valve"),
        ("PBV", 4, "Pressure breaker valve"), ("GPV", 5, "General purpose valve")]),
    ("pattern", "pattern_type", None, [
        ("FIXED", 0, "Fixed pattern"), ("VARIABLE", 1, "Variable pattern")]),
    ("curve", "curve_type",
     "Different types of physical relationships that a data curve can represent", [
         ("PUMP", 1, "Pump head v. flow curve"), ("EFFICIENCY", 2, "Pump efficiency v. flow curve"),
         ("VOLUME", 3, "Tank volume v. depth curve"),
         ("HEADLOSS", 4, "Valve head loss v. flow curve"), ("UNKNOWN", 0, "Unknown curve")]),
    ("control", "control_type",
     "Different types of simple(single statement) controls that can be applied to network "
     "elements.", [
         ("TANK_LEVEL", 0, "Act when tank level above or drops below a setpoint"),
         ("PRESSURE_LEVEL", 1, "Act when pressure level above or drops below a setpoint"),
         ("ELAPSED_TIME", 2, "Act at a prescribed elapsed amount of time"),
         ("TIME_OF_DAY", 3, "Act at a particular time of day")]),
    ("control", "status_type", "Different types of link status if control a link", [
        ("CLOSED_STATUS", 0, "Link is closed"), ("OPEN_STATUS", 1, "Link is open")]),
    ("control", "level_type", "Different types to cooperate with ControlType", [
        ("LOW_LEVEL", 0, "Act when tank or pressure drops below a setpoint"),
        ("HI_LEVEL", 1, "Act when tank or pressure above a setpoint")]),
]

BASES = [
    ("node", "element"), ("link", "element"), ("pattern", "element"), ("curve", "element"),
    ("control", "element"), ("junction", "node"), ("reservoir", "node"), ("tank", "node"),
    ("pipe", "link"), ("pump", "link"), ("valve", "link"), ("fixed_pattern", "pattern"),
    ("variable_pattern", "pattern"),
]


@pytest.mark.parametrize("cls_name,member,kind,doc", MEMBERS,
                         ids=[f"{c}.{m}-{i}" for i, (c, m, _, _) in enumerate(MEMBERS)])
def test_member_exists_with_kind_and_docstring(cls_name, member, kind, doc):
    check_member(cls_name, member, kind, doc, inherited=True)


@pytest.mark.parametrize("cls_name,enum_name,enum_doc,values", ENUMS,
                         ids=[f"{c}.{e}" for c, e, _, _ in ENUMS])
def test_enumeration_values_and_docstrings(cls_name, enum_name, enum_doc, values):
    enum = getattr(getattr(d, cls_name), enum_name)
    assert [name for name, _, _ in values] == list(enum.__members__)
    for name, value, doc in values:
        member = getattr(enum, name)
        assert int(member) == value
        assert enum(value) == member
        assert f"{name} : {doc}" in enum.__doc__
    if enum_doc is not None:
        assert enum.__doc__.startswith(enum_doc)
    else:
        assert enum.__doc__.startswith("Members:")


@pytest.mark.parametrize("derived,base", BASES)
def test_class_tree(derived, base):
    assert getattr(d, base) in getattr(d, derived).__bases__


@pytest.mark.parametrize("name", ["demand", "emitter", "pump_curve", "element"])
def test_sub_record_classes_have_no_element_base(name):
    assert getattr(d, name).__bases__ != (d.element,)


def test_mixing_models_are_tank_attributes():
    for name in ("MIX1", "MIX2", "FIFO", "LIFO"):
        assert getattr(d.tank, name) == getattr(d.tank.mixing_model_type, name)
    # the other element enumerations keep their values inside the enumeration only
    assert not hasattr(d.node, "JUNCTION")
    assert not hasattr(d.link, "PIPE")


@pytest.mark.parametrize("name", [
    "element", "node", "junction", "reservoir", "tank", "link", "pipe", "pump", "valve",
    "pattern", "fixed_pattern", "variable_pattern", "curve", "control", "demand", "emitter",
    "pump_curve"])
def test_no_constructor_from_python(name):
    with pytest.raises(TypeError):
        getattr(d, name)()


def test_demand_list_can_be_made_empty():
    assert len(d.demand_list()) == 0
    assert list(d.demand_list()) == []


def test_control_cannot_be_subclassed():
    with pytest.raises(TypeError):
        type("MyControl", (d.control,), {})


def test_arguments_are_positional_only(write_inp):
    p = d.project()
    p.load(write_inp("[JUNCTIONS]\nJ1 10 1\n[END]\n"))
    j = p.network().node("J1")
    with pytest.raises(TypeError):
        j.add_demand(base=1.0, pattern=None)
