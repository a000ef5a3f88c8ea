#!/usr/bin/env bash
# suite_leftovers_test.sh <script>: a temporary folder holding the roots of an
# ended test (in both places a root is made), of a test that still runs (its
# accounts' folder has a blank in its name), a root being built (no
# firebird.conf yet) and another program's folder; only the ended test's
# roots may go.
set -euo pipefail
script="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
user="$(id -u)"
root() {  # root <folder> <accounts' folder>
  mkdir -p "$1"
  printf '# made by the test\nSecurityDatabase = %s/security3.fdb\n' "$2" > "$1/firebird.conf"
}
mkdir -p "$tmp/live data/Firebird" "$tmp/kx-firebird-$user/kx-firebird-$user-building" "$tmp/other/kx-firebird-$user-nested"
root "$tmp/kx-firebird-$user/kx-firebird-$user-ended1" "$tmp/gone/Firebird"
root "$tmp/kx-firebird-$user-ended2" "$tmp/gone2/Firebird"
root "$tmp/kx-firebird-$user/kx-firebird-$user-live" "$tmp/live data/Firebird"
root "$tmp/other/kx-firebird-$user-nested" "$tmp/gone3/Firebird"
root "$tmp/someone-elses" "$tmp/gone4/Firebird"
out="$(TMPDIR="$tmp" XDG_RUNTIME_DIR= bash "$script")"
fail=0
expect() {  # expect present|absent <path>
  if { [ "$1" = present ] && [ ! -e "$2" ]; } || { [ "$1" = absent ] && [ -e "$2" ]; }; then
    echo "expected $1: $2"
    fail=1
  fi
}
expect absent "$tmp/kx-firebird-$user/kx-firebird-$user-ended1"
expect absent "$tmp/kx-firebird-$user-ended2"
expect present "$tmp/kx-firebird-$user/kx-firebird-$user-live"
expect present "$tmp/kx-firebird-$user/kx-firebird-$user-building"
expect present "$tmp/other/kx-firebird-$user-nested"
expect present "$tmp/someone-elses"
[ "$out" = "leftovers: 2 Firebird roots of ended tests removed" ] || { echo "printed: $out"; fail=1; }
exit "$fail"
