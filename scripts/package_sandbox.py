"""Runs a program as a systemd unit's sandbox would, where no systemd runs:
package_sandbox.py UNIT PROGRAM [ARG...], as root in a mount namespace of its
own (unshare --mount). It takes from the unit User=, UMask=, Environment=,
the folders of StateDirectory=, LogsDirectory=, RuntimeDirectory= and
ReadWritePaths=, and does what these ask: ProtectSystem= (strict: all
read-only but those folders; full: /usr, /boot and /etc; yes: /usr and
/boot), ProtectKernelTunables= (/proc/sys read-only), ProtectHome= (empty
/home, /root and /run/user), PrivateTmp= (/tmp and /var/tmp of its own),
an empty CapabilityBoundingSet=, NoNewPrivileges=, MemoryDenyWriteExecute=
(the kernel's PR_SET_MDWE), SystemCallFilter= with SystemCallErrorNumber=
and, with a filter, RestrictAddressFamilies= (through libseccomp). A device
folder of its own (PrivateDevices=), the hidden processes of ProtectProc=
and the namespace and realtime restrictions are not imitated."""
import ctypes
import ctypes.util
import errno
import os
import pwd
import subprocess
import sys

PR_CAPBSET_DROP, PR_SET_NO_NEW_PRIVS, PR_SET_MDWE, PR_MDWE_REFUSE_EXEC_GAIN = 24, 38, 65, 1
SCMP_ACT_ALLOW = 0x7FFF0000
SCMP_CMP_EQ = 4
FAMILIES = {"AF_UNIX": 1, "AF_INET": 2, "AF_INET6": 10, "AF_NETLINK": 16, "AF_PACKET": 17}
libc = ctypes.CDLL(None, use_errno=True)


def fail(text):
    sys.exit("sandbox: " + text)


def read_unit(path):
    """The [Service] settings, each a list of its values in order."""
    settings, section = {}, None
    for raw in open(path):
        line = raw.strip()
        if line.startswith("[") and line.endswith("]"):
            section = line[1:-1]
        elif section == "Service" and "=" in line and not line.startswith("#"):
            key, value = line.split("=", 1)
            settings.setdefault(key, []).append(value)
    return settings


def mount(*args):
    subprocess.run(["mount", *args], check=True)


def read_only(folder):
    mount("--bind", folder, folder)
    mount("-o", "remount,bind,ro", folder)


def private_file_system(unit, writable):
    mount("--make-rprivate", "/")
    protect = unit.get("ProtectSystem", ["no"])[-1]
    if protect == "strict":
        # Every mount of the system read-only; then the unit's own folders
        # writable again, each a mount of its own.
        for line in open("/proc/self/mountinfo"):
            top = line.split()[4]
            if top == "/" or top.split("/")[1] in ("etc", "usr", "var", "run", "opt", "srv", "boot"):
                subprocess.run(["mount", "-o", "remount,bind,ro", top], stderr=subprocess.DEVNULL)
        for folder in writable:
            mount("--bind", folder, folder)
            mount("-o", "remount,bind,rw", folder)
    elif protect in ("yes", "full"):
        for folder in ("/usr", "/boot") + (("/etc",) if protect == "full" else ()):
            if os.path.isdir(folder):
                read_only(folder)
    if yes(unit, "ProtectKernelTunables"):
        read_only("/proc/sys")
    if yes(unit, "PrivateTmp"):
        for folder in ("/tmp", "/var/tmp"):
            mount("-t", "tmpfs", "-o", "mode=1777", "tmpfs", folder)
    if yes(unit, "ProtectHome"):
        for folder in ("/home", "/root", "/run/user"):
            if os.path.isdir(folder):
                mount("-t", "tmpfs", "-o", "ro,mode=755", "tmpfs", folder)


def yes(unit, key):
    return unit.get(key, ["no"])[-1] in ("yes", "true", "1", "on")


def syscall_sets():
    """systemd's named sets of system calls, as systemd-analyze lists them."""
    sets, name = {}, None
    listing = subprocess.run(["systemd-analyze", "syscall-filter"], capture_output=True, text=True, check=True).stdout
    for raw in listing.splitlines():
        line = raw.strip()
        if not line or line.startswith("#"):
            continue
        if not raw.startswith(" "):
            name = line
            sets[name] = []
        elif name:
            sets[name].append(line)
    return sets


def expand(item, sets, seen=None):
    seen = seen if seen is not None else set()
    if not item.startswith("@"):
        return {item}
    if item in seen:
        return set()
    seen.add(item)
    if item not in sets:
        fail("unknown system call set " + item)
    calls = set()
    for member in sets[item]:
        calls |= expand(member, sets, seen)
    return calls


def allowed_calls(filters):
    """An allow list followed by ~ lines that take calls out of it."""
    sets, allowed = syscall_sets(), set()
    for value in filters:
        deny = value.startswith("~")
        calls = set()
        for item in value.lstrip("~").split():
            calls |= expand(item, sets)
        allowed = allowed - calls if deny else allowed | calls
    return allowed


class ArgCmp(ctypes.Structure):
    _fields_ = [("arg", ctypes.c_uint), ("op", ctypes.c_int), ("datum_a", ctypes.c_uint64), ("datum_b", ctypes.c_uint64)]


def load_filter(allowed, families, errno_value):
    seccomp = ctypes.CDLL(ctypes.util.find_library("seccomp") or "libseccomp.so.2")
    seccomp.seccomp_init.restype = ctypes.c_void_p
    seccomp.seccomp_syscall_resolve_name.argtypes = [ctypes.c_char_p]
    seccomp.seccomp_rule_add_array.argtypes = [ctypes.c_void_p, ctypes.c_uint32, ctypes.c_int, ctypes.c_uint,
                                               ctypes.POINTER(ArgCmp)]
    seccomp.seccomp_load.argtypes = [ctypes.c_void_p]
    ctx = seccomp.seccomp_init(0x00050000 | errno_value)
    # Without RestrictAddressFamilies= every family is allowed.
    for name in sorted(allowed - {"socket"} if families else allowed):
        number = seccomp.seccomp_syscall_resolve_name(name.encode())
        if number >= 0 and seccomp.seccomp_rule_add_array(ctx, SCMP_ACT_ALLOW, number, 0, None) != 0:
            fail("the filter refuses " + name)
    if families and "socket" in allowed:
        number = seccomp.seccomp_syscall_resolve_name(b"socket")
        for family in families:
            cmp = ArgCmp(0, SCMP_CMP_EQ, family, 0)
            if seccomp.seccomp_rule_add_array(ctx, SCMP_ACT_ALLOW, number, 1, ctypes.byref(cmp)) != 0:
                fail("the filter refuses socket(%d)" % family)
    if seccomp.seccomp_load(ctypes.c_void_p(ctx)) != 0:
        fail("the system call filter does not load")


def prctl(*args):
    if libc.prctl(*[ctypes.c_ulong(a) for a in args] + [ctypes.c_ulong(0)] * (5 - len(args))) != 0:
        fail("prctl%r: %s" % (args, os.strerror(ctypes.get_errno())))


def main():
    if len(sys.argv) < 3:
        fail("usage: package_sandbox.py UNIT PROGRAM [ARG...]")
    unit = read_unit(sys.argv[1])
    user = pwd.getpwnam(unit["User"][-1])
    folders = []
    for key, base in (("StateDirectory", "/var/lib"), ("LogsDirectory", "/var/log"), ("RuntimeDirectory", "/run")):
        for name in unit.get(key, []):
            folder = os.path.join(base, name)
            # As systemd makes them: the service's own.
            os.makedirs(folder, exist_ok=True)
            os.chown(folder, user.pw_uid, user.pw_gid)
            folders.append(folder)
    for value in unit.get("ReadWritePaths", []):
        folders += [path.lstrip("-") for path in value.split()]
    private_file_system(unit, folders)
    for value in unit.get("Environment", []):
        key, text = value.split("=", 1)
        os.environ[key] = text
    os.environ.update(HOME=user.pw_dir, USER=user.pw_name, LOGNAME=user.pw_name)
    os.umask(int(unit.get("UMask", ["0022"])[-1], 8))
    if unit.get("CapabilityBoundingSet") == [""]:
        for cap in range(int(open("/proc/sys/kernel/cap_last_cap").read()) + 1):
            prctl(PR_CAPBSET_DROP, cap)
    os.setgroups([])
    os.setgid(user.pw_gid)
    os.setuid(user.pw_uid)
    if yes(unit, "NoNewPrivileges"):
        prctl(PR_SET_NO_NEW_PRIVS, 1)
    if yes(unit, "MemoryDenyWriteExecute"):
        prctl(PR_SET_MDWE, PR_MDWE_REFUSE_EXEC_GAIN)
    if unit.get("SystemCallFilter"):
        families = [FAMILIES[name] for value in unit.get("RestrictAddressFamilies", []) for name in value.split()]
        errno_name = unit.get("SystemCallErrorNumber", ["EPERM"])[-1]
        allowed = allowed_calls(unit["SystemCallFilter"])
        load_filter(allowed, families, getattr(errno, errno_name))
    os.execv(sys.argv[2], sys.argv[2:])


main()
