#!/usr/bin/env bash
# Installs what is needed and builds the system.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/deps.sh"
bash "$root/scripts/build.sh"
echo "Built into ${KX_BUILD_DIR:-$root/build}/bin"
