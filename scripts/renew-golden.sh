#!/usr/bin/env bash
# Renews the golden files of the output tests after a deliberate change of the numbers (a
# criterion's ideal value, a solver step): VARD's output file and the classic runvard's result
# lines and output file on the three shipped curves, written by the programs built with the
# tests' fixed clock. Review the difference (git diff) before committing it.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh --target vard_golden_tests --target runvard_classic_golden_tests build
for tests in vard_golden_tests runvard_classic_golden_tests; do
  SAS_RENEW_GOLDEN=1 "build/tests/$tests" >/dev/null
  "build/tests/$tests" --gtest_brief=1
done
git status --short -- vard/tests/golden runvard/classic/tests/golden
