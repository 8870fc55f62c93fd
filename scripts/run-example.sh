#!/usr/bin/env bash
# Installs what is missing, builds, and runs the engine VARD on the sphere example in a copy of
# its folder: vard.cfg answers every question, so the run needs no one at the console.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

scripts/setup.sh build

work=$(mktemp -d)
cp examples/sphere/* "$work"
# Without a controlling terminal gnuplot's pause after each plot waits for no one; on a virtual
# display (when xvfb-run is there) the plots need no screen either.
runner=(setsid -w)
if command -v xvfb-run >/dev/null; then
  runner=(xvfb-run -a "${runner[@]}")
else
  unset DISPLAY
fi
(cd "$work" && "${runner[@]}" "$root/build/bin/VARD" </dev/null)

echo
echo "Engine output file:          $work/sphere.out"
if [[ -f "$work/gnu-capture" ]]; then echo "Plot of the input data (PS): $work/gnu-capture"; fi
echo "Example folder (a copy):     $work"
