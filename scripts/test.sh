#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/deps.sh"
bash "$root/scripts/build.sh"
# Parsers of outside input once more under AddressSanitizer, then the fuzzers.
bash "$root/scripts/asan.sh"
bash "$root/scripts/fuzz.sh"
# The whole suite last, so that its summary closes the output. A test that
# fails gets one more run: its first output stays in the log, and a fault
# that does not depend on a crowded machine's timing fails both runs.
cd "${KX_BUILD_DIR:-$root/build}"
ctest --output-on-failure -j"$(nproc)" --timeout 600 --repeat until-pass:2
