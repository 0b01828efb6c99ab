#!/usr/bin/env bash
# Runs every test: the C++ unit tests through CTest, then the Python tests against the module
# just built. Fails when any test fails or when no test ran.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir="${BUILD_DIR:-build}"

ctest --test-dir "$build_dir" --output-on-failure --no-tests=error -j"$(nproc)"

# A test that runs past its time limit fails the run rather than stalling it.
PYTHONPATH="$PWD/$build_dir${PYTHONPATH:+:$PYTHONPATH}" /usr/bin/python3 -m pytest -q --timeout=120 \
    tests/python
