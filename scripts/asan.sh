#!/usr/bin/env bash
# Builds the tests of our parsers of outside input (common_parser_tests, its
# files listed in tests/common/CMakeLists.txt) with AddressSanitizer and UBSan
# (-DKX_SANITIZE=ON) into build-asan/ and runs them. Only that program and
# the libraries it links are built, so the step stays small as the tree grows.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${KX_ASAN_BUILD_DIR:-$root/build-asan}"
targets=(common_parser_tests)
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=true CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"
source "$root/scripts/timing.sh"
# The test program and the libraries it tests are unoptimised (see KX_OPTIMIZE).
step asan-configure quiet cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKX_SANITIZE=ON -DKX_BUILD_BENCH=OFF
step asan-tree cmake --build "$build" -j"${KX_JOBS:-$(nproc)}" --target "${targets[@]}"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
# Each program runs in as many shards side by side as there are cores.
shards="${KX_JOBS:-$(nproc)}"
run_shards() {
  local t="$1" i failed=0
  for ((i = 0; i < shards; i++)); do
    GTEST_TOTAL_SHARDS=$shards GTEST_SHARD_INDEX=$i "$build/bin/$t" --gtest_brief=1 &
  done
  for ((i = 0; i < shards; i++)); do wait -n || failed=1; done
  return $failed
}
for t in "${targets[@]}"; do
  echo "asan: $t"
  step "asan-run $t" run_shards "$t"
done
