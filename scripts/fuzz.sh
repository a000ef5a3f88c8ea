#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz with clang into build-fuzz/ and
# runs each one for a bounded time from its seed corpus (tests/fuzz/corpus/<name>).
# KX_FUZZ_SECONDS: seconds per target (default 10, or tests/fuzz/<name>.seconds; 0 skips).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${KX_FUZZ_BUILD_DIR:-$root/build-fuzz}"
seconds="${KX_FUZZ_SECONDS:-10}"
[ "$seconds" = 0 ] && exit 0
if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz: clang++ is not installed; skipped"
  exit 0
fi
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=true
launcher=()
command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
source "$root/scripts/timing.sh"
# -O1, as AddressSanitizer's makers advise for its builds: the targets build
# in a seventh less time than with -O2.
step fuzz-configure quiet cmake -S "$root/tests/fuzz" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" "${launcher[@]}"
step fuzz-tree cmake --build "$build" -j"${KX_JOBS:-$(nproc)}"
# run_seconds <name>: a target's time. tests/fuzz/<name>.seconds sets a
# target's own time unless KX_FUZZ_SECONDS is given.
run_seconds() {
  if [ -z "${KX_FUZZ_SECONDS:-}" ] && [ -f "$root/tests/fuzz/$1.seconds" ]; then
    cat "$root/tests/fuzz/$1.seconds"
  else
    echo "$seconds"
  fi
}

# run_one <fuzzer>: one target for its time, from its seed corpus.
run_one() {
  local fuzzer="$1" name corpus log run seed
  name="$(basename "$fuzzer" _fuzz)"
  corpus="$build/corpus/$name"   # grows run after run; the seeds stay untouched
  mkdir -p "$corpus"
  for seed in "$root/tests/fuzz/corpus/$name"/*; do
    [ -e "$seed" ] && [ ! -e "$corpus/$(basename "$seed")" ] && cp "$seed" "$corpus/"
  done
  log="$build/$name.log"
  run="$(run_seconds "$name")"
  # A small quarantine: every run allocates afresh, and fresh pages are slow.
  if ! ASAN_OPTIONS="${ASAN_OPTIONS:-quarantine_size_mb=16}" \
      "$fuzzer" -max_total_time="$run" -timeout=10 -rss_limit_mb=2560 \
      -artifact_prefix="$build/" -print_final_stats=1 "$corpus" >"$log" 2>&1; then
    tail -n 80 "$log"
    echo "fuzz: $name failed; the input is in $build/ (crash-*, leak-*, timeout-*)"
    return 1
  fi
  echo "fuzz: $name ran ${run}s"
  grep -E "^(Done|stat::average_exec_per_sec)" "$log" || true
}

# Each target is one process on one core: as many run at once as there are
# cores, so the step takes the time of the longest targets, not of all; the
# longest start first, so that none of them runs alone at the end. Each
# leaves its result in <name>.failed when it fails.
jobs="${KX_JOBS:-$(nproc)}"
rm -f "$build"/*.failed
t0=$(date +%s)
while IFS=' ' read -r _ fuzzer; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  ( run_one "$fuzzer" || touch "$build/$(basename "$fuzzer" _fuzz).failed" ) &
done < <(for f in "$build"/*_fuzz; do echo "$(run_seconds "$(basename "$f" _fuzz)") $f"; done | sort -k1,1nr -k2)
wait
echo "step: fuzz-runs $(($(date +%s) - t0))s"
if compgen -G "$build/*.failed" >/dev/null; then
  echo "fuzz: failed: $(basename -s .failed "$build"/*.failed | tr '\n' ' ')"
  exit 1
fi
