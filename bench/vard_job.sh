#!/usr/bin/env bash
# Times one whole job of the engine VARD: a measured-looking curve of 500 points (a sphere of
# radius 40 with 1 % noise), the ALPHA scan and golden section, the final results and the
# Monte-Carlo error estimate, without plots. With a second program (an earlier build, say), both
# run in turn, their median CPU times are compared and their output files checked to be the same
# but for the banner's date-time line. Not run by ctest.
#
# Usage: bench/vard_job.sh [path/to/VARD] [repetitions] [path/to/baseline/VARD]
# Prints the time of every run, the best of them and the median CPU time.
set -euo pipefail
source "$(dirname "$0")/common.sh"
default_program=$(dirname "$0")/../build/bin/VARD
bench_setup "$@"
baseline=""
if [[ -n "${3:-}" ]]; then baseline=$(realpath "$3"); fi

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
# One job from scratch: no output or kernel file left by the run before.
run_job() { rm -f vard.out kern.bin && "$1"; }
export -f run_job
compare_cpu "VARD job, 500 points" run_job "$program" "$baseline"
if [[ -n "$baseline" ]]; then
  cd "$work"
  run_job "$program" </dev/null >/dev/null && grep -v '^ *[0-9][0-9]-[A-Z][a-z][a-z]-[0-9]* ' vard.out >program.out
  run_job "$baseline" </dev/null >/dev/null && grep -v '^ *[0-9][0-9]-[A-Z][a-z][a-z]-[0-9]* ' vard.out >baseline.out
  # The Monte-Carlo errors are seeded from the clock's minutes and seconds: two runs in the same
  # second agree; a comparison across a second's change reports a difference in the errors.
  cmp -s program.out baseline.out && echo "output file: the same as the baseline's (date line aside)" ||
    echo "output file: differs from the baseline's (the error estimate's seed is the clock's second)"
fi
