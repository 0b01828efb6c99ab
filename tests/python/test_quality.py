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
    # hours: water ages only while it stands in the pipe
    travel = 785.398 / 0.25 / 3600
    assert net.node("J1").quality == pytest.approx(travel, abs=1e-6)


def ten_pipes_in_series(quality_step):
    text = "[JUNCTIONS]\n" + "".join(f"J{i}  0  {0.25 if i == 10 else 0}\n" for i in range(1, 11))
    text += "[RESERVOIRS]\nR1  100\n[PIPES]\n"
    text += "".join(f"P{i}  {'R1' if i == 1 else f'J{i - 1}'}  J{i}  1000  12  100\n"
                    for i in range(1, 11))
    return text + f"""[TIMES]
Duration 48:00
Hydraulic Timestep 1:00
Quality Timestep {quality_step}
Report Timestep 1:00
[OPTIONS]
Units CFS
Headloss H-W
Quality AGE
[END]
"""


@pytest.mark.parametrize("quality_step, hours", [("0:05", 300 / 3600), ("0:01", 60 / 3600)])
def test_age_after_pipes_in_series_is_their_travel_time(write_inp, quality_step, hours):
    p = d.project()
    assert p.load(write_inp(ten_pipes_in_series(quality_step))) == 0
    assert p.run_simulation() == 0
    net = p.network()
    net.load_snapshot(48)
    # ten times 3141.6 s: 8.727 h, within one quality step
    assert net.node("J10").quality == pytest.approx(10 * 785.398 / 0.25 / 3600, abs=hours)


INFLOW_SOURCE = """
[JUNCTIONS]
J1  0  -10
J2  0   5
[RESERVOIRS]
R1  50
[PIPES]
P1  J1  J2  100  100  130
P2  R1  J2  100  100  130
{quality}
[SOURCES]
J1  CONCEN  1.0
[TIMES]
Duration 6:00
Hydraulic Timestep 1:00
Quality Timestep 0:05
Report Timestep 1:00
[OPTIONS]
Units LPS
Headloss H-W
Quality Chlorine mg/L
[END]
"""


@pytest.mark.parametrize("quality", ["[QUALITY]\nJ1  1.0", ""], ids=["initial quality", "none"])
def test_source_at_an_inflow_junction_counts_once(write_inp, quality):
    p = d.project()
    assert p.load(write_inp(INFLOW_SOURCE.format(quality=quality))) == 0
    assert p.run_simulation() == 0
    net = p.network()
    for period in range(1, 7):
        net.load_snapshot(period)
        # the inflow carries the source's 1.0 mg/L and all of J2's water comes from J1
        assert net.node("J1").quality == pytest.approx(1.0, abs=1e-6), period
        assert net.node("J2").quality == pytest.approx(1.0, abs=1e-6), period
