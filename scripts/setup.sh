#!/usr/bin/env bash
# Installs what the suite needs to build and test (as root on Debian), then configures and
# builds into a folder.
#   scripts/setup.sh [--target NAME]... [BUILD_DIR [CMAKE_ARGUMENT...]]
# BUILD_DIR defaults to build; each --target limits the build to that target and what it needs
# (without any, everything is built: programs, tests and benchmarks).
set -euo pipefail
cd "$(dirname "$0")/.."

targets=()
while [[ ${1:-} == --target ]]; do
  targets+=(--target "$2")
  shift 2
done

# octave (octave-cli) is the MEX host the quarn plug-in is tested in; liboctave-dev has its mex.h.
# e2fsprogs and mount make the loop-mounted ext2 disk on which the writers are tested.
packages=(cmake g++ make libgtest-dev libbenchmark-dev libeigen3-dev libboost-math-dev
          gnuplot-x11 xvfb xauth octave liboctave-dev e2fsprogs mount)
missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' \
    || missing+=("$package")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

build_dir=${1:-build}
shift || true
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
cmake --build "$build_dir" -j"$(nproc)" "${targets[@]}"
