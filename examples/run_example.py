"""Loads a network input file, runs the whole simulation, writes the text report and the binary
results file, and prints where they are and, for every reporting period, the time, the lowest
and highest junction pressure and the total demand, read from the snapshot.

Usage: python3 run_example.py [network.inp [output folder]]
       (defaults: two_loops.inp next to this script, and build/example-output)
"""

import pathlib
import sys

import dadoruvudar

O = dadoruvudar.options
U = dadoruvudar.units


def clock(seconds):
    return f"{seconds // 3600:3d}:{seconds % 3600 // 60:02d}"


def main(path, folder):
    folder.mkdir(parents=True, exist_ok=True)
    stem = pathlib.Path(path).stem
    report = folder / f"{stem}.rpt"
    results = folder / f"{stem}.out"

    project = dadoruvudar.project()
    code = project.load(path)
    if code != 0:
        print(f"load({path!r}) failed with code {code}")
        return 1
    for step, code in (("open_output", project.open_output(str(results))),
                       ("open_report", project.open_report(str(report))),
                       ("run_simulation", project.run_simulation())):
        if code != 0:
            print(f"{step}() failed with code {code}")
            return 1
    project.close_output()
    code = project.write_report()
    project.close_report()
    if code != 0:
        print(f"write_report() failed with code {code}")
        return 1
    print(f"report:       {report}")
    print(f"results file: {results}")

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
    here = pathlib.Path(__file__).resolve().parent
    network_file = sys.argv[1] if len(sys.argv) > 1 else str(here / "two_loops.inp")
    output = pathlib.Path(sys.argv[2]) if len(sys.argv) > 2 else here.parent / "build" / "example-output"
    sys.exit(main(network_file, output))
