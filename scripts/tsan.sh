#!/usr/bin/env bash
# Builds the daemon's tests and the programs they start (KxSrv4, schemer)
# with ThreadSanitizer into build-tsan/ and runs the tests of the daemon's
# threads: its routes and sessions, the pool's order, its framing, its stop
# on a signal and the idle pause. Any report fails the run (scripts/tsan.supp
# names what is left out and why).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${KX_TSAN_BUILD_DIR:-$root/build-tsan}"
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=true CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"
source "$root/scripts/timing.sh"
flags="-fsanitize=thread"
step tsan-configure quiet cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKX_BUILD_BENCH=OFF -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="$flags" -DCMAKE_SHARED_LINKER_FLAGS="$flags"
step tsan-tree cmake --build "$build" -j"${KX_JOBS:-$(nproc)}" \
  --target runtime_nettests KxSrv4 schemer kxdblist sqlgate_firebird
export TSAN_OPTIONS="halt_on_error=0 exitcode=66 report_signal_unsafe=0 suppressions=$root/scripts/tsan.supp"
tests="DaemonRoutes.*:DaemonTest.*:Lines/DaemonFramingTest.*:Signals/KxSrv4StopTest.*:KxSrv4.*"
tests+=":IdleServer.*:PoolLoginFailure.*:Threads/PooledOrder.*:ReplacedDatabase.*"
log="$build/tsan.log"
status=0
step tsan-run "$build/bin/runtime_nettests" --gtest_brief=1 --gtest_filter="$tests" > "$log" 2>&1 || status=$?
reports="$(grep -c 'WARNING: ThreadSanitizer' "$log" || true)"
if [ "$status" -ne 0 ] || [ "$reports" -ne 0 ]; then
  grep -B2 -A40 'WARNING: ThreadSanitizer\|FAILED' "$log" | head -200 >&2
  echo "tsan: $reports reports, exit $status (the whole log: $log)" >&2
  exit 1
fi
echo "tsan: the daemon's tests passed with no report"
