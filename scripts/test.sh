#!/usr/bin/env bash
# Runs every test: the C++ unit tests through CTest, then the Python tests against the module
# just built. Fails when any test fails or when no test ran.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir="${BUILD_DIR:-build}"

ctest --test-dir "$build_dir" --output-on-failure --no-tests=error -j"$(nproc)"

PYTHONPATH="$PWD/$build_dir${PYTHONPATH:+:$PYTHONPATH}" /usr/bin/python3 -m pytest -q tests/python
