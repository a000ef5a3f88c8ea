#!/usr/bin/env bash
# Packs the built tree as the Debian packages (build/packages/*.deb), checks
# them with lintian (no error, no missing hardening or manual page),
# systemd-analyze (the unit as systemd reads it and its exposure) and
# desktop-file-validate, checks that the server's package brings no desktop
# libraries onto a machine without a desktop, that every program has its
# manual page, and tries them as installed: unpacked into a temporary root,
# the unpacked schemer makes the first database as the server package does
# on its first install, the unpacked KxSrv4 serves it on a loopback port, a
# login and a select through the server's connection pool are answered, and
# nothing of the run is written into the settings folder. Where this machine
# allows a private mount namespace, dpkg then installs, upgrades, purges and
# installs them again there (scripts/package_install.sh). The journey
# "installed" runs the unpacked client from the same packages. Every check
# runs; the script fails at the end, naming each that fell short.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${KX_BUILD_DIR:-$root/build}"
source "$root/scripts/timing.sh"
packages="$build/packages"

rm -rf "$packages"
step cpack quiet cpack -G DEB --config "$build/CPackConfig.cmake" -B "$packages"
debs=("$packages"/kartex4-*.deb)
failures=()
fell_short() { echo "packages: $*" >&2; failures+=("$*"); }

# An error fails the check, and so does a warning that a program lacks
# Debian's hardening or a manual page.
lintian_report="$packages/lintian.txt"
step lintian lintian -I --pedantic --fail-on error "${debs[@]}" > "$lintian_report" 2>&1 ||
  fell_short "lintian finds errors: $(grep '^E:' "$lintian_report" | head -5)"
cat "$lintian_report"
if grep -E '^[EW]: .*(hardening-no-|no-manual-page|manpage-)' "$lintian_report" >/dev/null; then
  fell_short "lintian: $(grep -cE '(hardening-no-|no-manual-page|manpage-)' "$lintian_report") programs or libraries lack hardening or a manual page"
fi
# Misspelt words in the texts of our programs (lintian's notes), but for
# the names that stored files or a peer rely on and so keep their spelling.
# DEPENCY: the element name that stored forms (.ifm) hold and the form
# reader reads; whe: not a word of ours, a piece of "where" that the
# compiler cut out of SQL texts it stores in parts.
kept_spellings='DEPENCY|whe'
misspelt="$(grep -E 'spelling-error-in-' "$lintian_report" | grep -vE " ($kept_spellings) " || true)"
[ -z "$misspelt" ] || fell_short "lintian finds misspelt words in our programs: $(cut -d' ' -f4- <<<"$misspelt" | sort -u | paste -sd';')"

# The server on a machine without a desktop: nothing of X11, GL or Wayland.
step headless python3 "$root/scripts/package_headless.py" "$packages"/kartex4-server_*.deb "$packages"/kartex4-common_*.deb ||
  fell_short "kartex4-server pulls desktop libraries (its window and the setup wizard belong to programs of the client side)"

system="$(mktemp -d)"
server=""
cleanup() {
  if [ -n "$server" ]; then kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; fi
  rm -rf "$system"
}
trap cleanup EXIT
for deb in "${debs[@]}"; do dpkg-deb -x "$deb" "$system"; done

desktop-file-validate "$system"/usr/share/applications/*.desktop
# A manual page for every program, which man reads without a warning.
for program in "$system"/usr/bin/*; do
  page="$system/usr/share/man/man1/$(basename "$program").1.gz"
  if [ ! -f "$page" ]; then
    fell_short "$(basename "$program") has no manual page"
  elif warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)" && [ -n "$warnings" ]; then
    fell_short "the manual page of $(basename "$program"): $warnings"
  fi
done
# A manual page names every option that its program's --help lists.
page_text="$(LC_ALL=C MANWIDTH=200 man -l "$system/usr/share/man/man1/schemer.1.gz" 2>/dev/null)"
for option in $("$system/usr/bin/schemer" --help 2>&1 | grep -oE -- '--[a-z][a-z-]*' | sort -u); do
  grep -qE -- "$option([^a-z-]|\$)" <<<"$page_text" || fell_short "the manual page of schemer leaves out $option, which schemer --help lists"
done
# The unit as systemd reads it, with its program taken from the unpacked
# root; any remark of systemd-analyze (an unknown key, ...) fails the check.
mkdir -p "$system/unit"
sed "s|=/usr/bin/|=$system/usr/bin/|" "$system/usr/lib/systemd/system/kartex4-server.service" \
  > "$system/unit/kartex4-server.service"
unit="$system/unit/kartex4-server.service"
if ! report="$(systemd-analyze verify "$unit" 2>&1)" || [ -n "$report" ]; then
  fell_short "systemd-analyze verify: kartex4-server.service: $report"
fi
# The service's sandbox: an exposure systemd rates "OK", its pid file in its
# runtime folder, the settings out of its reach.
exposure="$(systemd-analyze security --offline=true "$unit" 2>&1 | sed -n 's/.*Overall exposure level for [^:]*: //p')"
echo "packages: the service's exposure: $exposure"
case "$exposure" in
  [0-1].*) ;;
  *) fell_short "systemd-analyze security rates the service ${exposure:-unknown} (above 2.0)" ;;
esac
grep -qx 'RuntimeDirectory=kartex4' "$unit" || fell_short "the unit makes no runtime folder /run/kartex4"
if grep -E '^ReadWritePaths=.*/etc' "$unit"; then fell_short "the unit lets the service write into /etc"; fi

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
# The run's own files lie in the runtime and log folders, the settings
# folder holds the settings alone.
[ "$(cat "$system/run/kartex4/KxSrv4.pid" 2>/dev/null)" = "$server" ] ||
  fell_short "the unpacked server keeps no pid file in run/kartex4"
compgen -G "$system/var/log/kartex4/bkpschemer*.xml" > /dev/null ||
  fell_short "the unpacked schemer kept no log in var/log/kartex4"
strays="$(cd "$system/etc/kartex4" && ls -A | grep -vxE 'ProductSrv.ini|conn_srv.xml|SYSDBA.password' || true)"
[ -z "$strays" ] || fell_short "the run wrote into the settings folder: $strays"

# Names that a shell and an administrator read without quoting, and no
# folder that nothing uses.
odd="$(cd "$system/var" && find log/kartex4 lib/kartex4 -name '*[^A-Za-z0-9._-]*' | paste -sd' ')"
[ -z "$odd" ] || fell_short "the run made names that need quoting: $odd"
empty="$(cd "$system/var" && find lib/kartex4 -mindepth 1 -type d -empty | paste -sd' ')"
[ -z "$empty" ] || fell_short "the run left empty folders: $empty"

# As dpkg installs them, where this machine lets that stay private: a mount
# namespace with /etc, /var and /usr over throw-away layers.
if [ "$(id -u)" -eq 0 ] && unshare --mount true 2>/dev/null; then
  layers="$system/layers"
  mkdir -p "$layers"
  step dpkg-install unshare --mount --fork bash "$root/scripts/package_install.sh" "$packages" "$layers" ||
    fell_short "the installation by dpkg (scripts/package_install.sh) failed"
else
  echo "packages: the installation by dpkg is not tried here (it needs root and a mount namespace)"
fi

if [ "${#failures[@]}" -gt 0 ]; then
  echo "packages: ${#failures[@]} checks fell short:" >&2
  printf '  - %s\n' "${failures[@]}" >&2
  exit 1
fi
