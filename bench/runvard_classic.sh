#!/usr/bin/env bash
# Times the classic runvard on a measured-looking curve of 500 points (a sphere of radius 50
# with 1 % noise, s·R up to 12) and counts the engine calls of one run: every call of the
# engine's batch form reads the data file once more, after the front end's own loader.
# Not run by ctest; the count needs strace (apt-get install strace).
#
# Usage: bench/runvard_classic.sh [path/to/runvard] [repetitions]
set -euo pipefail
program=${1:-$(dirname "$0")/../build/bin/classic/runvard}
repetitions=${2:-5}
if [[ ! -x "$program" ]]; then
  echo "No runvard program at $program; build the tree first." >&2
  exit 1
fi
program=$(realpath "$program")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# s = 0.00048 i, i = 1..500; Gaussian noise (Box-Muller) from a fixed seed.
awk 'BEGIN {
  srand(20261214)
  pi = atan2(0, -1); radius = 50; i0 = 4 * pi * radius^3 / 3
  print "Sphere of radius 50, 500 points, 1 % noise"
  for (i = 1; i <= 500; i++) {
    s = 0.00048 * i; x = s * radius
    a = 3 * (sin(x) - x * cos(x)) / (x * x * x)
    exact = i0 * a * a; err = 0.01 * exact + 1e-4 * i0
    u = rand(); v = rand(); if (u < 1e-300) u = 1e-300
    printf "%.6e %.6e %.6e\n", s, exact + err * sqrt(-2 * log(u)) * cos(2 * pi * v), err
  }
}' > "$work/sphere.dat"

cd "$work"
best=""
for ((run = 1; run <= repetitions; run++)); do
  start=$(date +%s.%N)
  "$program" sphere.dat >/dev/null
  seconds=$(awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { print b - a }')
  printf 'run %d: %.3f s\n' "$run" "$seconds"
  best=$(awk -v s="$seconds" -v b="$best" 'BEGIN { print (b == "" || s < b) ? s : b }')
done
printf 'best of %d: %.3f s\n' "$repetitions" "$best"
"$program" sphere.dat

if command -v strace >/dev/null; then
  strace -f -e trace=openat -o trace.txt "$program" sphere.dat >/dev/null
  opens=$(grep -c '"sphere.dat"' trace.txt)
  echo "engine calls: $((opens - 1))"
else
  echo "engine calls: not counted (strace is not installed)"
fi
