#!/usr/bin/env bash
# Installs what is missing, builds, and runs the suite's main job on a shipped example, in a
# copy of examples/sphere: tolmar gives the Guinier analysis of the sphere curve, then the
# classic runvard finds Dmax with the Rg that tolmar found and writes the engine output file,
# and the modular runvard does the same and writes its 5.0 file.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

# Only the programs are built here (the tests are built by scripts/run-tests.sh), and the curve
# writer build/bin/sphere_curve that the README's figures use.
targets=()
for program in VARD runvard_classic_program runvard_modular_program tolmar outplot vistrel quarn sphere_curve; do
  targets+=(--target "$program")
done
scripts/setup.sh "${targets[@]}" build

work=$(mktemp -d)
cp examples/sphere/* "$work"
echo "Guinier analysis of the sphere curve by tolmar:"
(cd "$work" && "$root/build/bin/tolmar" sphere.dat </dev/null)

# tolmar's csv form: a header line naming the columns, then one line per file.
rg=$(cd "$work" && "$root/build/bin/tolmar" --format csv sphere.dat </dev/null | awk -F, '
  NR == 1 { for (i = 1; i <= NF; i++) if ($i == "Rg") column = i; next }
  column && $1 == "sphere.dat" { print $column; exit }')
if [[ ! "$rg" =~ ^[0-9]+([.][0-9]*)?([eE][-+]?[0-9]+)?$ ]]; then
  echo "tolmar gave no usable Rg for sphere.dat (got '$rg')" >&2
  exit 1
fi
echo
echo "The classic runvard with tolmar's Rg $rg:"
classic=$(cd "$work" && "$root/build/bin/classic/runvard" -r "$rg" sphere.dat </dev/null)
echo "$classic"
echo
echo "The modular runvard with the same Rg:"
modular=$(cd "$work" && "$root/build/bin/modular/runvard" -r "$rg" sphere.dat -o sphere_modular.out </dev/null)
echo "$modular"

echo
echo "Result lines of both runvards:"
echo "  classic:$(tr -s ' ' <<<"$classic" | tr '\n' ' ')"
echo "  modular:$(tr -s ' ' <<<"$modular" | tr '\n' ' ')"
echo
echo "Engine output files: $work/sphere.out (classic), $work/sphere_modular.out (modular, layout 5.0)"
echo "The interactive engine runs on the same folder with: (cd $work && $root/build/bin/VARD)"
