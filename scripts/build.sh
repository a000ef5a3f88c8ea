#!/usr/bin/env bash
# Configures and builds the tree into build/ (or $KX_BUILD_DIR).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${KX_BUILD_DIR:-$root/build}"
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=true CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"
source "$root/scripts/timing.sh"
# Test programs are compiled unoptimised, with line tables for their failures:
# their time goes into the libraries they test (those keep the build type's
# flags), and -O1 makes them a quarter dearer to compile. Arguments given to
# this script come later and win.
step configure quiet cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${KX_BUILD_TYPE:-RelWithDebInfo}" \
  -DKX_TEST_COMPILE_OPTIONS="-O0;-g1" "$@"
step main-tree cmake --build "$build" -j"${KX_JOBS:-$(nproc)}"
