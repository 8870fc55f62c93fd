#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once in a Release build, once more
# under AddressSanitizer and UndefinedBehaviorSanitizer. Exits non-zero when anything fails.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh build
ctest --test-dir build --output-on-failure -j"$(nproc)"

# The second pass has a temporary folder of its own whose path is more than 150 characters
# long, as a user's own TMPDIR may be: the tests keep every name they hand a program within
# what it reads, and must leave the folder empty. Like /tmp, it lets every user in.
long_tmp=$(mktemp -d)
trap 'rm -rf "$long_tmp"' EXIT
tmp=$long_tmp
while ((${#tmp} < 150)); do
  tmp+=/a-temporary-folder-of-its-own
  mkdir "$tmp"
done
find "$long_tmp" -type d -exec chmod 755 {} +
chmod 1777 "$tmp"

scripts/setup.sh build-sanitize -DSAS_SANITIZE=ON
TMPDIR=$tmp ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-sanitize --output-on-failure -j"$(nproc)"
if [[ -n $(ls -A "$tmp") ]]; then
  echo "The tests left files in their temporary folder $tmp:" >&2
  ls -A "$tmp" >&2
  exit 1
fi
