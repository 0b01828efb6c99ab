"""Quality sources on time: the water of a step carries the strength of the pattern period in
which it was released."""

import pytest

import dadoruvudar as d

# A reservoir source, stepped by the hour, feeds a junction through a valve: no travel time.
STEPPED_SOURCE = """
[JUNCTIONS]
J1  0  1.0
[RESERVOIRS]
R1  100
[VALVES]
V1  R1  J1  12  TCV  10
[PATTERNS]
SRC  1  1  0  0
[SOURCES]
R1  CONCEN  1.0  SRC
[TIMES]
Duration 4:00
Hydraulic Timestep 1:00
Quality Timestep 0:05
Pattern Timestep 1:00
Report Timestep 1:00
[OPTIONS]
Units CFS
Headloss H-W
Quality CHEMICAL mg/L
[END]
"""


def test_source_water_carries_the_strength_of_its_release_period(write_inp):
    p = d.project()
    assert p.load(write_inp(STEPPED_SOURCE)) == 0
    assert p.run_simulation() == 0
    net = p.network()
    for period, expected in [(1, 1.0), (2, 1.0), (3, 0.0), (4, 0.0)]:
        net.load_snapshot(period)
        assert net.node("J1").quality == pytest.approx(expected, abs=1e-9), period


# A tank filled through a flow control valve from a reservoir whose source strength alternates
# hour by hour, and drained by the demand of a junction behind it: two hours filling at
# 1 - 0.45 cfs, two draining at 1.55 - 1, then two filling slowly.
TANK = """
[JUNCTIONS]
J1  0  1.0  DEM
[RESERVOIRS]
R1  200
[TANKS]
T1  0  50  0  100  {diameter}  0
[VALVES]
V1  R1  T1  12  FCV  1.0
V2  T1  J1  12  TCV  1
[PATTERNS]
SRC  1  0  1  0  1  0
DEM  0.45  0.45  1.55  1.55  0.9  0.9
[SOURCES]
R1  CONCEN  1.0  SRC
[MIXING]
T1  {mixing}
[TIMES]
Duration 6:00
Hydraulic Timestep 1:00
Quality Timestep 0:00:10
Pattern Timestep 1:00
Report Timestep 1:00
[OPTIONS]
Units CFS
Headloss H-W
Quality CHEMICAL mg/L
Tolerance 0.00001
[END]
"""
AREA = 100.0  # ft^2
DIAMETER = (4.0 * AREA / 3.141592653589793) ** 0.5
INFLOW = 1.0  # cfs through the flow control valve
DEMAND = [0.45, 0.45, 1.55, 1.55, 0.9, 0.9]  # cfs, hour by hour
STRENGTH = [1.0, 0.0, 1.0, 0.0, 1.0, 0.0]  # mg/L, hour by hour
MIX2_FRACTION = 0.5


def take_from_front(parcels, volume):
    """Removes `volume` from the front of the parcels; the mass it carried."""
    mass = 0.0
    while volume > 1e-12:
        take = min(volume, parcels[0][0])
        mass += take * parcels[0][1]
        volume -= take
        parcels[0][0] -= take
        if parcels[0][0] <= 1e-12:
            parcels.pop(0)
    return mass


def tank_by_the_second(mixing, hours):
    """The tank's outflow quality at each whole hour, from its own one-second model of the
    mixing rule; the engine's water of every hour carries that hour's strength."""
    volume = 50.0 * AREA
    max_volume = 100.0 * AREA
    quality = 0.0
    # plug-flow parcels [volume, quality]: FIFO oldest first, LIFO top first
    parcels = [[volume, 0.0]]
    mixing_zone, stagnant = [min(volume, MIX2_FRACTION * max_volume), 0.0], [0.0, 0.0]
    stagnant[0] = volume - mixing_zone[0]
    out = []
    for hour in range(hours):
        for _ in range(3600):
            v_in, v_out, c_in = INFLOW, DEMAND[hour], STRENGTH[hour]
            net = v_in - v_out
            if mixing == "MIXED":
                quality = (volume * quality + v_in * c_in) / (volume + v_in)
            elif mixing == "2COMP":
                m = mixing_zone
                if net > 0:
                    m[1] = (m[0] * m[1] + v_in * c_in) / (m[0] + v_in)
                    over = max(m[0] + net - MIX2_FRACTION * max_volume, 0.0)
                    if over > 0:
                        stagnant[1] = (stagnant[0] * stagnant[1] + over * m[1]) / (stagnant[0] + over)
                        stagnant[0] += over
                    m[0] += net - over
                else:
                    moved = min(-net, stagnant[0])
                    m[1] = (m[0] * m[1] + v_in * c_in + moved * stagnant[1]) / (m[0] + v_in + moved)
                    stagnant[0] -= moved
                    m[0] += net + moved
                quality = m[1]
            elif mixing == "FIFO":
                parcels.append([v_in, c_in])
                quality = take_from_front(parcels, v_out) / v_out
            else:  # LIFO
                if net > 0:
                    parcels.insert(0, [net, c_in])
                    quality = c_in
                elif net < 0:
                    mass = take_from_front(parcels, -net)
                    quality = (v_in * c_in + mass) / (v_in - net)
            volume += net
        out.append(quality)
    return out


@pytest.mark.parametrize("mixing", ["MIXED", "2COMP", "FIFO", "LIFO"])
def test_tank_mixing_follows_the_source_hour_by_hour(write_inp, mixing):
    text = TANK.format(diameter=DIAMETER,
                       mixing=mixing + (f"  {MIX2_FRACTION}" if mixing == "2COMP" else ""))
    p = d.project()
    assert p.load(write_inp(text)) == 0
    assert p.run_simulation() == 0
    net = p.network()
    expected = tank_by_the_second(mixing, 6)
    for hour in range(1, 7):
        net.load_snapshot(hour)
        assert net.link("V1").flow == pytest.approx(INFLOW, rel=1e-4)
        assert net.node("T1").quality == pytest.approx(expected[hour - 1], abs=2e-3), hour
