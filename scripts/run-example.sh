#!/usr/bin/env bash
# Installs what is missing, builds, and runs the most complete program on a shipped example.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh build
echo "The utility library is built (build/util/libutil.a); no program of the suite exists yet."
