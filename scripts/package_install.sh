#!/usr/bin/env bash
# The packages as dpkg installs them, upgrades them and purges them, in a
# private mount namespace (scripts/packages.sh starts this script through
# unshare): /etc, /var and /usr lie over throw-away layers, so nothing of
# this machine changes. package_install.sh PACKAGES_FOLDER LAYERS_FOLDER
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
packages="$1" layers="$2"
fail() { echo "package installation: $*" >&2; exit 1; }

mount -t tmpfs none "$layers"
for d in etc var usr; do
  mkdir -p "$layers/$d/up" "$layers/$d/work"
  mount -t overlay overlay -o "lowerdir=/$d,upperdir=$layers/$d/up,workdir=$layers/$d/work" "/$d"
done
debs=("$packages"/kartex4-common_*.deb "$packages"/kartex4-server_*.deb "$packages"/kartex4-client_*.deb)
dpkg -i "${debs[@]}" > "$layers/dpkg.log" 2>&1 || { cat "$layers/dpkg.log" >&2; fail "dpkg -i failed"; }

# What the server's first installation made.
getent passwd kartex4 > /dev/null || fail "no user kartex4"
[ "$(stat -c '%a %U' /etc/kartex4/SYSDBA.password)" = "600 root" ] || fail "the SYSDBA password is not root's alone"
[ "$(stat -c '%U' /var/lib/kartex4/kartex4.fdb)" = "kartex4" ] || fail "the database is not the server's"
[ "$(stat -c '%a %G' /etc/kartex4/conn_srv.xml)" = "640 kartex4" ] || fail "the database list is not the server's to read"
[ -e /etc/systemd/system/multi-user.target.wants/kartex4-server.service ] || fail "the service is not enabled"
[ -e /etc/systemd/system/KxServer4Service.service ] || fail "the manager's name of the service is missing"
# What the client's made: the all-users folder.
[ "$(readlink /var/lib/kartex4/PlugIns)" = "/usr/lib/kartex4/PlugIns" ] || fail "no link to the installed plug-ins"
[ "$(stat -c '%a' /var/lib/kartex4/Temp)" = "1777" ] || fail "the all-users Temp folder is not everyone's"

# The server as its unit runs it, on a loopback port of its own.
port="$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
printf '[Server]\nPort=%s\nAddr=127.0.0.1\n' "$port" > /etc/kartex4/ProductSrv.ini
FIREBIRD_LOCK=/var/lib/kartex4/lock runuser -u kartex4 -- /usr/bin/KxSrv4 > "$layers/server.out" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true' EXIT
python3 "$here/package_login.py" "$port" /etc/kartex4/SYSDBA.password ||
  { cat "$layers/server.out" /var/log/kartex4/Logs/KxSrv4.log >&2 || true; fail "the installed server did not answer"; }
kill "$server"; wait "$server" || true
trap - EXIT
[ -s /var/log/kartex4/Logs/KxSrv4.log ] || fail "the installed server wrote no log in /var/log/kartex4"

# An upgrade keeps the database and its password.
before="$(md5sum /etc/kartex4/SYSDBA.password)"
dpkg -i "$packages"/kartex4-server_*.deb > "$layers/dpkg.log" 2>&1 || { cat "$layers/dpkg.log" >&2; fail "the upgrade failed"; }
[ "$(md5sum /etc/kartex4/SYSDBA.password)" = "$before" ] || fail "an upgrade changed the SYSDBA password"

# A purge takes the settings it made and leaves the users' databases.
dpkg --purge kartex4-client kartex4-server kartex4-common > "$layers/dpkg.log" 2>&1 ||
  { cat "$layers/dpkg.log" >&2; fail "the purge failed"; }
[ ! -e /etc/kartex4/SYSDBA.password ] || fail "a purge left the SYSDBA password"
[ -e /var/lib/kartex4/kartex4.fdb ] || fail "a purge removed the database"
echo "installed, served a login and a select, upgraded and purged"
