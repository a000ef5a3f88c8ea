#!/usr/bin/env bash
# The packages as dpkg installs them, upgrades them, purges them and installs
# them again, in a private mount namespace (scripts/packages.sh starts this
# script through unshare): /etc, /var, /usr and /run lie over throw-away
# layers, so nothing of this machine changes. The installed server runs as
# its unit runs it, in the unit's sandbox as far as it can be had without
# systemd (scripts/package_sandbox.py). package_install.sh PACKAGES_FOLDER
# LAYERS_FOLDER
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
packages="$1" layers="$2"
fail() { echo "package installation: $*" >&2; exit 1; }
# A check that falls short is named at the end; the run goes on, so that one
# run shows every shortfall.
shortfalls=()
short() { echo "package installation: $*" >&2; shortfalls+=("$*"); }
settings=/etc/kartex4 state=/var/lib/kartex4 unit=/lib/systemd/system/kartex4-server.service

mount -t tmpfs none "$layers"
for d in etc var usr run; do
  mkdir -p "$layers/$d/up" "$layers/$d/work"
  mount -t overlay overlay -o "lowerdir=/$d,upperdir=$layers/$d/up,workdir=$layers/$d/work" "/$d"
done
server_debs=("$packages"/kartex4-common_*.deb "$packages"/kartex4-server_*.deb)
debs=("${server_debs[@]}" "$packages"/kartex4-client_*.deb)
dpkg_run() {
  dpkg "$@" > "$layers/dpkg.log" 2>&1 || { cat "$layers/dpkg.log" >&2; fail "dpkg $* failed"; }
}
mode_of() { stat -c '%a %U:%G' "$1"; }

# The secrets are root's and the service's alone: the settings are root's to
# write, the service's user reads them through its group, which has no other
# member, and no one else reads them at all.
check_settings() {
  [ "$(mode_of "$settings")" = "750 root:kartex4" ] || fail "the settings folder is $(mode_of "$settings")"
  [ "$(mode_of "$settings/SYSDBA.password")" = "600 root:root" ] || fail "the SYSDBA password is $(mode_of "$settings/SYSDBA.password")"
  [ "$(mode_of "$settings/conn_srv.xml")" = "640 root:kartex4" ] || fail "the database list is $(mode_of "$settings/conn_srv.xml")"
  [ -z "$(getent group kartex4 | cut -d: -f4)" ] || fail "the group kartex4 has members: $(getent group kartex4)"
  runuser -u kartex4 -- test -r "$settings/conn_srv.xml" || fail "the server's user cannot read the database list"
  if runuser -u kartex4 -- test -w "$settings"; then fail "the server's user may write into $settings"; fi
  if runuser -u nobody -- test -r "$settings/conn_srv.xml"; then fail "another user reads the database list"; fi
}

# The server as its unit runs it, on a loopback port of its own; a login and
# a select with the password of the password file. serve_login REFUSAL:
# the login is to be refused with a reason that holds REFUSAL.
serve_login() {
  local port server answered=0
  port="$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
  printf '[Server]\nPort=%s\nAddr=127.0.0.1\n' "$port" > "$settings/ProductSrv.ini"
  chown root:kartex4 "$settings/ProductSrv.ini"
  chmod 640 "$settings/ProductSrv.ini"
  unshare --mount python3 "$here/package_sandbox.py" "$unit" /usr/bin/KxSrv4 > "$layers/server.out" 2>&1 &
  server=$!
  trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true' EXIT
  python3 "$here/package_login.py" "$port" "$settings/SYSDBA.password" "$@" || answered=$?
  [ "$(cat /run/kartex4/KxSrv4.pid)" -gt 0 ] 2>/dev/null || fail "the installed server keeps no pid file in /run/kartex4"
  kill "$server"
  wait "$server" || true
  trap - EXIT
  if [ "$answered" -ne 0 ]; then
    cat "$layers/server.out" /var/log/kartex4/Logs/KxSrv4.log >&2 || true
    short "the installed server did not answer as it should${1:+ (a login refused for \"$1\")}"
  fi
  [ -s /var/log/kartex4/Logs/KxSrv4.log ] || fail "the installed server wrote no log in /var/log/kartex4"
  [ "$(ls -A "$settings" | sort | tr '\n' ' ')" = "ProductSrv.ini SYSDBA.password conn_srv.xml " ] ||
    fail "the run wrote into the settings folder: $(ls -A "$settings")"
}

# Root lists a second database as the administrator does (kxdblist, the
# server manager): the list stays the service's to read, and a login after
# the next start finds its database.
list_as_root() {
  KX_DB_PASSWORD="$(cat "$settings/SYSDBA.password")" kxdblist second "$state/second.fdb" SYSDBA "Second" > /dev/null ||
    short "kxdblist run as root failed"
  [ "$(mode_of "$settings/conn_srv.xml")" = "640 root:kartex4" ] ||
    short "kxdblist run as root turned the database list into $(mode_of "$settings/conn_srv.xml")"
  serve_login
}

# A list the service cannot read refuses the login saying so, and the log
# names the file and the reason.
unreadable_list() {
  chmod 600 "$settings/conn_srv.xml"
  serve_login "cannot read its database list"
  grep -q "conn_srv.xml: Permission denied" /var/log/kartex4/Logs/KxSrv4.log ||
    short "the server's log does not name the database list it cannot read"
  chmod 640 "$settings/conn_srv.xml"
}

# Settings the service cannot read: the server does not start, and its log
# names the file and the reason.
unreadable_settings() {
  chmod 600 "$settings/ProductSrv.ini"
  if timeout 60 unshare --mount python3 "$here/package_sandbox.py" "$unit" /usr/bin/KxSrv4 > "$layers/server.out" 2>&1; then
    short "the server started on settings it cannot read"
  fi
  grep -q "ProductSrv.ini: Permission denied" /var/log/kartex4/Logs/KxSrv4.log ||
    short "the server's log does not name the settings file it cannot read"
  chmod 640 "$settings/ProductSrv.ini"
}

# KxSrv4 /INSTALL and /UNINSTALL run as root leave the packaged unit and its
# alias alone, say that systemctl manages the service and fail.
service_switches() {
  local switch said before
  before="$(dpkg --verify kartex4-server)"
  for switch in /INSTALL /UNINSTALL; do
    if said="$(KxSrv4 "$switch" 2>&1 | tr '\n' ' '; exit "${PIPESTATUS[0]}")"; then
      short "KxSrv4 $switch succeeded on the installed system"
    fi
    grep -q "managed with systemctl" <<<"$said" || short "KxSrv4 $switch does not point to systemctl: $said"
    [ "$(dpkg --verify kartex4-server)" = "$before" ] ||
      short "KxSrv4 $switch changed the packaged files: $(dpkg --verify kartex4-server)"
    [ "$(readlink -f /etc/systemd/system/KxServer4Service.service)" = "$(readlink -f "$unit")" ] ||
      short "KxSrv4 $switch took the manager's name of the service"
  done
}

# The plug-ins folder of the clients is the installed one, and every clerk's
# client loads what it holds: the folder and its files are root's and no one
# else's to write (the client's rule for code of a shared folder).
plugins_loaded() {
  local folder="$state/PlugIns" refused
  if [ "$(readlink "$folder")" != "/usr/lib/kartex4/PlugIns" ]; then
    short "$1: $folder is $(stat -c '%F %a %U:%G' "$folder" 2>&1), not the link to the installed plug-ins"
    return
  fi
  refused="$(find -L "$folder/" -maxdepth 1 \( ! -user root -o -perm /022 \) -printf '%p %u %m; ')"
  [ -z "$refused" ] || short "$1: a clerk's client refuses $refused"
  runuser -u nobody -- sh -c "ls '$folder'/*.so" > /dev/null 2>&1 || short "$1: a clerk finds no plug-ins in $folder"
}

# The server first, run once before the client comes.
dpkg_run -i "${server_debs[@]}"
# What the server's first installation made.
getent passwd kartex4 > /dev/null || fail "no user kartex4"
[ "$(stat -c '%U' "$state/kartex4.fdb")" = "kartex4" ] || fail "the database is not the server's"
[ -e /etc/systemd/system/multi-user.target.wants/kartex4-server.service ] || fail "the service is not enabled"
[ -e /etc/systemd/system/KxServer4Service.service ] || fail "the manager's name of the service is missing"
check_settings
serve_login
list_as_root
unreadable_list
unreadable_settings
service_switches
# What the client's made after the server ran: the all-users folder.
dpkg_run -i "$packages"/kartex4-client_*.deb
plugins_loaded "the client installed after the server ran"
[ "$(stat -c '%a' "$state/Temp")" = "1777" ] || fail "the all-users Temp folder is not everyone's"

# An upgrade keeps the database and its password.
before="$(md5sum "$settings/SYSDBA.password")"
dpkg_run -i "$packages"/kartex4-server_*.deb
[ "$(md5sum "$settings/SYSDBA.password")" = "$before" ] || fail "an upgrade changed the SYSDBA password"
check_settings
plugins_loaded "after an upgrade of the server"

# A purge takes what the packages made, apart from the databases, and says so;
# the server's first leaves the client's folders and link as they were.
dpkg_run --purge kartex4-server
grep -q "the databases in $state stay" "$layers/dpkg.log" || fail "the purge does not say that the databases stay"
plugins_loaded "the server purged, the client kept"
[ "$(stat -c '%a' "$state/Temp" 2>&1)" = "1777" ] || short "the server's purge took the client's Temp folder"
dpkg_run --purge kartex4-client kartex4-common
for left in "$settings" /var/log/kartex4 /run/kartex4 "$state/lock" "$state/Bin" "$state/Langs" "$state/Temp" \
            "$state/PlugIns" "$state/.config" "$state/.local"; do
  [ ! -e "$left" ] || fail "a purge left $left"
done
[ -e "$state/kartex4.fdb" ] || fail "a purge removed the database"
kept="$(cd "$state" && ls -A | grep -vxE 'kartex4.fdb|Firebird' || true)"
[ -z "$kept" ] || fail "a purge left in $state: $kept"

# Installed again, the kept database is listed again with a new password.
dpkg_run -i "${debs[@]}"
[ "$(md5sum "$settings/SYSDBA.password")" != "$before" ] || fail "the new install kept the purged password"
check_settings
serve_login
plugins_loaded "installed again, after the server ran"
dpkg_run --purge kartex4-client kartex4-server kartex4-common
if [ "${#shortfalls[@]}" -gt 0 ]; then
  echo "package installation: ${#shortfalls[@]} checks fell short:" >&2
  printf '  - %s\n' "${shortfalls[@]}" >&2
  exit 1
fi
echo "installed, served a login and a select in the unit's sandbox, upgraded, purged, installed again over the kept database"
