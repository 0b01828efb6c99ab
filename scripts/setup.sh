#!/usr/bin/env bash
# Installs the Debian packages the project needs (only those missing), then configures and
# builds the engine, the tests and the Python module into build/.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(cmake g++ make clang-format pybind11-dev python3-dev python3-pytest python3-pytest-timeout libgtest-dev libmetis-dev)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo_cmd=""
    [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
    $sudo_cmd apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y "${missing[@]}"
fi

build_dir="${BUILD_DIR:-build}"
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DPython_EXECUTABLE=/usr/bin/python3 "$@"
cmake --build "$build_dir" -j"$(nproc)"
