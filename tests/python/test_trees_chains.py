"""Trees and chains from Python: the classes' surface, the trees and chains of small networks
worked out by hand, the list classes, agreement with a plain leaf peeling on the shared
networks, and the lifetimes of handles and chains."""

import gc

import pytest

import dadoruvudar as d
from conftest import METHOD as M, READ_ONLY as P, check_member
from conftest import shared_network

SURFACE = [
    ("tree_node", "node", P, "Get model node of current tree node"),
    ("tree_node", "parent", P, "Get parent of current tree node"),
    ("tree_node", "children", M, "Get children of current tree node"),
    ("chain", "path", P, "Get path, like: junction - pipe - junction - pipe - .. - junction"),
    ("network", "find_trees", M, "Find sub tree for network simplification"),
    ("network", "find_chains", M, "Find node chain for network simplification"),
]


@pytest.mark.parametrize("cls, name, kind, doc", SURFACE)
def test_surface_member(cls, name, kind, doc):
    check_member(cls, name, kind, doc)


@pytest.mark.parametrize("cls, members", [
    ("tree_node_vector", ["__init__", "front", "back", "at", "__len__", "__iter__"]),
    ("chain_vector", ["__init__", "front", "back", "at", "__len__", "__iter__"]),
    ("element_vector", ["__init__", "push_back", "front", "back", "at", "__len__", "__iter__"]),
])
def test_list_classes(cls, members):
    owner = getattr(d, cls)
    for name in members:
        assert callable(owner.__dict__.get(name)), f"{cls}.{name}"
    if "push_back" not in members:
        assert "push_back" not in owner.__dict__
    empty = owner()
    assert len(empty) == 0
    for take in (lambda v: v.front(), lambda v: v.back(), lambda v: v.at(0)):
        with pytest.raises(IndexError, match=r"invalid vector<T> subscript"):
            take(empty)


def test_a_tree_node_cannot_be_made_from_python():
    with pytest.raises(TypeError):
        d.tree_node()
    with pytest.raises(TypeError):
        d.tree_node(0x1000)


def test_a_new_chain_has_an_empty_path():
    assert len(d.chain().path) == 0


# ---------------------------------------------------------------------------------------------
# Small networks

def network_of(write_inp, text):
    p = d.project()
    assert p.load(write_inp(text)) == 0
    return p, p.network()


def shape(t):
    """'J1(J2 R1)': a tree node with its children, in their order."""
    kids = t.children(False)
    if len(kids) == 0:
        return t.node.name
    return t.node.name + "(" + " ".join(shape(c) for c in kids) + ")"


def pipes(*lines):
    return "[PIPES]\n" + "\n".join(f"{p} {a} {b} 100 12 100" for p, a, b in lines) + "\n"


def junctions(*names):
    return "[JUNCTIONS]\n" + "".join(f"{n} 0\n" for n in names)


LINE3 = junctions("J1", "J2") + "[RESERVOIRS]\nR1 100\n" + pipes(("P1", "R1", "J1"),
                                                                  ("P2", "J1", "J2"))
# C on the loop C-X-Y with leaves L1, L2 and a branch B over B1, B2.
BRANCHED = junctions("C", "X", "Y", "L1", "L2", "B", "B1", "B2") + pipes(
    ("A1", "C", "X"), ("A2", "X", "Y"), ("A3", "Y", "C"), ("Q1", "C", "L1"), ("Q2", "C", "L2"),
    ("Q3", "C", "B"), ("Q4", "B", "B1"), ("Q5", "B", "B2"))
# R1-J1-J2-J3-J4 of equal pipes; J4 has a third link.
LINE5 = "[RESERVOIRS]\nR1 100\n" + junctions("J1", "J2", "J3", "J4", "J5") + pipes(
    ("P1", "R1", "J1"), ("P2", "J1", "J2"), ("P3", "J2", "J3"), ("P4", "J3", "J4"),
    ("P5", "J4", "J5"), ("P6", "J5", "R1"))


@pytest.mark.parametrize("what, text, trees", [
    ("a line of three hangs from its middle", LINE3, ["J1(J2 R1)"]),
    ("two linked nodes: the link's start node is the root",
     junctions("A", "B") + pipes(("P1", "B", "A")), ["B(A)"]),
    ("leaves and a branch hang from a loop node", BRANCHED, ["C(L1 L2 B(B1 B2))"]),
    ("a loop has no trees", LINE5, []),
])
def test_trees_of_small_networks(write_inp, what, text, trees):
    _, n = network_of(write_inp, text)
    roots = n.find_trees()
    assert [shape(r) for r in roots] == trees, what
    for r in roots:
        assert r.parent is None


def test_descendants_come_level_by_level_and_parents_lead_back(write_inp):
    _, n = network_of(write_inp, BRANCHED)
    root = n.find_trees().front()
    assert [t.node.name for t in root.children(True)] == ["L1", "L2", "B", "B1", "B2"]
    b = root.children(False).back()
    assert [t.node.name for t in b.children(True)] == ["B1", "B2"]
    leaf = b.children(False).at(0)
    assert len(leaf.children(False)) == 0 and len(leaf.children(True)) == 0
    assert isinstance(leaf.children(True), d.tree_node_vector)
    assert leaf.parent.node.name == "B"
    assert leaf.parent.parent.node.name == "C"
    assert leaf.parent.parent.parent is None
    # The node is the network's own wrapper, as its own class.
    assert isinstance(root.node, d.junction)
    assert root.node is n.node("C")


@pytest.mark.parametrize("what, text, chains", [
    ("a line of equal pipes from a reservoir to a junction with three links",
     LINE5.replace("P6 J5 R1", "P6 J4 J6").replace("J5 0\n", "J5 0\nJ6 0\n"),
     ["R1 P1 J1 P2 J2 P3 J3 P4 J4"]),
    ("a ring of chain junctions only",
     junctions("J1", "J2", "J3") + pipes(("P1", "J1", "J2"), ("P2", "J2", "J3"),
                                         ("P3", "J3", "J1")),
     ["J1 P1 J2 P2 J3 P3 J1"]),
    ("two junctions joined only by two parallel pipes",
     junctions("J1", "J2") + pipes(("P1", "J1", "J2"), ("P2", "J1", "J2")),
     ["J1 P1 J2 P2 J1"]),
])
def test_chains_of_small_networks(write_inp, what, text, chains):
    _, n = network_of(write_inp, text)
    found = n.find_chains()
    assert [" ".join(e.name for e in c.path) for c in found] == chains, what
    for c in found:
        path = c.path
        assert len(path) % 2 == 1
        for i, e in enumerate(path):
            assert isinstance(e, d.node if i % 2 == 0 else d.link)
        assert isinstance(path.front(), d.junction) or isinstance(path.front(), d.reservoir)
        assert isinstance(path.at(1), d.pipe)
        assert path.at(1) is n.link(path.at(1).name)


def test_searches_are_repeatable(write_inp):
    _, n = network_of(write_inp, BRANCHED + "[PIPES]\nQ6 X Z 100 12 100\nQ7 Z W 100 12 100\n"
                      + "[JUNCTIONS]\nZ 0\nW 0\n")
    first = [shape(r) for r in n.find_trees()]
    chains = [[e.name for e in c.path] for c in n.find_chains()]
    for _ in range(50):
        assert [shape(r) for r in n.find_trees()] == first
        assert [[e.name for e in c.path] for c in n.find_chains()] == chains


def test_a_path_made_from_python_keeps_what_it_holds(write_inp):
    c = d.chain()
    p, n = network_of(write_inp, LINE3)
    c.path.push_back(n.node("J1"))
    c.path.push_back(n.link("P2"))
    del n
    gc.collect()
    assert [e.name for e in c.path] == ["J1", "P2"]
    # With its project gone the chain still holds valid objects, which say they are stale.
    del p
    gc.collect()
    with pytest.raises(RuntimeError):
        c.path


# ---------------------------------------------------------------------------------------------
# Shared networks against a plain leaf peeling

def peel(n):
    """Nodes peeled by repeatedly removing nodes of degree 1 (self-loops not counted), and the
    last node of each part that peels away entirely."""
    ends = {}
    for link in n.links:
        a, b = link.from_node.name, link.to_node.name
        if a != b:
            ends.setdefault(a, []).append(b)
            ends.setdefault(b, []).append(a)
    degree = {k: len(v) for k, v in ends.items()}
    removed, last = set(), set()
    queue = [k for k, v in degree.items() if v == 1]
    while queue:
        v = queue.pop()
        if v in removed or degree[v] != 1:
            continue
        removed.add(v)
        degree[v] = 0
        other = next(u for u in ends[v] if u not in removed)
        degree[other] -= 1
        if degree[other] == 1:
            queue.append(other)
        elif degree[other] == 0:
            removed.add(other)
            last.add(other)
    return removed, last


@pytest.mark.parametrize("name", ["anytown.inp", "bwsn1.inp", "c-town.inp", "hanoi.inp",
                                  "ky4.inp", "l-town.inp", "modena.inp", "richmond.inp"])
def test_trees_agree_with_a_plain_leaf_peeling(name):
    p = d.project()
    p.force_load(shared_network(name))
    n = p.network()
    removed, last = peel(n)
    root_of, roots = {}, set()
    for r in n.find_trees():
        roots.add(r.node.name)
        for t in [r] + list(r.children(True)):
            assert t.node.name not in root_of, f"{t.node.name} is in two trees"
            root_of[t.node.name] = r.node.name
    assert removed <= set(root_of)
    for node, root in root_of.items():
        if node == root:
            # A root is a kept core node, or the one root of a part that peels away.
            assert node not in removed or root_of[node] in {root_of[x] for x in last}
        else:
            assert node in removed, f"{node} hangs in a tree but is kept"
    assert len({root_of[x] for x in last}) == len(last)


# ---------------------------------------------------------------------------------------------
# Lifetimes

def touch_tree(t):
    return t.node.name, t.parent, len(t.children(True))


def touch_chain(c):
    return [e.name for e in c.path]


HELD = [
    ("tree", lambda n: n.find_trees().front(), touch_tree),
    ("child", lambda n: n.find_trees().front().children(False).at(0), touch_tree),
    ("parent", lambda n: n.find_trees().front().children(True).back().parent, touch_tree),
    ("chain", lambda n: n.find_chains().front(), touch_chain),
]

EVENTS = {
    "network clear": lambda p, n, path: n.clear(),
    "project clear": lambda p, n, path: p.clear(),
    "load": lambda p, n, path: p.load(path),
    "project deleted": None,
}


@pytest.mark.parametrize("event", list(EVENTS))
@pytest.mark.parametrize("what, take, touch", HELD, ids=[h[0] for h in HELD])
def test_handles_and_chains_go_stale_with_what_they_describe(write_inp, event, what, take,
                                                             touch):
    path = write_inp(LINE5.replace("P6 J5 R1", "P6 J4 J6").replace("J5 0\n", "J5 0\nJ6 0\n"))
    p = d.project()
    assert p.load(path) == 0
    n = p.network()
    held = take(n)
    touch(held)
    if EVENTS[event] is None:
        del p, n
    else:
        EVENTS[event](p, n, path)
    gc.collect()
    with pytest.raises(RuntimeError):
        touch(held)


def test_handles_and_chains_keep_the_network_alive(write_inp):
    p, n = network_of(write_inp, BRANCHED)
    root = n.find_trees().front()
    chains = n.find_chains()
    child = root.children(True).back()
    del n
    gc.collect()
    assert child.parent.node.name == "B"
    assert root.node.name == "C"
    assert [e.name for e in chains.front().path] == ["C", "A1", "X", "A2", "Y", "A3", "C"]


def test_deleting_a_node_ends_only_the_handles_and_chains_that_hold_it(write_inp):
    # A second loop X-Y-Z1-Z2-Z3 through pipes S1 to S4 carries the first chain.
    p, n = network_of(write_inp, BRANCHED + junctions("Z1", "Z2", "Z3") + pipes(
        ("S1", "Y", "Z1"), ("S2", "Z1", "Z2"), ("S3", "Z2", "Z3"), ("S4", "Z3", "X")))
    root = n.find_trees().front()
    b = root.children(False).back()
    b1 = b.children(False).front()
    chain = n.find_chains().front()
    assert [e.name for e in chain.path] == ["Y", "S1", "Z1", "S2", "Z2", "S3", "Z3", "S4", "X"]
    assert n.delete_node("B1")
    for use in (lambda: b1.node, lambda: b1.parent, lambda: b1.children(False)):
        with pytest.raises(RuntimeError):
            use()
    # The rest of the tree still answers; the deleted node's handle is among B's children.
    assert b.node.name == "B" and len(b.children(False)) == 2
    assert [e.name for e in chain.path][0] == "Y"
    assert n.delete_link("S2")
    with pytest.raises(RuntimeError):
        chain.path
