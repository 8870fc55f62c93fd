#!/usr/bin/env bash
# Times one whole job of the engine VARD: a measured-looking curve of 500 points (a sphere of
# radius 40 with 1 % noise), the ALPHA scan and golden section, the final results and the
# Monte-Carlo error estimate, without plots. Not run by ctest.
#
# Usage: bench/vard_job.sh [path/to/VARD] [repetitions]
# Prints the time of every run and the best of them.
set -euo pipefail
source "$(dirname "$0")/common.sh"
default_program=$(dirname "$0")/../build/bin/VARD
bench_setup "$@"

write_sphere_curve "$work/sphere.dat" 40 0.0008 20240611 0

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

time_runs sh -c 'rm -f vard.out kern.bin && exec "$0"' "$program"
grep -q "Real space: Rg" "$work/vard.out" || { echo "The job wrote no results." >&2; exit 1; }
echo "VARD job, 500 points, error estimate on: best of $repetitions runs $best s"
