#!/usr/bin/env bash
# Removes the Firebird roots that the suite's programs left behind. Every
# test's data folder gives the programs it starts a root of their own in the
# temporary folder (their firebird.conf names that folder's accounts), and a
# machine that runs the suite day after day would fill its disk with them.
# A root whose accounts' folder is gone serves no one: its test has ended.
set -euo pipefail
tmp="${TMPDIR:-/tmp}"
user="$(id -u)"
bases=()
for base in "$tmp" "$tmp/kx-firebird-$user" "${XDG_RUNTIME_DIR:-}"; do
  [ -n "$base" ] && [ -d "$base" ] && bases+=("$base")
done
[ "${#bases[@]}" -gt 0 ] || exit 0
orphans() {
  { find "${bases[@]}" -mindepth 1 -maxdepth 1 -type d -user "$user" -name "kx-firebird-$user-*" -print0 2>/dev/null || true; } |
    sed -z 's|$|/firebird.conf|' |
    { xargs -0 -r grep -H '^SecurityDatabase = ' 2>/dev/null || true; } |
    while IFS= read -r line; do
      accounts="${line#*:SecurityDatabase = }"
      conf="${line%%:SecurityDatabase = *}"
      [ -d "${accounts%/*}" ] || printf '%s\0' "${conf%/firebird.conf}"
    done
}
mapfile -d '' -t found < <(orphans)
[ "${#found[@]}" -eq 0 ] || rm -rf -- "${found[@]}"
echo "leftovers: ${#found[@]} Firebird roots of ended tests removed"
