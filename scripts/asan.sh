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
# The test program is unoptimised (the tree's default); the libraries it tests
# keep the sanitizer build's -O1.
step asan-configure quiet cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKX_SANITIZE=ON -DKX_BUILD_BENCH=OFF
step asan-tree cmake --build "$build" -j"${KX_JOBS:-$(nproc)}" --target "${targets[@]}"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
for t in "${targets[@]}"; do
  echo "asan: $t"
  step "asan-run $t" "$build/bin/$t" --gtest_brief=1
done
