"""Standing water: a junction that receives no water shows the water standing at it, and a
source node under age or trace passes on the water it receives."""

import math

import pytest

import dadoruvudar as d

# J2 is a dead end without demand: its pipe P2 holds the water it started with. J3 holds a
# concentration source, which means nothing to water age.
DEAD_END = """
[JUNCTIONS]
J1  0  1.0
J2  0  0
J3  0  0.5
[RESERVOIRS]
R1  100
[PIPES]
P1  R1  J1  1000  12  100
P2  J1  J2  500   6   100
P3  J1  J3  1000  12  100
[SOURCES]
J3  CONCEN  1.0
{extra}
[TIMES]
Duration 12:00
Hydraulic Timestep 1:00
Quality Timestep 0:05
Report Timestep 1:00
[OPTIONS]
Units CFS
Headloss H-W
Quality {quality}
[END]
"""
QUALITY_STEP_H = 5 / 60
PIPE_12IN = 1000 * math.pi / 4  # ft^3 in 1000 ft of 12-inch pipe


def run(write_inp, quality, extra=""):
    p = d.project()
    assert p.load(write_inp(DEAD_END.format(quality=quality, extra=extra))) == 0
    assert p.run_simulation() == 0
    return p.network()


def test_stagnant_dead_end_shows_the_age_of_its_standing_water(write_inp):
    net = run(write_inp, "AGE")
    for hours in (1, 3, 6, 12):
        net.load_snapshot(hours)
        assert net.node("J2").quality == pytest.approx(hours, abs=QUALITY_STEP_H), hours


def test_stagnant_dead_end_shows_the_decay_of_its_standing_water(write_inp):
    # every node starts at 1 mg/L; the bulk water decays at -1 per day
    initial = "[QUALITY]\n" + "".join(f"{n}  1.0\n" for n in ("J1", "J2", "J3", "R1"))
    net = run(write_inp, "CHEMICAL mg/L", initial + "[REACTIONS]\nGlobal Bulk  -1.0\n")
    for hours in (3, 6, 12):
        net.load_snapshot(hours)
        assert net.node("J2").quality == pytest.approx(math.exp(-hours / 24), abs=1e-3), hours


@pytest.mark.parametrize("quality", ["AGE", "TRACE R1"])
def test_source_node_passes_on_the_water_it_receives(write_inp, quality):
    net = run(write_inp, quality)
    # the water reaching J3 has come through P1 at 1.5 cfs and P3 at 0.5 cfs, all of it from R1
    travel_h = (PIPE_12IN / 1.5 + PIPE_12IN / 0.5) / 3600
    for hours in range(1, 13):
        net.load_snapshot(hours)
        expected = travel_h if quality == "AGE" else 100.0
        assert net.node("J3").quality == pytest.approx(expected, abs=QUALITY_STEP_H), hours
