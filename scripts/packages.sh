#!/usr/bin/env bash
# Packs the built tree as the Debian packages (build/packages/*.deb), checks
# them with lintian, systemd-analyze and desktop-file-validate, and tries
# them as installed: unpacked into a temporary root, the unpacked schemer
# makes the first database as the server package does on its first install,
# the unpacked KxSrv4 serves it on a loopback port, and a login and a select
# through the server's connection pool are answered. Where this machine
# allows a private mount namespace, dpkg then installs, upgrades and purges
# them there (scripts/package_install.sh). The journey "installed" runs the
# unpacked client from the same packages.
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
step installed-server python3 "$root/scripts/package_login.py" "$port" "$system/etc/kartex4/SYSDBA.password" || {
  echo "--- the unpacked server's output and log:" >&2
  cat "$system/server.out" "$system"/var/log/kartex4/Logs/KxSrv4*.log >&2 2>/dev/null || true
  exit 1
}

# As dpkg installs them, where this machine lets that stay private: a mount
# namespace with /etc, /var and /usr over throw-away layers.
if [ "$(id -u)" -eq 0 ] && unshare --mount true 2>/dev/null; then
  layers="$system/layers"
  mkdir -p "$layers"
  step dpkg-install unshare --mount --fork bash "$root/scripts/package_install.sh" "$packages" "$layers"
else
  echo "packages: the installation by dpkg is not tried here (it needs root and a mount namespace)"
fi
