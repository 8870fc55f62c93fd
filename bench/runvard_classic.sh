#!/usr/bin/env bash
# Times the classic runvard on a measured-looking curve of 500 points (a sphere of radius 50
# with 1 % noise, s·R up to 12) and counts the engine calls of one run: every call of the
# engine's batch form opens the data file once more, after the front end's own loader (the calls
# without an output file then take the curve an earlier call prepared, when the file is as it was).
# With a second program (an earlier build, say), both run in turn and their median CPU times
# are compared. Not run by ctest; the count needs strace (apt-get install strace).
#
# Usage: bench/runvard_classic.sh [path/to/runvard] [repetitions] [path/to/baseline/runvard]
set -euo pipefail
source "$(dirname "$0")/common.sh"
default_program=$(dirname "$0")/../build/bin/classic/runvard
bench_setup "$@"
baseline=""
if [[ -n "${3:-}" ]]; then baseline=$(realpath "$3"); fi

write_sphere_curve "$work/sphere.dat" 50 0.00048 20261214 1e-4

time_runs "$program" sphere.dat
echo "runvard, 500 points: best wall time of $repetitions runs $best s"
run_on_sphere() { "$1" sphere.dat; }
export -f run_on_sphere
compare_cpu "runvard, 500 points" run_on_sphere "$program" "$baseline"
cd "$work"
"$program" sphere.dat
if [[ -n "$baseline" ]]; then
  "$baseline" sphere.dat >baseline.txt
  "$program" sphere.dat | cmp -s - baseline.txt && echo "result lines: the same as the baseline's" ||
    echo "result lines: DIFFERENT from the baseline's"
fi

if command -v strace >/dev/null; then
  strace -f -e trace=openat -o trace.txt "$program" sphere.dat >/dev/null
  opens=$(grep -c '"sphere.dat"' trace.txt)
  echo "engine calls: $((opens - 1))"
else
  echo "engine calls: not counted (strace is not installed)"
fi
