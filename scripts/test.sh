#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/timing.sh"
# The tree and its tests take about 10 GB; a linker that finds the disk full
# dies of a bus error, so the free space heads the log.
echo "disk: $(df -h --output=avail "$root" | tail -1 | tr -d ' ') free where the build and its tests take about 10 GB"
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
# Most tests spend more than half their time waiting (for a server to start,
# a reply, a child program): on two cores the suite kept them only 42 % busy
# one per core. Three per core, as far as the memory holds them (about 300 MB
# each), took a quarter less time.
cd "${KX_BUILD_DIR:-$root/build}"
jobs=$(($(nproc) * 3))
memory_jobs=$(awk '/^MemAvailable:/ { print int($2 / 300000) }' /proc/meminfo)
[ "${memory_jobs:-0}" -ge 1 ] && [ "$memory_jobs" -lt "$jobs" ] && jobs=$memory_jobs
# The log of the suite keeps its output, so that the tests that needed
# their second run are named at the end of every run.
suite_log="$PWD/Testing/suite-output.log"
mkdir -p Testing
suite() {
  local rc=0
  ctest --output-on-failure -j"${KX_TEST_JOBS:-$jobs}" --timeout 600 --repeat until-pass:2 2>&1 | tee "$suite_log" ||
    rc=${PIPESTATUS[0]}
  bash "$root/scripts/retried_tests.sh" "$suite_log"
  bash "$root/scripts/suite_leftovers.sh" || true
  return "$rc"
}
step suite suite
