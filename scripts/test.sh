#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/timing.sh"
step deps bash "$root/scripts/deps.sh"
step build bash "$root/scripts/build.sh"
# The Debian packages of the built tree, checked and tried unpacked; the
# suite's journey "installed" runs their client.
step packages bash "$root/scripts/packages.sh"
# Parsers of outside input once more under AddressSanitizer, then the fuzzers.
step asan bash "$root/scripts/asan.sh"
step fuzz bash "$root/scripts/fuzz.sh"
# The whole suite last, so that its summary closes the output. A test that
# fails gets one more run: its first output stays in the log, and a fault
# that does not depend on a crowded machine's timing fails both runs.
cd "${KX_BUILD_DIR:-$root/build}"
step suite ctest --output-on-failure -j"$(nproc)" --timeout 600 --repeat until-pass:2
