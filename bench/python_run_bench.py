"""Times run_simulation from Python against the engine's core run of the same period.

For c-town's day and L-Town's first day (its duration cut to 24 h), in five processes of their
own each: the first run_simulation of the process, then the median of seven later runs, each on
a freshly loaded project (the module is imported and the first project loaded before any clock
starts, so what the first run costs beyond a later one is the run's own first-run work); each
figure is the median over the processes. With
the path of a built eps_bench, that program's core time for the same run (its `total ms` for
`eps_bench folder network 24`: every time point solved through the hydraulic simulator, with no
results recorded) stands beside them, with the two ratios the targets are set on:

    run / core    run_simulation's later runs over the core time        (target: at most 1.3)
    first / later the first run of the process over the later runs      (target: at most 1.2)

Run from the project root with the module built:

    PYTHONPATH=build /usr/bin/python3 bench/python_run_bench.py [--eps-bench PATH] [network.inp ...]
"""

import json
import os
import pathlib
import statistics
import subprocess
import sys
import time

ROOT = pathlib.Path(__file__).resolve().parents[1]
NETWORKS = ROOT.parent / "shared" / "networks"
DAY = 24 * 3600
LATER_RUNS = 7
PROCESSES = 5


def loaded_project(dadoruvudar, path):
    project = dadoruvudar.project()
    code = project.load(str(path))
    if code != 0:
        raise SystemExit(f"{path}: load failed with {code}")
    options = project.network().options
    options.set(dadoruvudar.options.time_option.TOTAL_DURATION, DAY)
    return project


def timed_run(project):
    start = time.perf_counter()
    code = project.run_simulation()
    elapsed = time.perf_counter() - start
    if code != 0:
        raise SystemExit(f"run_simulation failed with {code}")
    return elapsed * 1000.0


def one_process(path):
    """What a fresh process measures for one network; printed as one line of JSON."""
    import dadoruvudar

    first = timed_run(loaded_project(dadoruvudar, path))
    later = [timed_run(loaded_project(dadoruvudar, path)) for _ in range(LATER_RUNS)]
    print(json.dumps({"first": first, "later": statistics.median(later)}))


def core_ms(eps_bench, path):
    out = subprocess.run([eps_bench, str(path.parent), path.name, "24"], capture_output=True,
                         text=True, check=True).stdout
    for line in out.splitlines():
        cells = [c.strip() for c in line.strip("|").split("|")]
        if cells and cells[0] == path.name and len(cells) >= 11:
            return float(cells[10])
    raise SystemExit(f"eps_bench gave no row for {path.name}:\n{out}")


def main(argv):
    eps_bench = None
    if len(argv) >= 2 and argv[0] == "--eps-bench":
        eps_bench, argv = argv[1], argv[2:]
    paths = [pathlib.Path(a) for a in argv] or [NETWORKS / "c-town.inp", NETWORKS / "l-town.inp"]
    print("| network, 24 h | first run_simulation ms | later runs ms | core ms (eps_bench) "
          "| run / core | first / later |")
    print("|---|---|---|---|---|---|")
    for path in paths:
        runs = []
        for _ in range(PROCESSES):
            out = subprocess.run([sys.executable, __file__, "--one", str(path)],
                                 capture_output=True, text=True, check=True, env=os.environ).stdout
            runs.append(json.loads(out.strip().splitlines()[-1]))
        first = statistics.median(r["first"] for r in runs)
        later = statistics.median(r["later"] for r in runs)
        core = core_ms(eps_bench, path) if eps_bench else None
        ratio = f"{later / core:.2f}" if core else "-"
        core_text = f"{core:.1f}" if core else "-"
        print(f"| {path.stem} | {first:.1f} | {later:.1f} | {core_text} | {ratio} "
              f"| {first / later:.2f} |")
    return 0


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "--one":
        one_process(pathlib.Path(sys.argv[2]))
        sys.exit(0)
    sys.exit(main(sys.argv[1:]))
