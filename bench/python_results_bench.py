"""Times a whole run from Python and the reading of all its results through the snapshot.

For one network (default: L-Town, 7 days at 5-minute steps): `run_simulation()`, then reading
every node's pressure and every link's flow for every reporting period, first through the lists
(`node_results(k)` iterated) and then again once the result objects exist; each figure is the
best of three rounds, each on a freshly loaded project. Run from the project root with the module built:

    PYTHONPATH=build-<you> /usr/bin/python3 bench/python_results_bench.py [network.inp]
"""

import pathlib
import sys
import time

import dadoruvudar


def read_all(snapshot):
    total = 0.0
    k = 0
    while True:
        try:
            nodes = snapshot.node_results(k)
        except IndexError:
            return k, total
        for r in nodes:
            total += r.pressure
        for r in snapshot.link_results(k):
            total += r.flow
        k += 1


def one_round(path):
    project = dadoruvudar.project()
    code = project.load(path)
    if code != 0:
        raise SystemExit(f"load failed: {code}")
    t = time.perf_counter()
    code = project.run_simulation()
    run = time.perf_counter() - t
    if code != 0:
        raise SystemExit(f"run_simulation failed: {code}")
    snapshot = project.snapshot()
    # the first pass after a run makes the result objects; the second finds them made
    t = time.perf_counter()
    periods, _ = read_all(snapshot)
    first = time.perf_counter() - t
    t = time.perf_counter()
    read_all(snapshot)
    again = time.perf_counter() - t
    return project, periods, run, first, again


def main(path):
    rounds = [one_round(path) for _ in range(3)]
    project, periods = rounds[0][0], rounds[0][1]
    run = min(r[2] for r in rounds)
    first = min(r[3] for r in rounds)
    again = min(r[4] for r in rounds)
    net = project.network()
    et = dadoruvudar.element.element_type
    reads = periods * (net.count(et.NODE) + net.count(et.LINK))
    print(f"{pathlib.Path(path).name}: {net.count(et.NODE)} nodes, {net.count(et.LINK)} links, "
          f"{periods} periods, {reads} results")
    print(f"run_simulation      {run * 1000:9.1f} ms")
    print(f"read all, first     {first * 1000:9.1f} ms  ({first / reads * 1e9:.0f} ns/result)")
    print(f"read all, again     {again * 1000:9.1f} ms  ({again / reads * 1e9:.0f} ns/result)")
    print(f"first read / run    {first / run:9.2f}")
    return 0


if __name__ == "__main__":
    root = pathlib.Path(__file__).resolve().parents[1]
    default = root.parent / "shared" / "networks" / "l-town.inp"
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else str(default)))
