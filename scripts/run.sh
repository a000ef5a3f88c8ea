#!/usr/bin/env bash
# Installs what is needed, builds, creates a database on the first run and
# starts the application server in the foreground (Ctrl+C stops it).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/deps.sh"
bash "$root/scripts/build.sh"
bin="${KX_BUILD_DIR:-$root/build}/bin"

# The database and the server's logs live in the user's data folder.
data="${KX_DATA_DIR:-${XDG_DATA_HOME:-$HOME/.local/share}/Kartex4}"
export KX_COMMON_DIR="${KX_COMMON_DIR:-$data/Common}"
mkdir -p "$data" "$KX_COMMON_DIR"
db="$data/kartex4.fdb"
secret="$data/SYSDBA.password"
if [ ! -s "$secret" ]; then
  (umask 077; head -c 18 /dev/urandom | base64 | tr -d '/+=' > "$secret")
fi
if [ ! -f "$db" ]; then
  ISC_PASSWORD="$(cat "$secret")" "$bin/schemer" --log "$data" "$db"
fi
KX_DB_PASSWORD="$(cat "$secret")" "$bin/kxdblist" kartex4 "$db" SYSDBA "Kartex4 records"

echo "Log in to the database 'kartex4' as SYSDBA with the password in $secret"
# Where a display exists the client starts beside the server; closing it
# stops both. Without one the server runs alone in the foreground.
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  "$bin/KxSrv4" &
  server=$!
  trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null' EXIT INT TERM
  "$bin/Kartex4" || true
  exit 0
fi
exec "$bin/KxSrv4"
