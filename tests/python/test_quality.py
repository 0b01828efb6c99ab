"""Water-quality runs through the project: a tracer and water age on a single pipe."""

import pytest

import dadoruvudar as d

# 1000 ft of 12-inch pipe holds 785.4 ft^3: 0.25 cfs crosses it in 3141.6 s.
SINGLE_PIPE = """
[JUNCTIONS]
J1  0  0.25
[RESERVOIRS]
R1  100
[PIPES]
P1  R1  J1  1000  12  100
[TIMES]
Duration 2:00
Hydraulic Timestep 0:15
Quality Timestep 0:01
Report Timestep 0:15
[OPTIONS]
Units CFS
Headloss H-W
Quality {quality}
[END]
"""


def run(write_inp, quality):
    p = d.project()
    assert p.load(write_inp(SINGLE_PIPE.format(quality=quality))) == 0
    assert p.run_simulation() == 0
    return p, p.network()


def test_tracer_arrives_after_the_travel_time(write_inp):
    p, net = run(write_inp, "TRACE R1")
    # periods every 15 minutes: the front reaches J1 at 52.4 minutes
    expected = {0: 0.0, 1: 0.0, 3: 0.0, 4: 100.0, 8: 100.0}
    for period, share in expected.items():
        net.load_snapshot(period)
        assert net.node("R1").quality == pytest.approx(100.0, abs=1e-3)
        assert net.node("J1").quality == pytest.approx(share, abs=1e-3), period


def test_age_at_the_junction_is_the_travel_time(write_inp):
    p, net = run(write_inp, "AGE")
    net.load_snapshot(8)
    # hours, to within the one-minute step in which the water is aged
    travel = 785.398 / 0.25 / 3600
    assert travel <= net.node("J1").quality <= travel + 1 / 60 + 1e-6
