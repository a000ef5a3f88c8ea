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
# The client finds its plug-in libraries (Stockpad.so, ...) in the common
# plug-ins folder, with their language sources (STOCKPAD.CZ, ...) beside them.
mkdir -p "$KX_COMMON_DIR/PlugIns"
for lib in "${KX_BUILD_DIR:-$root/build}/PlugIns/"*.so "${KX_BUILD_DIR:-$root/build}/PlugIns/"*.CZ "${KX_BUILD_DIR:-$root/build}/PlugIns/"*.EN; do
  if [ -e "$lib" ]; then cp -f "$lib" "$KX_COMMON_DIR/PlugIns/"; fi
done
if [ -n "${KX_DB_SERVER:-}" ]; then
  # The database lives on a Firebird server (host[/port]); its SYSDBA
  # password is the server's own. The setup program creates the database
  # there or upgrades it in place: the file is the server's, not ours.
  db="$KX_DB_SERVER:${KX_DB_FILE:-/var/lib/firebird/3.0/data/kartex4.fdb}"
  password="${ISC_PASSWORD:-${KX_DB_PASSWORD:-}}"
  if [ -z "$password" ]; then
    echo "KX_DB_SERVER is set: give the server's SYSDBA password in ISC_PASSWORD" >&2
    exit 2
  fi
  ISC_PASSWORD="$password" "$bin/schemer" --log "$data" "$db"
  where="the SYSDBA password of the Firebird server $KX_DB_SERVER"
else
  db="$data/kartex4.fdb"
  secret="$data/SYSDBA.password"
  if [ ! -s "$secret" ]; then
    (umask 077; head -c 18 /dev/urandom | base64 | tr -d '/+=' > "$secret")
  fi
  password="$(cat "$secret")"
  if [ ! -f "$db" ]; then
    # A new database gets the records solution, which the client's windows work in.
    ISC_PASSWORD="$password" "$bin/schemer" --log "$data" --solution "$root/data/solutions/kartoteka" "$db"
  fi
  where="the password in $secret"
fi
KX_DB_PASSWORD="$password" "$bin/kxdblist" kartex4 "$db" SYSDBA "Kartex4 records"

echo "Log in to the database 'kartex4' as SYSDBA with $where"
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
