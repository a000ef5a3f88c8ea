#!/usr/bin/env bash
# Packs the built tree as the Debian packages (build/packages/*.deb), checks
# them with lintian, systemd-analyze and desktop-file-validate, and tries
# them as installed: unpacked into a temporary root, the unpacked schemer
# makes the first database as the server package does on its first install,
# the unpacked KxSrv4 serves it on a loopback port, and a login and a select
# through the server's connection pool are answered. The journey "installed"
# then runs the unpacked client from the same packages.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${KX_BUILD_DIR:-$root/build}"
source "$root/scripts/timing.sh"
packages="$build/packages"

rm -rf "$packages"
step cpack quiet cpack -G DEB --config "$build/CPackConfig.cmake" -B "$packages"
debs=("$packages"/kartex4-*.deb)
# Warnings (manual pages, ...) are reported; an error fails the check.
step lintian lintian --fail-on error --suppress-tags no-manual-page "${debs[@]}"

system="$(mktemp -d)"
server=""
cleanup() {
  if [ -n "$server" ]; then kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; fi
  rm -rf "$system"
}
trap cleanup EXIT
for deb in "${debs[@]}"; do dpkg-deb -x "$deb" "$system"; done

desktop-file-validate "$system"/usr/share/applications/*.desktop
# The unit as systemd reads it, with its program taken from the unpacked
# root; any remark of systemd-analyze (an unknown key, ...) fails the check.
mkdir -p "$system/unit"
sed "s|=/usr/bin/|=$system/usr/bin/|" "$system/usr/lib/systemd/system/kartex4-server.service" \
  > "$system/unit/kartex4-server.service"
if ! report="$(systemd-analyze verify "$system/unit/kartex4-server.service" 2>&1)" || [ -n "$report" ]; then
  echo "systemd-analyze verify: kartex4-server.service: $report" >&2
  exit 1
fi

# A loopback port of our own and a home of our own: nothing of this machine is touched.
port="$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
mkdir -p "$system/etc/kartex4" "$system/home"
printf '[Server]\nPort=%s\nAddr=127.0.0.1\n' "$port" > "$system/etc/kartex4/ProductSrv.ini"
export HOME="$system/home"
unset KX_PROGRAM_DIR KX_USER_DIR KX_COMMON_DIR XDG_CONFIG_HOME XDG_DATA_HOME
step first-database quiet env KX_INSTALL_ROOT="$system" "$system/usr/lib/kartex4/kartex4-first-database"

FIREBIRD_LOCK="$system/var/lib/kartex4/lock" "$system/usr/bin/KxSrv4" > "$system/server.out" 2>&1 &
server=$!
step installed-server python3 - "$port" "$system/etc/kartex4/SYSDBA.password" <<'PY' || {
import socket, sys, time

port, secret = int(sys.argv[1]), sys.argv[2]
password = open(secret).read().strip()
deadline = time.monotonic() + 60
while True:
    try:
        s = socket.create_connection(("127.0.0.1", port), timeout=30)
        break
    except OSError:
        if time.monotonic() > deadline:
            sys.exit("the unpacked KxSrv4 does not listen on port %d" % port)
        time.sleep(0.1)
f = s.makefile("rb")

def line():
    text = f.readline().decode("cp1250").rstrip("\r\n")
    if not text:
        sys.exit("the server closed the connection")
    return text

def ask(text):
    s.sendall(text.encode("cp1250") + b"\r\n")
    return line()

greeting = line()
assert greeting.startswith("connected "), greeting
answer = ask("login database=kartex4,username=SYSDBA,password=" + password)
assert answer.startswith("loggedIn"), "login: " + answer
# The select runs on a connection of the server's pool; the records
# solution gave the new database its classes.
header = ask("1 sqlSelectAsTXT select count(*) from CLASSES")
assert " stream " in header, "select: " + header
size = int(header.split(" stream ")[1].split()[0])
rows = f.read(size).decode("cp1250").splitlines()
count = int(rows[2].strip())
assert count > 0, "the new database has no classes: %r" % rows
print("installed server: logged in, %d classes selected through the pool" % count)
PY
  echo "--- the unpacked server's output and log:" >&2
  cat "$system/server.out" "$system"/var/log/kartex4/Logs/KxSrv4*.log >&2 2>/dev/null || true
  exit 1
}
