#!/usr/bin/env bash
# Reproduces the figures that README.md gives for the two runvards. Every figure is taken over
# several noise draws (seeds) of the curve of a homogeneous sphere of radius 40 (true Rg 30.98,
# true Dmax 80) with 1 % noise, s running evenly from one step up to s R = 12, as written by
# build/bin/sphere_curve; for each it prints the median, mean, standard deviation (sd) and range
# over the seeds. It builds the three programs it runs first. Not run by ctest; all figures
# together take ten to twenty minutes, the longer on a busy machine, most of it in the classic
# scans beyond the range of the computation and the modular runs on 10,000 points.
#
# Usage: bench/readme_figures.sh [--build BUILD_DIR] [FIGURE...]
#   FIGURE: classic-rg, classic-out-of-range, modular-dmax, modular-guinier, modular-time
#   (default: all of them, in this order); BUILD_DIR defaults to build.
set -euo pipefail
root=$(realpath "$(dirname "$0")/..")
build=$root/build
if [[ ${1:-} == --build ]]; then
  build=$(realpath "${2:?--build needs a folder}")
  shift 2
fi
known=(classic-rg classic-out-of-range modular-dmax modular-guinier modular-time)
figures=("$@")
if ((${#figures[@]} == 0)); then figures=("${known[@]}"); fi
for figure in "${figures[@]}"; do
  if [[ " ${known[*]} " != *" $figure "* ]]; then
    echo "Unknown figure '$figure': give any of ${known[*]}" >&2
    exit 1
  fi
done

if [[ ! -f "$build/CMakeCache.txt" ]]; then cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null; fi
cmake --build "$build" -j"$(nproc)" --target sphere_curve runvard_classic_program runvard_modular_program >/dev/null
curve_writer=$build/bin/sphere_curve
classic=$build/bin/classic/runvard
modular=$build/bin/modular/runvard

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

radius=40
true_rg=$(awk -v r=$radius 'BEGIN { printf "%.4f", sqrt(0.6) * r }')
true_dmax=$((2 * radius))

# Prints "LABEL: median M, mean A, sd S, range LO to HI (N values)" for the numbers on standard
# input, with DIGITS significant digits (default 3).
summary() {
  sort -g | awk -v label="$1" -v digits="${2:-3}" '
    { value[NR] = $1; sum += $1 }
    END {
      if (NR == 0) { printf "%s: no values\n", label; exit }
      mean = sum / NR
      for (i = 1; i <= NR; i++) squares += (value[i] - mean) ^ 2
      sd = NR > 1 ? sqrt(squares / (NR - 1)) : 0
      median = NR % 2 ? value[(NR + 1) / 2] : (value[NR / 2] + value[NR / 2 + 1]) / 2
      f = "%." digits "g"
      printf "%s: median " f ", mean " f ", sd " f ", range " f " to " f " (%d values)\n",
             label, median, mean, sd, value[1], value[NR], NR
    }'
}

# Runs the command once, its output in run.out and run.err, and sets `status` and `seconds`, the
# CPU seconds (user + system) of the run: unlike its wall time, they hardly grow when other work
# shares the machine, and the programs run on one core.
timed_run() {
  local TIMEFORMAT='%3U %3S' times
  status=0
  times=$({ time "$@" </dev/null >run.out 2>run.err; } 2>&1) || status=$?
  seconds=$(awk '{ printf "%.3f", $1 + $2 }' <<<"$times")
}

# The word after the label LABEL in run.out (the runvards' result lines).
result_value() { awk -v label="$1" '{ for (i = 1; i < NF; i++) if ($i == label) { print $(i + 1); exit } }' run.out; }

# The classic runvard's own Rg estimate (15 points after the skips) and its Dmax on curves of
# 300, 1000 and 10,000 points; a run that finds no Rg (status 2) has neither.
classic_rg() {
  local points seed failed
  echo "classic runvard without -r, sphere R = $radius (Rg $true_rg, Dmax $true_dmax), seeds 1-20:"
  for points in 300 1000 10000; do
    : >rg.txt
    : >dmax.txt
    failed=0
    for seed in $(seq 1 20); do
      "$curve_writer" curve.dat $radius $points "$seed"
      timed_run "$classic" curve.dat -o NULx
      if ((status != 0)); then
        failed=$((failed + 1))
        continue
      fi
      awk '$1 == "Guinier" { print $3 }' run.out >>rg.txt
      awk '$1 == "Dmax" { print $3 }' run.out >>dmax.txt
    done
    summary "  $points points, Rg" <rg.txt
    summary "  $points points, Dmax" <dmax.txt
    echo "  $points points, runs that ended with a status other than 0: $failed"
  done
}

# The classic runvard's whole scan on a curve beyond the range of the computation: the
# intensities and errors of the 300-point curve times 1e297 (up to about 1e300).
classic_out_of_range() {
  local seed normal
  echo "classic runvard, 300 points with intensities near 1e300, seeds 1-5:"
  : >trials.txt
  : >seconds.txt
  : >ratio.txt
  for seed in $(seq 1 5); do
    "$curve_writer" curve.dat $radius 300 "$seed"
    awk 'NR == 1 { print; next } { printf "%.7e %.7e %.7e\n", $1, $2 * 1e297, $3 * 1e297 }' curve.dat >huge.dat
    # The same curve unscaled: the median of five normal runs.
    normal=$(for _ in 1 2 3 4 5; do timed_run "$classic" curve.dat -o NULx; echo "$seconds"; done | summary x 6 |
             sed 's/.*median \([^,]*\),.*/\1/')
    timed_run "$classic" huge.dat -o NULx
    if ((status != 3)); then
      echo "  seed $seed: status $status, not 3" >&2
      continue
    fi
    sed -n 's/.* in \([0-9]*\) of the [0-9]* trial runs.*/\1/p' run.err >>trials.txt
    echo "$seconds" >>seconds.txt
    awk -v a="$seconds" -v b="$normal" 'BEGIN { print a / b }' >>ratio.txt
  done
  summary "  trial runs" 4 <trials.txt
  summary "  CPU seconds" <seconds.txt
  summary "  times the CPU seconds of a normal run on the unscaled curve" <ratio.txt
}

# The modular runvard's Dmax, relative to 2R, and its real-space Rg on 300-point curves, with the
# sphere's Rg and with it rounded to 31: the figure moves with the Rg given.
modular_dmax() {
  local rg seed
  for rg in "$true_rg" 31; do
    echo "modular runvard -r $rg, 300 points, seeds 1-20:"
    : >bias.txt
    : >rg.txt
    for seed in $(seq 1 20); do
      "$curve_writer" curve.dat $radius 300 "$seed"
      timed_run "$modular" -r "$rg" curve.dat
      if ((status != 0)); then
        echo "  seed $seed: status $status" >&2
        continue
      fi
      awk -v d="$(result_value dmax:)" -v t=$true_dmax 'BEGIN { print 100 * (d / t - 1) }' >>bias.txt
      awk -v g="$(result_value Vard:)" -v t="$true_rg" 'BEGIN { x = 100 * (g / t - 1); print x < 0 ? -x : x }' >>rg.txt
    done
    summary "  Dmax above 2R, per cent" <bias.txt
    summary "  real-space Rg (Vard:) off the sphere's, per cent" <rg.txt
  done
}

# The modular runvard's Guinier: and Vard: values as the curve gets denser (its first s closer
# to 0), and on 10,000 points with the first 33 points left out (--first=34).
modular_guinier() {
  local case points seeds first seed
  echo "modular runvard -r $true_rg, Guinier: and Vard: by the number of points:"
  for case in "300 5 1" "1000 5 1" "3000 5 1" "10000 3 1" "10000 3 34"; do
    read -r points seeds first <<<"$case"
    : >guinier.txt
    : >vard.txt
    for seed in $(seq 1 "$seeds"); do
      "$curve_writer" curve.dat $radius "$points" "$seed"
      timed_run "$modular" -r "$true_rg" --first="$first" curve.dat
      if ((status != 0)); then
        echo "  $points points, seed $seed: status $status" >&2
        continue
      fi
      result_value Guinier: >>guinier.txt
      result_value Vard: >>vard.txt
    done
    summary "  $points points, --first=$first, seeds 1-$seeds, Guinier" 4 <guinier.txt
    summary "  $points points, --first=$first, seeds 1-$seeds, Vard" 4 <vard.txt
  done
}

# The CPU time of one modular run by the number of points (seed 1, three runs each).
modular_time() {
  local points
  echo "modular runvard -r $true_rg, seed 1, CPU seconds of three runs:"
  for points in 500 1660 10000; do
    "$curve_writer" curve.dat $radius "$points" 1
    for _ in 1 2 3; do
      timed_run "$modular" -r "$true_rg" curve.dat
      echo "$seconds"
    done | summary "  $points points"
  done
}

# Each figure runs the function of its name, dashes made underscores.
for figure in "${figures[@]}"; do "${figure//-/_}"; done
