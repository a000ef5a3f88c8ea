#!/usr/bin/env bash
# Configures and builds the tree into build/ (or $KX_BUILD_DIR).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${KX_BUILD_DIR:-$root/build}"
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=true CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"
source "$root/scripts/timing.sh"
# Arguments given to this script come last and win.
step configure quiet cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${KX_BUILD_TYPE:-RelWithDebInfo}" "$@"
step main-tree cmake --build "$build" -j"${KX_JOBS:-$(nproc)}"
