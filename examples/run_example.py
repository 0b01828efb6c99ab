"""Loads a network input file, runs the whole simulation and prints, for every reporting period,
the time, the lowest and highest junction pressure and the total demand, read from the snapshot.

Usage: python3 run_example.py [network.inp]   (default: two_loops.inp next to this script)
"""

import pathlib
import sys

import dadoruvudar

O = dadoruvudar.options
U = dadoruvudar.units


def clock(seconds):
    return f"{seconds // 3600:3d}:{seconds % 3600 // 60:02d}"


def main(path):
    project = dadoruvudar.project()
    code = project.load(path)
    if code != 0:
        print(f"load({path!r}) failed with code {code}")
        return 1
    code = project.run_simulation()
    if code != 0:
        print(f"run_simulation() failed with code {code}")
        return 1

    network = project.network()
    snapshot = project.snapshot()
    junctions = list(network.indexes(dadoruvudar.node.node_type.JUNCTION))
    start = network.option(O.REPORT_START)
    step = network.option(O.REPORT_STEP) or network.option(O.HYD_STEP)
    pressure_units = network.get_units(U.PRESSURE)
    flow_units = network.get_units(U.FLOW)

    print(f"{network.count(dadoruvudar.element.element_type.NODE)} nodes, "
          f"{network.count(dadoruvudar.element.element_type.LINK)} links")
    print(f"{'time':>6}  {'min pressure':>14}  {'max pressure':>14}  {'total demand':>14}")
    print(f"{'':>6}  {pressure_units:>14}  {pressure_units:>14}  {flow_units:>14}")
    period = 0
    while True:
        try:
            results = snapshot.node_results(period)
        except IndexError:
            break
        pressures = [results.at(i).pressure for i in junctions]
        demand = sum(results.at(i).actual_demand for i in junctions)
        print(f"{clock(start + period * step):>6}  {min(pressures):14.2f}  "
              f"{max(pressures):14.2f}  {demand:14.2f}")
        period += 1
    return 0


if __name__ == "__main__":
    default = pathlib.Path(__file__).resolve().parent / "two_loops.inp"
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else str(default)))
