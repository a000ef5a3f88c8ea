#!/usr/bin/env bash
# Builds the tests that feed damaged outside input to our parsers with
# AddressSanitizer and UBSan (-DKX_SANITIZE=ON) into build-asan/ and runs them.
# Add a test target to `targets` when its code reads untrusted bytes.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${KX_ASAN_BUILD_DIR:-$root/build-asan}"
targets=(
  common_hk_streams_test
  common_lh5_codec_test
  common_stream_cipher_test
  common_line_reader_test
  common_line_protocol_test
  common_file_formats_test
  common_expr_evaluator_test
  common_expression_evaluation_test
  runtime_daemon_nettest
)
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=true CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKX_SANITIZE=ON -DKX_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j"${KX_JOBS:-$(nproc)}" --target "${targets[@]}"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
for t in "${targets[@]}"; do
  echo "asan: $t"
  "$build/bin/$t" --gtest_brief=1
done
