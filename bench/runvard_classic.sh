#!/usr/bin/env bash
# Times the classic runvard on a measured-looking curve of 500 points (a sphere of radius 50
# with 1 % noise, s·R up to 12) and counts the engine calls of one run: every call of the
# engine's batch form reads the data file once more, after the front end's own loader.
# Not run by ctest; the count needs strace (apt-get install strace).
#
# Usage: bench/runvard_classic.sh [path/to/runvard] [repetitions]
set -euo pipefail
source "$(dirname "$0")/common.sh"
default_program=$(dirname "$0")/../build/bin/classic/runvard
bench_setup "$@"

write_sphere_curve "$work/sphere.dat" 50 0.00048 20261214 1e-4

time_runs "$program" sphere.dat
echo "runvard, 500 points: best of $repetitions runs $best s"
cd "$work"
"$program" sphere.dat

if command -v strace >/dev/null; then
  strace -f -e trace=openat -o trace.txt "$program" sphere.dat >/dev/null
  opens=$(grep -c '"sphere.dat"' trace.txt)
  echo "engine calls: $((opens - 1))"
else
  echo "engine calls: not counted (strace is not installed)"
fi
