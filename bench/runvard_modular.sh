#!/usr/bin/env bash
# Times the modular runvard's whole Dmax search on a measured-looking curve of 500 points (a
# sphere of radius 50 with 1 % noise, s·R up to 12, Rg from the closed form) beside the classic
# runvard on the same file and Rg, and counts the engine runs of one search from outside: every
# run of the modular engine opens the data file twice (once to count the points, once to fill
# its dataset), so the runs are half the opens that strace sees.
# Not run by ctest; the count needs strace (apt-get install strace).
#
# Usage: bench/runvard_modular.sh [path/to/modular/runvard] [repetitions] [path/to/classic/runvard]
set -euo pipefail
source "$(dirname "$0")/common.sh"
default_program=$(dirname "$0")/../build/bin/modular/runvard
classic=$(realpath "${3:-$(dirname "$0")/../build/bin/classic/runvard}")
bench_setup "$@"

write_sphere_curve "$work/sphere.dat" 50 0.00048 20261214 1e-4
rg=$(awk 'BEGIN { printf "%.4f", sqrt(0.6) * 50 }')

# The smallest user + system CPU seconds of `repetitions` runs of the command in `work`.
best_cpu() {
  local best_seconds="" run seconds TIMEFORMAT='%3U %3S'
  for ((run = 1; run <= repetitions; run++)); do
    seconds=$({ time (cd "$work" && "$@" </dev/null >/dev/null 2>&1); } 2>&1 | awk '{ printf "%.3f", $1 + $2 }')
    if [[ -z "$best_seconds" ]] || awk -v a="$seconds" -v b="$best_seconds" 'BEGIN { exit !(a < b) }'; then
      best_seconds=$seconds
    fi
  done
  echo "$best_seconds"
}

echo "modular runvard, 500 points, Rg $rg:"
time_runs "$program" -r "$rg" sphere.dat -o sphere.out
echo "modular runvard: best wall of $repetitions runs $best s, best CPU $(best_cpu "$program" -r "$rg" sphere.dat) s"
echo "classic runvard, same file and Rg:"
time_runs "$classic" -r "$rg" sphere.dat -o classic.out
echo "classic runvard: best wall of $repetitions runs $best s, best CPU $(best_cpu "$classic" -r "$rg" sphere.dat -o classic.out) s"

cd "$work"
echo "modular: $("$program" -r "$rg" sphere.dat | tr -s ' ' | tr '\n' ' ')"
echo "classic: $("$classic" -r "$rg" sphere.dat -o classic.out | tr -s ' ' | tr '\n' ' ')"
if command -v strace >/dev/null; then
  strace -f -e trace=openat -o trace.txt "$program" -r "$rg" sphere.dat >/dev/null
  opens=$(grep -c '"sphere.dat"' trace.txt)
  echo "modular engine runs: $((opens / 2)) ($opens opens of the data file)"
else
  echo "modular engine runs: not counted (strace is not installed)"
fi
