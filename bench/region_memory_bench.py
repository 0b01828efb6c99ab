"""Memory over district regenerations, and the time of a deep chain of district parents.

Regenerations: a 100 x 100 grid of junctions (10,001 nodes with its reservoir) cut into 64
districts by recursive bisection again and again from Python (`generate_from`, which replaces
the top-level districts each time); the process's resident memory after the first and after
each later milestone, up to 1,000 regenerations.

Chain: a file of 100,000 districts, each the parent of the next ([REGION] and [DMA] lines);
the time to load it, to read the deepest district's level, and to delete the deepest district,
then the one halfway down (with the 50,000 below it), then the top one.

Run from the project root with the module built:

    PYTHONPATH=build /usr/bin/python3 bench/region_memory_bench.py [regenerations] [depth]
"""

import os
import sys
import tempfile
import time

import dadoruvudar as d


def rss_mb():
    with open("/proc/self/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024.0
    return float("nan")


def grid(side):
    lines = ["[JUNCTIONS]"]
    lines += [f"J{r}_{c} 0 1" for r in range(side) for c in range(side)]
    lines += ["[RESERVOIRS]", "R 100", "[PIPES]", "PR R J0_0 10 12 100"]
    for r in range(side):
        for c in range(side):
            if c + 1 < side:
                lines.append(f"H{r}_{c} J{r}_{c} J{r}_{c + 1} 100 12 100")
            if r + 1 < side:
                lines.append(f"V{r}_{c} J{r}_{c} J{r + 1}_{c} 100 12 100")
    lines += ["[COORDINATES]"]
    lines += [f"J{r}_{c} {100 * c} {100 * r}" for r in range(side) for c in range(side)]
    lines += ["R -100 0"]
    return "\n".join(lines) + "\n"


def chain(depth):
    lines = ["[JUNCTIONS]", "J1 0 1", "[RESERVOIRS]", "R 100", "[PIPES]", "P R J1 10 12 100"]
    lines += ["[REGION]"] + [f"D{i} DMA" for i in range(depth)]
    lines += ["[DMA]"] + [f"D{i} D{i - 1}" for i in range(1, depth)]
    return "\n".join(lines) + "\n"


def load(text, folder):
    path = os.path.join(folder, "net.inp")
    with open(path, "w") as f:
        f.write(text)
    p = d.project()
    start = time.perf_counter()
    code = p.load(path)
    return p, code, time.perf_counter() - start


def regenerations(count, folder):
    p, code, _ = load(grid(100), folder)
    assert code == 0, code
    n = p.network()
    options = d.partition_options()
    options.partition_count = 64
    csr = d.csr_options()
    milestones = {1, 10, 100, 250, 500, 750, count}
    first = None
    print("| regenerations | RSS MB | over the first MB |")
    print("|---|---|---|")
    start = time.perf_counter()
    for k in range(1, count + 1):
        assert len(d.district_metering_area.generate_from(n, csr, options)) == 64
        if k in milestones:
            now = rss_mb()
            first = now if first is None else first
            print(f"| {k} | {now:.1f} | {now - first:+.1f} |")
    print(f"\n{count} regenerations of 64 districts: {time.perf_counter() - start:.1f} s\n")


def deep_chain(depth, folder):
    p, code, seconds = load(chain(depth), folder)
    assert code == 0, code
    n = p.network()
    print(f"| {depth}-deep chain | s |")
    print("|---|---|")
    print(f"| load | {seconds:.3f} |")
    start = time.perf_counter()
    level = n.region(f"D{depth - 1}").level
    print(f"| level of the deepest ({level}) | {time.perf_counter() - start:.3f} |")
    for name in (f"D{depth - 1}", f"D{depth // 2}", "D0"):
        region = n.region(name)
        before = len(n.regions)
        start = time.perf_counter()
        assert n.delete_region(region)
        seconds = time.perf_counter() - start
        print(f"| delete {name} ({before - len(n.regions)} districts) | {seconds:.3f} |")


def main():
    count = int(sys.argv[1]) if len(sys.argv) > 1 else 1000
    depth = int(sys.argv[2]) if len(sys.argv) > 2 else 100000
    with tempfile.TemporaryDirectory() as folder:
        regenerations(count, folder)
        deep_chain(depth, folder)


if __name__ == "__main__":
    main()
