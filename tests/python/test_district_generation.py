"""District generation from Python when it cannot succeed (the districts that exist stay, and a
RuntimeWarning says why), districts balanced by demand, and networks whose links lack an end."""

import warnings

import pytest

import dadoruvudar as d
from test_regions import counts, partition

DMA = d.district_metering_area
RB = d.partition_options.method.RB
KWAY = d.partition_options.method.KWAY


def csr(node_weight="NOWEIGHT", link_weight="NOWEIGHT"):
    o = d.csr_options()
    o.nodeWeight = getattr(d.csr_options.node_weight, node_weight)
    o.linkWeight = getattr(d.csr_options.link_weight, link_weight)
    return o


def line(demands, extra=""):
    """A reservoir R feeding a line of junctions J1, J2, ... with the given demands (cfs)."""
    text = "[JUNCTIONS]\n" + "".join(f"J{i} 0 {q}\n" for i, q in enumerate(demands, 1))
    text += "[RESERVOIRS]\nR 100\n[PIPES]\nP0 R J1 100 12 100\n"
    text += "".join(f"P{i} J{i} J{i + 1} 100 12 100\n" for i in range(1, len(demands)))
    return text + extra + "[OPTIONS]\nUnits CFS\n"


def loaded(write_inp, text):
    p = d.project()
    assert p.load(write_inp(text)) == 0
    return p


def picture(network):
    """Every district's name with its sorted node names, in list order."""
    return [(r.name, sorted(n.name for n in r.nodes)) for r in network.regions]


def district_demands(network, districts):
    return sorted(round(sum(network.node(n.name).actual_demand for n in x.nodes
                            if n.type == d.node.node_type.JUNCTION), 6) for x in districts)


# Each row: the network, how the six districts are made, the failing call, the warning.
LONE = "[JUNCTIONS]\nLONE 0 0\n"
FAILING = [
    ("more parts than nodes", line([1] * 8), lambda n: DMA.generate_from(n, csr(), partition(10)),
     "partition count 10 is larger than the 9 nodes"),
    ("k-way on a network in pieces", line([1] * 8, LONE),
     lambda n: DMA.generate_from(n, csr(), partition(2, KWAY)),
     "the network is not connected: contiguous k-way parts do not exist"),
    ("a level count of 0", line([1] * 8),
     lambda n: DMA.generate_multiple_levels_from_network(n, csr(), partition(2), counts(0)),
     "level count 0 is not positive"),
    ("a level count of -2", line([1] * 8),
     lambda n: DMA.generate_multiple_levels_from_network(n, csr(), partition(2), counts(-2)),
     "level count -2 is not positive"),
    ("a level count of 0 below the first", line([1] * 8),
     lambda n: DMA.generate_multiple_levels_from_network(n, csr(), partition(2), counts(2, 0)),
     "level count 0 is not positive"),
    ("a level count of -1 below a district's first", line([1] * 8),
     lambda n: DMA.generate_multiple_levels_from_dma(n, n.region("DMA_LEVEL_1_0"), csr(),
                                                     partition(2), counts(2, -1)),
     "level count -1 is not positive"),
    ("a partition count of 0", line([1] * 8),
     lambda n: DMA.generate_from(n, csr(), partition(0)), "partition count 0 is not positive"),
    ("lengths beyond the partitioner's integers",
     line([1] * 8).replace(" 100 12 100\n", " 1.5e9 12 100\n"),
     lambda n: DMA.generate_from(n, csr(link_weight="LENGTH"), partition(2)),
     "weights too large for the partitioner"),
    ("more parts than a district's nodes", line([1] * 8),
     lambda n: DMA.generate_from(n, n.region("DMA_LEVEL_1_0"), csr(), partition(5)),
     "partition count 5 is larger than the 3 nodes"),
]


@pytest.mark.parametrize("text, call, reason", [row[1:] for row in FAILING],
                         ids=[row[0] for row in FAILING])
def test_a_generation_that_cannot_succeed_keeps_the_districts(write_inp, text, call, reason):
    n = loaded(write_inp, text).network()
    made = DMA.generate_multiple_levels_from_network(n, csr(), partition(2), counts(3, 2))
    assert len(made) == 9
    before = picture(n)
    with pytest.warns(RuntimeWarning) as caught:
        assert len(call(n)) == 0
    assert [str(w.message) for w in caught] == [reason]
    assert picture(n) == before
    # the wrappers held before still answer
    assert [x.name for x in made] == [name for name, _ in before]


def test_a_refusal_that_a_warnings_filter_makes_an_error_raises_it(write_inp):
    n = loaded(write_inp, line([1] * 8)).network()
    made = DMA.generate_from(n, csr(), partition(2))
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        with pytest.raises(RuntimeWarning, match="partition count 10 is larger than the 9 nodes"):
            DMA.generate_from(n, csr(), partition(10))
    assert [r.name for r in n.regions] == [x.name for x in made]


def test_a_generation_that_succeeds_warns_nothing(write_inp):
    n = loaded(write_inp, line([1] * 8)).network()
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        assert len(DMA.generate_multiple_levels_from_network(n, csr(), partition(2),
                                                             counts(2, 2))) == 6
        # as many parts as nodes: one node each
        assert len(DMA.generate_from(n, csr(), partition(9))) == 9
    assert sorted(len(r.nodes) for r in n.regions) == [1] * 9


def solved(write_inp, demands):
    p = loaded(write_inp, line(demands))
    assert p.run_simulation() == 0
    p.network().load_snapshot(0)
    return p


@pytest.mark.parametrize("method", [RB, KWAY])
def test_demand_weights_leave_the_large_consumer_alone(write_inp, method):
    p = solved(write_inp, [0.1] * 7 + [40.0])
    n = p.network()
    parts = DMA.generate_from(n, csr("DEMAND"), partition(2, method))
    assert district_demands(n, parts) == [0.7, 40.0]
    assert ["J8"] in [sorted(x.name for x in dma.nodes) for dma in parts]
    # without weights the line is cut by node count, the demand left in one half
    plain = DMA.generate_from(n, csr(), partition(2, method))
    assert sorted(len(x.nodes) for x in plain) == [4, 5]
    assert district_demands(n, plain) == [0.4, 40.3]


@pytest.mark.parametrize("method", [RB, KWAY])
def test_demand_weights_split_the_demand_evenly(write_inp, method):
    p = solved(write_inp, [0] * 4 + [10] * 4)
    n = p.network()
    low, high = district_demands(n, DMA.generate_from(n, csr("DEMAND"), partition(2, method)))
    assert low + high == 40 and high - low <= 10


@pytest.fixture(params=["force_load", "add_link"])
def link_short_of_an_end(request, write_inp):
    """A network with a pipe that names a missing node (kept by force_load), or with a link
    added and never given its ends."""
    from conftest import REPRO
    p = d.project()
    if request.param == "force_load":
        path = REPRO / "python-safety" / "pipe_to_missing_node.inp"
        if not path.exists():
            pytest.skip("the reproducer of a pipe to a missing node is not available")
        assert p.force_load(str(path)) == 200
    else:
        assert p.load(write_inp(line([1] * 8))) == 0
        assert p.network().add_link(d.link.link_type.PIPE, "LOOSE")
    return p


def test_a_link_short_of_an_end_joins_nothing(link_short_of_an_end):
    n = link_short_of_an_end.network()
    every = sorted(x.name for x in n.nodes)
    for count, method in [(2, RB), (3, RB), (2, KWAY)]:
        with warnings.catch_warnings(record=True) as caught:
            warnings.simplefilter("always")
            made = DMA.generate_from(n, csr("DEMAND", "LENGTH"), partition(count, method))
        if len(made) == 0:
            # the two-loop reproducer's tank hangs on the dropped pipe only
            assert [str(w.message) for w in caught] == [
                "the network is not connected: contiguous k-way parts do not exist"]
            continue
        assert len(made) == count
        assert sorted(x.name for dma in made for x in dma.nodes) == every
        below = DMA.generate_from(n, made.at(0), csr(), partition(2))
        assert len(below) == 2
