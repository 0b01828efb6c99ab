"""Lifetimes of networks, lists and results: Python holds them across everything that destroys
what they describe, then touches them. Stale objects raise RuntimeError; nothing crashes."""

import gc

import pytest

import dadoruvudar as d

ET = d.element.element_type


def loaded(path):
    p = d.project()
    assert p.load(path) == 0
    return p


def touch_network(n):
    n.count(ET.NODE)


def touch_list(lst):
    return [x.name for x in lst]


HELD = [
    ("network", lambda p: p.network(), touch_network),
    ("options", lambda p: p.network().options, lambda o: o.get_flow_units()),
    ("node", lambda p: p.network().node("J2"), lambda x: x.elevation),
    ("link", lambda p: p.network().link("P1"), lambda x: x.diameter),
    ("pattern", lambda p: p.network().pattern(0), lambda x: x.name),
    ("curve", lambda p: p.network().curve(0), lambda x: x.name),
    ("control", lambda p: p.network().control(0), lambda x: x.name),
    ("node entry", lambda p: p.network().nodes.at(1), lambda x: x.name),
    ("snapshot", lambda p: p.snapshot(), lambda s: s.source),
    ("node result", lambda p: p.snapshot().node_results(0).at(1), lambda r: r.pressure),
    ("link result", lambda p: p.snapshot().link_results(3).at(0), lambda r: r.flow),
    ("pump result", lambda p: p.snapshot().pump_energy_results().at(0), lambda r: r.kwhrs),
]

EVENTS = ["clear", "load", "force_load", "force_run_simulation"]


def destroy(p, event, path, tmp_path):
    if event == "clear":
        p.clear()
    elif event == "load":
        assert p.load(path) == 0
    elif event == "force_load":
        assert p.force_load(path) == 0
    else:
        p.force_run_simulation(path, str(tmp_path / "report.txt"))


@pytest.mark.parametrize("event", EVENTS)
@pytest.mark.parametrize("what, take, touch", HELD, ids=[h[0] for h in HELD])
def test_held_objects_go_stale_when_the_project_destroys_the_engine(
        example_inp, tmp_path, event, what, take, touch):
    p = loaded(example_inp)
    assert p.run_simulation() == 0
    held = take(p)
    touch(held)  # fine while current
    destroy(p, event, example_inp, tmp_path)
    with pytest.raises(RuntimeError, match="no longer valid"):
        touch(held)
    # the project hands out new objects that work
    if event != "clear":
        assert p.network().node("J2").name == "J2"


@pytest.mark.parametrize("event", EVENTS)
def test_lists_held_across_destruction(example_inp, tmp_path, event):
    p = loaded(example_inp)
    p.run_simulation()
    nodes = p.network().nodes
    links = p.network().links
    ints = p.network().indexes(ET.NODE)
    results = p.snapshot().node_results(0)
    destroy(p, event, example_inp, tmp_path)
    # the lists themselves stay usable: lengths, iteration, identity of their entries
    assert len(nodes) == 8 and len(links) == 9 and list(ints) == list(range(8))
    assert nodes.at(0) is nodes.at(0)
    for entry in list(nodes) + list(links):
        with pytest.raises(RuntimeError):
            entry.name
    for r in results:
        with pytest.raises(RuntimeError):
            r.head


def test_a_new_run_makes_held_results_stale(example_inp):
    p = loaded(example_inp)
    assert p.run_simulation() == 0
    s = p.snapshot()
    first = s.node_results(5)
    r = first.at(2)
    head = r.head
    e = s.pump_energy_results().at(0)
    assert p.init_solver(True) == 0
    with pytest.raises(RuntimeError, match="new run"):
        r.head
    with pytest.raises(RuntimeError):
        e.efficiency
    # until the next full run the snapshot holds no periods and no pump results
    with pytest.raises(IndexError):
        s.node_results(0)
    assert len(s.pump_energy_results()) == 0
    assert p.run_simulation() == 0
    assert p.snapshot() is s
    fresh = s.node_results(5).at(2)
    assert fresh is not r
    assert fresh.head == pytest.approx(head)
    with pytest.raises(RuntimeError):
        r.head
    with pytest.raises(RuntimeError):
        first.at(0).pressure


def test_a_failed_run_keeps_results_that_are_still_stored(example_inp):
    p = loaded(example_inp)
    assert p.run_simulation() == 0
    r = p.snapshot().node_results(1).at(0)
    head = r.head
    # without a solver initialisation the store keeps its records, and so do the results
    p.run_solver(0)
    p.advance_solver(0)
    assert r.head == head


def test_deleted_elements_go_stale_and_others_stay(example_inp):
    p = loaded(example_inp)
    n = p.network()
    j2 = n.node("J2")
    p2 = n.link("P2")
    p1 = n.link("P1")
    j1 = n.node("J1")
    held = n.links
    assert n.delete_node(j2)
    for stale in (j2, p2, p1):
        with pytest.raises(RuntimeError, match="no longer valid|deleted"):
            stale.name
    assert j1.name == "J1"
    assert held.at(0) is p1
    with pytest.raises(RuntimeError):
        held.at(0).diameter
    assert n.delete_node(j2) is False
    assert n.delete_link(p1) is False


def test_network_clear_makes_every_wrapper_stale(example_inp):
    p = loaded(example_inp)
    n = p.network()
    j1 = n.node("J1")
    pat = n.pattern(0)
    dm = list(n.node("J2").demands)[0]
    n.clear()
    for stale in (j1, pat):
        with pytest.raises(RuntimeError):
            stale.name
    with pytest.raises(RuntimeError):
        dm.base_demand
    assert n.options.get_flow_units() == int(d.options.GPM)
    assert n.add_node(d.node.node_type.JUNCTION, "J1")
    assert n.node("J1") is not j1


def test_objects_outlive_their_project_object(example_inp):
    p = loaded(example_inp)
    p.run_simulation()
    n = p.network()
    nodes = n.nodes
    results = p.snapshot().node_results(2)
    r = results.at(0)
    iterator = iter(p.snapshot().link_results(1))
    j1 = n.node("J1")
    del p, n
    gc.collect()
    # every one of them keeps what it reads alive
    assert nodes.at(0).name == "J1"
    assert j1.elevation == 210
    assert r.head == results.at(0).head
    assert next(iterator).flow is not None


def test_a_result_held_alone_outlives_its_project(example_inp):
    def take():
        p = loaded(example_inp)
        p.run_simulation()
        return p.snapshot().node_results(0).at(1)

    r = take()
    gc.collect()
    # nothing else holds the project, so it is gone, and the result says so
    with pytest.raises(RuntimeError, match="no longer valid"):
        r.head


def test_an_element_held_alone_keeps_its_project(example_inp):
    def take():
        p = loaded(example_inp)
        return p.network().links.at(0)

    link = take()
    gc.collect()
    assert link.name == "P1"


def test_a_snapshot_held_across_a_new_load_of_another_project(example_inp, write_inp):
    p = loaded(example_inp)
    p.run_simulation()
    s = p.snapshot()
    q = loaded(example_inp)
    q.run_simulation()
    assert s.node_results(0).at(0).head == pytest.approx(q.snapshot().node_results(0).at(0).head)
    del q
    gc.collect()
    assert len(s.node_results(0)) == 8


def test_churn(example_inp, tmp_path):
    """Many objects held and dropped in mixed order over loads, runs, deletes and clears."""
    p = loaded(example_inp)
    kept = []
    for round_ in range(5):
        p.run_simulation()
        n = p.network()
        kept += [n, n.nodes, n.links, n.node(round_ % 6), p.snapshot().node_results(round_)]
        kept.append(p.snapshot().link_results(0).at(1))
        n.add_node(d.node.node_type.JUNCTION, f"X{round_}")
        n.delete_link(0)
        if round_ % 2:
            p.load(example_inp)
        else:
            p.clear()
            p.load(example_inp)
        del n
        gc.collect()
    stale = 0
    for obj in kept:
        for attr in ("name", "head", "flow"):
            try:
                getattr(obj, attr)
            except RuntimeError:
                stale += 1
            except AttributeError:
                pass
    assert stale > 0
    assert p.network().count(ET.NODE) == 8
