#!/usr/bin/env bash
# Installs what is missing, builds, and runs the suite's main job on a shipped example: the
# classic runvard finds Dmax for the sphere curve of examples/sphere and writes the engine
# output file, in a copy of that folder; tolmar then gives the Guinier analysis of that curve.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

scripts/setup.sh build

work=$(mktemp -d)
cp examples/sphere/* "$work"
(cd "$work" && "$root/build/bin/classic/runvard" sphere.dat </dev/null)
echo
echo "Guinier analysis of the same curve by tolmar:"
(cd "$work" && "$root/build/bin/tolmar" sphere.dat </dev/null)

echo
echo "Engine output file: $work/sphere.out"
echo "The interactive engine runs on the same folder with: (cd $work && $root/build/bin/VARD)"
