#!/usr/bin/env bash
# Runs the bundled example network through the Python module and prints what the project reports.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir="${BUILD_DIR:-build}"
PYTHONPATH="$PWD/$build_dir${PYTHONPATH:+:$PYTHONPATH}" /usr/bin/python3 examples/run_example.py \
    "${1:-examples/two_loops.inp}"
