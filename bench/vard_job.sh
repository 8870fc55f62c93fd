#!/usr/bin/env bash
# Times one whole job of the engine VARD: a measured-looking curve of 500 points (a sphere of
# radius 40 with 1 % noise), the ALPHA scan and golden section, the final results and the
# Monte-Carlo error estimate, without plots. Not run by ctest.
#
# Usage: bench/vard_job.sh [path/to/VARD] [repetitions]
# Prints the time of every run and the best of them.
set -euo pipefail
program=${1:-$(dirname "$0")/../build/bin/VARD}
repetitions=${2:-5}
if [[ ! -x "$program" ]]; then
  echo "No VARD program at $program; build the tree first." >&2
  exit 1
fi
program=$(realpath "$program")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# s = 0.0008 i, i = 1..500; the noise is Gaussian (Box-Muller) from a fixed seed.
awk 'BEGIN {
  srand(20240611)
  pi = atan2(0, -1); radius = 40; i0 = 4 * pi * radius^3 / 3
  print "Sphere of radius 40, 500 points, 1 % noise"
  for (i = 1; i <= 500; i++) {
    s = 0.0008 * i; x = s * radius
    a = 3 * (sin(x) - x * cos(x)) / (x * x * x)
    exact = i0 * a * a; err = 0.01 * exact
    u = rand(); v = rand(); if (u < 1e-300) u = 1e-300
    printf "%.6e %.6e %.6e\n", s, exact + err * sqrt(-2 * log(u)) * cos(2 * pi * v), err
  }
}' > "$work/sphere.dat"

cat > "$work/vard.cfg" <<'CFG'
Benchmark: one job of 500 points with the error estimate
PRINTER  [ postscr ]
EXPERT   [ none ]
INPUT1   [ sphere.dat ]
INPUT2   [ none ]
NSKIP1   [ 0 ]
NSKIP2   [ 0 ]
OUTPUT   [ vard.out ]
ISCALE   [ 1 ]
DEVIAT   [ 0.0 ]
LKERN    [ No ]
JOBTYP   [ 0 ]
RMAX     [ 80 ]
LZRMIN   [ Yes ]
LZRMAX   [ Yes ]
KERNEL   [ kern.bin ]
IDET     [ 0 ]
NREAL    [ 0 ]
ALPHA    [ 2.0 ]
PLOINP   [ No ]
PLOALPH  [ No ]
PLORES   [ No ]
EVAERR   [ Yes ]
PLOERR   [ No ]
NEXTJOB  [ No ]
CFG

best=""
for ((k = 1; k <= repetitions; k++)); do
  rm -f "$work/vard.out" "$work/kern.bin"
  start=$(date +%s.%N)
  (cd "$work" && "$program" </dev/null >console.txt 2>&1) || {
    echo "VARD failed:" >&2
    cat "$work/console.txt" >&2
    exit 1
  }
  end=$(date +%s.%N)
  seconds=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }')
  echo "run $k: $seconds s"
  if [[ -z "$best" ]] || awk -v a="$seconds" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$seconds; fi
done
grep -q "Real space: Rg" "$work/vard.out" || { echo "The job wrote no results." >&2; exit 1; }
echo "VARD job, 500 points, error estimate on: best of $repetitions runs $best s"
