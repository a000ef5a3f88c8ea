"""Journeys: the real client on a virtual display, driven as a person drives it.

Every journey gets a desktop of its own: a root folder, an Xvfb display with
openbox, a private D-Bus session with its own accessibility bus, a database,
KxSrv4 on a free loopback port and Kartex4, the programs run under gdb so
that a crash prints its backtrace. The driver finds controls through the
accessibility tree (dogtail over pyatspi), moves the mouse and types with
xdotool and keeps a screenshot of every step.

A journey file:

    import journey

    def steps(j):
        j.start_client()
        j.menu("Databáze", "Konec")

    journey.run(steps)

Run as `/usr/bin/python3 <name>_journey.py BUILD_DIR OUT_DIR`.
"""

import atexit
import ctypes
import fcntl
import glob
import hashlib
import os
import re
import secrets
import select
import shutil
import signal
import socket
import subprocess
import sys
import time
import traceback

CZECH_LETTERS = "áčďéěíňóřšťúůýž"

# Signals on which a program has crashed; the others gdb lets pass unseen.
CRASH_SIGNALS = ("SIGSEGV", "SIGABRT", "SIGBUS", "SIGFPE", "SIGILL", "SIGSYS", "SIGTRAP")
PASSED_SIGNALS = ("SIGPIPE SIGUSR1 SIGUSR2 SIGTERM SIGINT SIGHUP SIGCHLD SIGALRM SIGWINCH SIGPROF SIGURG "
                  + " ".join("SIG%d" % n for n in range(32, 65)))

JOURNEY_SECONDS = float(os.environ.get("KX_JOURNEY_SECONDS", "150"))
WAIT = 10.0          # default deadline of a wait for the user interface
START_WAIT = 30.0    # deadline of a program's start
MENU_REOPEN = 2.0    # a menu not open this long after its click gets another click
HOME_PAGE = "Domovská stránka"
HOME_PAGE_WAIT = 5.0  # how long after a login the home page may take to come, where it comes
# Item views whose own showing state Qt does not report, although their rows and cells show.
UNSURE_SHOWING = ("tree", "table", "tree table", "list", "list box")
# The accessibility library's error when a program did not answer within its time-out.
NO_REPLY = "Did not receive a reply"
DOUBLE_CLICK_SECONDS = 1.0  # above Qt's double-click time (400 ms unless the desktop sets it)

PR_SET_PDEATHSIG = 1
PR_SET_CHILD_SUBREAPER = 36
_libc = ctypes.CDLL(None, use_errno=True)


class JourneyFailed(AssertionError):
    pass


def _gdk():
    """GDK on the journey's display (Gtk opens it)."""
    import gi
    gi.require_version("Gdk", "3.0")
    gi.require_version("Gtk", "3.0")
    from gi.repository import Gdk, Gtk  # noqa: F401
    return Gdk


def _die_with_parent():
    # Runs in the child before exec: a killed driver takes its programs along.
    _libc.prctl(PR_SET_PDEATHSIG, signal.SIGKILL)


def _ppid(pid):
    try:
        with open("/proc/%d/stat" % pid) as f:
            return int(f.read().rsplit(")", 1)[1].split()[1])
    except (OSError, IndexError, ValueError):
        return None


def _cpu_seconds(pid):
    """User and system CPU seconds a process and the children it has waited for
    have used so far (None once it is gone)."""
    try:
        with open("/proc/%d/stat" % pid) as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return sum(int(v) for v in fields[11:15]) / os.sysconf("SC_CLK_TCK")
    except (OSError, IndexError, ValueError):
        return None


def _children(pid):
    kids = []
    for entry in os.listdir("/proc"):
        if entry.isdigit() and _ppid(int(entry)) == pid:
            kids.append(int(entry))
    return kids


def _free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Program:
    """A started process, its log file and whether we asked it to end."""

    def __init__(self, name, popen, log):
        self.name, self.popen, self.log = name, popen, log
        self.stopping = False

    def running(self):
        return self.popen.poll() is None

    def target_pid(self):
        # Under gdb the program is gdb's child; otherwise the process itself.
        kids = _children(self.popen.pid)
        return kids[0] if kids else None

    def log_text(self):
        try:
            with open(self.log, errors="replace") as f:
                return f.read()
        except OSError:
            return ""

    def crash(self):
        """The crash report (signal line and backtrace) in the log, or None."""
        text = self.log_text()
        m = re.search(r"^.*(received|terminated with) signal (%s)\b" % "|".join(CRASH_SIGNALS), text, re.M)
        return text[m.start():] if m else None


class Journey:
    def __init__(self, name, build, out):
        self.name = name
        self.build = os.path.abspath(build)
        self.bin = os.path.join(self.build, "bin")
        self.out = os.path.abspath(out)
        self.root = os.path.join(self.out, "root")
        self.programs = []
        self.step = 0
        self.port = None
        self.password = secrets.token_hex(8)
        self.db = os.path.join(self.root, "journey.fdb")
        self.alias = "journey"
        self.client = self.server = None
        self.others = []     # programs started by start_program
        self.failures = []
        self.solutions = []  # solution package folders schemer installs into the new database
        self._app = None
        self._torn_down = False
        self.last_click = 0.0
        self._gdb_scripts = 0  # command files of the programs started under gdb
        self.started = time.monotonic()

    # ---- set-up ---------------------------------------------------------

    def setup(self):
        shutil.rmtree(self.out, ignore_errors=True)
        for d in ("run", "home", "Bin", "User", "ServerUser", "Common/PlugIns", "Logs"):
            os.makedirs(os.path.join(self.root, d), exist_ok=True)
        os.chmod(os.path.join(self.root, "run"), 0o700)
        print("journey %s: root folder %s" % (self.name, self.root), flush=True)
        # Orphans (the accessibility bus, a program whose gdb ended) come back
        # to us, so that the tear-down finds every one of them.
        _libc.prctl(PR_SET_CHILD_SUBREAPER, 1)

        home = os.path.join(self.root, "home")
        env = {k: v for k, v in os.environ.items()
               if not k.startswith(("KX_", "XDG_", "DBUS_", "AT_SPI_", "QT_", "LC_", "WAYLAND_", "DISPLAY", "XAUTHORITY"))}
        # Every program of the journey keeps the engine's accounts in the journey's all-users folder.
        env.update(HOME=home, LANG="C.UTF-8", XDG_RUNTIME_DIR=os.path.join(self.root, "run"),
                   KX_COMMON_DIR=os.path.join(self.root, "Common"),
                   XDG_CONFIG_HOME=os.path.join(home, ".config"), XDG_DATA_HOME=os.path.join(home, ".local/share"),
                   XDG_CACHE_HOME=os.path.join(home, ".cache"))
        # Mesa's software OpenGL composes the client's windows (Qt composes a
        # window that holds a browser through OpenGL). Its rasterizer threads,
        # one per processor of the machine, cost a third of the client's
        # processor time in waiting for each other; in the calling thread it
        # draws the same for that much less.
        env["LP_NUM_THREADS"] = "0"
        # Qt draws each window's image onto it one texel per pixel, where
        # nearest sampling gives the same picture as linear (the screenshots
        # are equal to the pixel); without the filter a composition costs
        # Mesa a third less (a fifth of the client's processor time).
        env["LP_PERF"] = "no_linear,no_mip_linear"
        self.env = env

        # The database is made while the desktop comes up, or copied from the
        # one an earlier journey of this build made the same way. Of journeys
        # that start side by side, one makes it and the others copy it once
        # their desktops are up.
        cached = self._cached_database()
        schemer, lock, waiting, made = None, None, False, "copied"
        if not cached:
            schemer, made = self._start_schemer(env), "made"
        elif not self._copy_cached(cached):
            # None while another journey holds the lock: it is making the database.
            lock = self._lock_cache(cached, wait=False)
            waiting = lock is None
            if lock and not self._copy_cached(cached):
                schemer, made = self._start_schemer(env), "made"

        rfd, wfd = os.pipe()
        xvfb = self._spawn("Xvfb", ["Xvfb", "-displayfd", str(wfd), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                                    "-noreset"], env, pass_fds=(wfd,))
        os.close(wfd)
        display = self._read_line(rfd, xvfb, "Xvfb's display number")
        env["DISPLAY"] = ":" + display

        bus = os.path.join(self.root, "run", "bus")
        rfd, wfd = os.pipe()
        self._spawn("dbus-daemon", ["dbus-daemon", "--session", "--nofork", "--address=unix:path=" + bus,
                                    "--print-address=%d" % wfd], env, pass_fds=(wfd,))
        os.close(wfd)
        env["DBUS_SESSION_BUS_ADDRESS"] = self._read_line(rfd, self.programs[-1], "the session bus address")

        ready = os.path.join(self.root, "run", "openbox-ready")
        self._spawn("openbox", ["openbox", "--sm-disable", "--startup", "touch " + ready], env)
        self._spawn("at-spi-bus-launcher", ["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"], env)
        self.poll("the window manager", lambda: os.path.exists(ready), START_WAIT)
        # The Czech letters get keys before any program starts: a map that changes
        # while the client runs takes it a third of a second to read again, and
        # the keys typed meanwhile go to the field it had before.
        self._bind_letters(CZECH_LETTERS)
        self.poll("the accessibility bus", self._a11y_bus_ready, START_WAIT)

        # The driver talks to this desktop's buses, and only to them.
        for k in ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR"):
            os.environ[k] = env[k]
        os.environ.pop("AT_SPI_BUS_ADDRESS", None)

        if waiting:
            # Another journey was making it: its lock is let go once it is cached.
            lock = self._lock_cache(cached, wait=True)
            made = "copied when another journey had made it"
            if not self._copy_cached(cached):
                schemer, made = self._start_schemer(env), "made"
        if schemer:
            self._finish_database(schemer, env, cached)
        if lock:
            lock.close()  # closing lets it go
        self._copy_installation()
        self.list_database(self.alias, "SYSDBA", self.password)
        print("journey %s: desktop %s, database %s (%s) ready after %.1f s" %
              (self.name, env["DISPLAY"], self.db, made, time.monotonic() - self.started), flush=True)

    def _copy_cached(self, cached):
        """Copies the cached database and the engine's folder its schemer left; False when there is none."""
        if not (os.path.exists(cached) and os.path.isdir(cached + ".firebird")):
            return False
        shutil.copyfile(cached, self.db)
        # The engine's accounts, as the schemer that made the database left them.
        shutil.copytree(cached + ".firebird", self.accounts_folder())
        return True

    def accounts_folder(self):
        """The folder of the engine's accounts that the journey's programs share."""
        return os.path.join(self.root, "Common", "Firebird")

    def _lock_cache(self, cached, wait):
        """The exclusive lock on the cached database's lock file, or None when another journey holds it
        (and wait is False): the journey that holds it is making that database."""
        os.makedirs(os.path.dirname(cached), exist_ok=True)
        f = open(cached + ".lock", "a")
        try:
            fcntl.flock(f, fcntl.LOCK_EX if wait else fcntl.LOCK_EX | fcntl.LOCK_NB)
        except BlockingIOError:
            f.close()
            return None
        return f

    def _start_schemer(self, env):
        packages = [a for d in self.solutions for a in ("--solution", d)]
        return self._spawn("schemer", [os.path.join(self.bin, "schemer"), "--log", os.path.join(self.root, "Logs")]
                           + packages + [self.db], dict(env, ISC_PASSWORD=self.password), cwd=self.root)

    def _cached_database(self):
        """Where this build keeps the database the build's schemer makes from its schema and the
        journey's solutions; None for another schemer (the installed one makes its own)."""
        if os.path.realpath(self.bin) != os.path.realpath(os.path.join(self.build, "bin")):
            return None
        digest = hashlib.sha1()
        schemer = os.stat(os.path.join(self.bin, "schemer"))
        digest.update(("%d@%d" % (schemer.st_size, schemer.st_mtime_ns)).encode())
        for folder in [os.path.join(self.build, "data", "schema")] + self.solutions:
            digest.update(folder.encode())
            for path in sorted(glob.glob(os.path.join(folder, "**"), recursive=True)):
                if os.path.isfile(path):
                    digest.update(os.path.relpath(path, folder).encode())
                    with open(path, "rb") as f:
                        digest.update(f.read())
        return os.path.join(self.build, "test-cache", "journey-db", digest.hexdigest() + ".fdb")

    def _finish_database(self, schemer, env, cached):
        self.poll("schemer", lambda: schemer.popen.poll() is not None, START_WAIT, watch=False)
        if schemer.popen.returncode != 0:
            raise JourneyFailed("schemer failed:\n" + schemer.log_text())
        self.programs.remove(schemer)
        # Like the tests' databases, the journey's does without synchronous
        # writes: it outlives no power cut, and each commit would wait for the disk.
        gfix = subprocess.run(["gfix", "-write", "async", "-user", "SYSDBA", self.db], env=dict(env, LC_ALL="C.UTF-8"),
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        if gfix.returncode != 0:
            raise JourneyFailed("gfix -write async failed:\n" + gfix.stdout)
        if cached and os.path.isdir(self.accounts_folder()):
            # Journeys that made the same database meanwhile: any of them is good.
            os.makedirs(os.path.dirname(cached), exist_ok=True)
            part = "%s.%d" % (cached, os.getpid())
            if not os.path.isdir(cached + ".firebird"):
                shutil.copytree(self.accounts_folder(), part + ".firebird")
                try:
                    os.rename(part + ".firebird", cached + ".firebird")
                except OSError:
                    shutil.rmtree(part + ".firebird", ignore_errors=True)
            shutil.copyfile(self.db, part)
            os.replace(part, cached)

    def _copy_installation(self):
        # The server's program folder is Bin of the root (its ProductSrv.ini and
        # conn_srv.xml); the installation's other folders are the build's.
        for d in ("Langs", "Templates", "Forms", "data"):
            if os.path.exists(os.path.join(self.build, d)):
                os.symlink(os.path.join(self.build, d), os.path.join(self.root, d))
        # The client's plug-ins go into the common plug-ins folder, as scripts/run.sh puts them.
        for pattern in ("*.so", "*.CZ", "*.EN"):
            for f in glob.glob(os.path.join(self.build, "PlugIns", pattern)):
                shutil.copy(f, os.path.join(self.root, "Common", "PlugIns"))

    def _read_line(self, fd, program, what):
        """The first line a program writes on fd (Xvfb's display, dbus-daemon's address)."""
        data = b""
        deadline = time.monotonic() + START_WAIT
        with os.fdopen(fd, "rb", buffering=0) as f:
            while b"\n" not in data:
                ready, _, _ = select.select([f], [], [], max(0.0, deadline - time.monotonic()))
                chunk = f.read(256) if ready else b""
                if not chunk:
                    raise JourneyFailed("no %s from %s:\n%s" % (what, program.name, program.log_text()))
                data += chunk
        return data.decode().strip()

    def _a11y_bus_ready(self):
        r = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
                            "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner", "string:org.a11y.Bus"],
                           env=self.env, capture_output=True, text=True)
        return "boolean true" in r.stdout

    # ---- processes --------------------------------------------------------

    def _spawn(self, name, argv, env, log=None, **kw):
        log = log or os.path.join(self.root, "Logs", name + ".log")
        with open(log, "ab") as f:
            p = subprocess.Popen(argv, env=env, stdin=subprocess.DEVNULL, stdout=f, stderr=subprocess.STDOUT,
                                 start_new_session=True, preexec_fn=_die_with_parent, **kw)
        program = Program(name, p, log)
        self.programs.append(program)
        return program

    def _debugged(self, argv):
        # gdb prints the backtrace when the program stops on a crash signal;
        # the program's and the libraries' symbols are read only then: each
        # reading costs gdb seconds of processor time, and a program that
        # simply ended has no stack to show. The last quit makes gdb end with
        # the program's exit code.
        # Without a shell gdb splits the arguments at blanks only; --args would
        # escape every ';' or quote with a backslash the program then sees.
        for a in argv:
            if not a or re.search(r"\s", a):
                raise JourneyFailed("gdb cannot hand the program the argument %r" % a)
        self._gdb_scripts += 1
        script = os.path.join(self.root, "run", "gdb-%d" % self._gdb_scripts)
        with open(script, "w") as f:
            f.write("handle %s nostop noprint pass\n" % PASSED_SIGNALS)
            f.write("exec-file %s\nset args %s\nrun\n" % (argv[0], " ".join(argv[1:])))
            f.write("if $_isvoid($_exitcode) && $_isvoid($_exitsignal)\n  symbol-file %s\n  sharedlibrary\n  bt 60\nend\nquit\n" % argv[0])
        return ["gdb", "-nx", "-batch", "-return-child-result",
                "-iex", "set debuginfod enabled off", "-iex", "set auto-solib-add off",
                "-iex", "set startup-with-shell off", "-iex", "set pagination off",
                "-iex", "set print thread-events off", "-iex", "set print inferior-events off",
                "-x", script]

    def run(self, argv, env=None, timeout=START_WAIT):
        r = subprocess.run(argv, env=env or self.env, capture_output=True, text=True, timeout=timeout)
        if r.returncode != 0:
            raise JourneyFailed("%s failed (%d):\n%s%s" % (argv[0], r.returncode, r.stdout, r.stderr))
        return r.stdout

    def start_server(self):
        """KxSrv4 on a free loopback port; returns when it greets."""
        for _ in range(3):
            self.port = _free_port()
            with open(os.path.join(self.root, "Bin", "ProductSrv.ini"), "w") as f:
                f.write("[Server]\nPort=%d\nAddr=127.0.0.1\n" % self.port)
            env = dict(self.env, KX_PROGRAM_DIR=os.path.join(self.root, "Bin"),
                       KX_USER_DIR=os.path.join(self.root, "ServerUser"), KX_COMMON_DIR=os.path.join(self.root, "Common"))
            self.server = self._spawn("KxSrv4", self._debugged([os.path.join(self.bin, "KxSrv4")]), env,
                                      log=os.path.join(self.out, "server.log"))
            try:
                self.poll("KxSrv4 to greet on port %d" % self.port, self._server_greets, START_WAIT)
                return
            except JourneyFailed:
                # Someone else may have taken the free port first.
                if self.server.running() or "in use" not in self.server_log():
                    raise
                self.programs.remove(self.server)

    def _server_greets(self):
        try:
            with socket.create_connection(("127.0.0.1", self.port), timeout=5) as s:
                return s.makefile("rb").readline().startswith(b"connected ")
        except OSError:
            return False

    def server_log(self):
        try:
            with open(os.path.join(self.root, "Common", "Logs", "KxSrv4.log"), errors="replace") as f:
                return f.read()
        except OSError:
            return ""

    def start_client(self, *args):
        """Kartex4 on the journey's desktop; returns when its first window shows."""
        env = dict(self.env, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb",
                   MALLOC_CHECK_="3", MALLOC_PERTURB_="165",
                   # A virtual display has no graphics card: Qt's own software
                   # renderer draws the browsers' pages for a quarter less work
                   # than Mesa's emulated OpenGL did.
                   QT_QUICK_BACKEND="software",
                   # Pages in the client's browsers show their text to the accessibility tree.
                   QTWEBENGINE_CHROMIUM_FLAGS="--force-renderer-accessibility --disable-gpu",
                   KX_USER_DIR=os.path.join(self.root, "User"), KX_COMMON_DIR=os.path.join(self.root, "Common"))
        t = time.monotonic()
        self._app = None  # a former client's node is gone with it
        self.client = self._spawn("Kartex4", self._debugged([os.path.join(self.bin, "Kartex4")] + list(args)), env,
                                  log=os.path.join(self.out, "client.log"))
        self.app()
        self.poll("a window of Kartex4", lambda: self.windows(), START_WAIT)
        print("journey %s: client up in %.1f s (set-up total %.1f s)" %
              (self.name, time.monotonic() - t, time.monotonic() - self.started), flush=True)

    def login_as(self, user="SYSDBA", password=None, main_title="Kartex4 4.0.3.0", alias=None, role=None):
        """Adds the journey's server in the connections window, registers the database (the journey's
        own alias, or another one the server lists) and logs in (the password by default SYSDBA's;
        role: the caption of a role in the login dialog); a database a former start of the client
        registered is just opened."""
        password = self.password if password is None else password
        alias = alias or self.alias
        conns = self.window("Spojení")
        self.window(main_title)
        database = self.exists(alias, "table cell", conns, timeout=2.0)
        if database is None:
            self.connect_server()
            register = self.window("Registrace databází")
            self.click(self.find(alias, "table cell", register))
            self.click(self.find("OK", "push button", register))
            database = self.find(alias, "table cell", conns)
        self.click(database)
        self.menu("Spojení", "Otevřít databázi")
        login = self.window("Přihlášení")
        self.fill(self.find("Uživatel:", "text", login), user)
        self.fill(self.find(role="password text", within=login), password)
        if role:
            self.click(self.find(role="combo box", within=login))
            self.click(self.find(role, within=login, test=lambda n: n.roleName in ("list item", "menu item")))
        self.click(self.find("OK", "push button", login))
        self.wait_gone("Přihlášení")
        main = self.window(main_title)
        self.find(role="label", within=main, test=lambda n: n.name.startswith(user + ","), timeout=START_WAIT)
        # The home page comes up a moment after the login and takes the focus:
        # it closes a menu opened meanwhile and covers what a click was meant
        # for. A person waits for it (where it comes: not every login opens one).
        self._holds(lambda: any(w.name == HOME_PAGE for w in self.windows()), "the home page", HOME_PAGE_WAIT)
        # On a loaded machine the main window takes its full size a while after the login; its
        # tool bars and the windows laid out within it show their controls only then.
        self.settled_extents(lambda: main, "the main window", settle=1.0)
        return main

    def connect_server(self, host="localhost"):
        """Adds the journey's server by host name in the connections window, unless it is listed,
        and connects to it; returns the connections window."""
        conns = self.window("Spojení")
        server = "%s: %d" % (host, self.port)
        if self.exists(server, "table cell", conns, timeout=0.5) is None:
            self.menu("Spojení", "Přidat server")
            dialog = self.window("Server")
            self.fill(self.beside("Server:", within=dialog), host)
            self.fill(self.find("Port:", "text", dialog), str(self.port))
            self.click(self.find("OK", "push button", dialog))
            self.wait_gone("Server")
        self.click(self.find(server, "table cell", conns))
        self.menu("Spojení", "Připojit")
        return conns

    def run_command(self, command):
        """The running client gets the command from a second start with /C, as a shortcut runs it."""
        env = dict(self.env, KX_USER_DIR=os.path.join(self.root, "User"),
                   KX_COMMON_DIR=os.path.join(self.root, "Common"), QT_QPA_PLATFORM="xcb")
        r = subprocess.run([os.path.join(self.bin, "Kartex4"), "/C", command], env=env, capture_output=True,
                           text=True, timeout=START_WAIT)
        self.check(r.returncode == 0, "the running client takes %s (exit %d: %s%s)" %
                   (command, r.returncode, r.stdout, r.stderr))

    def make_room(self, main_title="Kartex4 4.0.3.0"):
        """Hides the shortcut column and closes the crossroad, as a person does who wants the room
        for a window whose tool bar would not fit between them."""
        import pyatspi
        main = self.window(main_title)
        column = self.exists("Zástupci", "check box", main)
        if column is not None and column.getState().contains(pyatspi.STATE_CHECKED):
            self.click(column)
        right = self.extents(main)[0] + self.extents(main)[2] - 100
        close = self.exists("Zavřít", "push button", main, test=lambda n: self.extents(n)[0] > right)
        if close is not None:
            self.click(close)

    def choose_solution(self, item):
        """The multifunction button's menu offers the database's solutions; the user picks the item of
        that text ("KARTOTEKA - Kartotéka (localhost\\journey)")."""
        self.open_solutions_menu()
        entry = self.popup_item(item)
        self.shot("solutions-menu")
        self.click(entry)

    def open_solutions_menu(self):
        """The arrow at the multifunction button's right edge opens its menu of solutions."""
        button = self.find(test=lambda n: "Multifunkční ovladač" in (n.description or ""))
        x, y, w, h = self.extents(button)
        self.click_at(x + w - 12, y + h // 2)
        return self.popup_menu()

    def list_database(self, alias, user, password):
        """One more entry of the server's database list: the journey's database under a login of its own
        (an embedded database takes only the login its entry names)."""
        self.run([os.path.join(self.bin, "kxdblist"), alias, self.db, user, "Journey records"],
                 dict(self.env, KX_PROGRAM_DIR=os.path.join(self.root, "Bin"), KX_DB_PASSWORD=password))

    def start_program(self, name, args=(), env=None):
        """Another program of the build on the journey's desktop, under gdb like the client;
        returns its Program (its accessibility node: app_of(program))."""
        full = dict(self.env, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb")
        full.update(env or {})
        program = self._spawn(name, self._debugged([os.path.join(self.bin, name)] + list(args)), full,
                              log=os.path.join(self.out, name + ".log"))
        self.others.append(program)
        return program

    def app_of(self, program, timeout=START_WAIT):
        """A started program's application node in the accessibility tree."""
        tree = self._dogtail()

        def find():
            pid = program.target_pid()
            for a in tree.root.children:
                try:
                    if pid and a.get_process_id() == pid:
                        return a
                except Exception:
                    pass
            return None
        return self.poll("%s in the accessibility tree" % program.name, find, timeout)

    def check_programs(self):
        """Fails when the client, the server or another started program crashed or ended unasked."""
        for p in [self.client, self.server] + self.others:
            if p is None:
                continue
            crash = p.crash()
            if crash:
                # gdb reads the libraries' symbols, prints the backtrace and ends.
                try:
                    p.popen.wait(START_WAIT)
                except subprocess.TimeoutExpired:
                    pass
                raise JourneyFailed("%s crashed:\n%s" % (p.name, p.crash()))
            if not p.running() and not p.stopping:
                raise JourneyFailed("%s ended with %s:\n%s" % (p.name, p.popen.returncode, p.log_text()[-3000:]))

    def client_running(self):
        self.check_programs()
        return self.client.running()

    def wait_client_exit(self, timeout=WAIT):
        """The client is expected to end now (by itself, as asked in its UI)."""
        self.client.stopping = True
        self.poll("Kartex4 to end", lambda: not self.client.running(), timeout)
        self.check_programs()
        code = self.client.popen.returncode
        if code != 0:
            raise JourneyFailed("Kartex4 ended with exit code %d:\n%s" % (code, self.client.log_text()[-3000:]))

    def _stop(self, p, sig=signal.SIGTERM, wait=5.0):
        p.stopping = True
        if p.running():
            target = p.target_pid() if p.popen.args[0] == "gdb" else None
            try:
                if target:
                    os.kill(target, sig)
                else:
                    os.killpg(p.popen.pid, sig)
            except ProcessLookupError:
                pass
            try:
                p.popen.wait(wait)
            except subprocess.TimeoutExpired:
                try:
                    os.killpg(p.popen.pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
                p.popen.wait()

    def _print_cpu(self):
        # Where the journey's CPU went (a run on few cores is as slow as its
        # CPU seconds): every program still running under the driver, by name.
        totals, todo = {}, [os.getpid()]
        while todo:
            pid = todo.pop()
            kids = _children(pid)
            todo += kids
            if pid == os.getpid():
                continue
            try:
                with open("/proc/%d/comm" % pid) as f:
                    name = f.read().strip()
            except OSError:
                continue
            cpu = _cpu_seconds(pid)
            if cpu is not None:
                totals[name] = totals.get(name, 0.0) + cpu
        own = os.times()
        totals["driver"] = own.user + own.system
        totals["programs that ended"] = own.children_user + own.children_system
        print("journey %s: CPU seconds: %s" % (self.name, ", ".join(
            "%s %.1f" % kv for kv in sorted(totals.items(), key=lambda kv: -kv[1]))), flush=True)

    def teardown(self):
        if self._torn_down:
            return
        self._torn_down = True
        # Nothing interrupts the tear-down: it is what ends the programs.
        for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP, signal.SIGALRM):
            signal.signal(sig, signal.SIG_IGN)
        t = time.monotonic()
        self._print_cpu()
        for p in reversed(self.programs):
            self._stop(p)
        # Whatever is left of our descendants came back to us as orphans.
        for _ in range(3):
            kids = _children(os.getpid())
            if not kids:
                break
            for pid in kids:
                try:
                    os.kill(pid, signal.SIGKILL)
                    os.waitpid(pid, 0)
                except (ProcessLookupError, ChildProcessError):
                    pass
        print("journey %s: torn down in %.1f s" % (self.name, time.monotonic() - t), flush=True)

    # ---- waiting ----------------------------------------------------------

    def poll(self, what, fn, timeout=WAIT, interval=0.05, watch=True):
        """fn's first true value, tried until the deadline; fails on a crash meanwhile.
        A program too busy to answer the accessibility bus in time is asked again."""
        deadline = time.monotonic() + timeout
        unanswered = None
        # Each try may walk much of the accessibility tree, which keeps the
        # program busy answering: the longer a wait, the rarer the tries.
        pause = interval
        while True:
            if watch:
                self.check_programs()
            try:
                value = fn()
            except Exception as e:
                if NO_REPLY not in str(e):
                    raise
                value, unanswered = None, e
            if value:
                return value
            if time.monotonic() > deadline:
                raise JourneyFailed("timed out after %.0f s waiting for %s%s" %
                                    (timeout, what, " (last: %s)" % unanswered if unanswered else ""))
            time.sleep(min(pause, max(0.0, deadline - time.monotonic())))
            pause = min(pause * 1.5, max(interval, 0.4))

    # ---- the accessibility tree ---------------------------------------------

    def _dogtail(self):
        # Imported only now: pyatspi binds to the buses of os.environ on import.
        from dogtail.config import config
        config.checkForA11y = False
        config.searchCutoffCount = 1
        config.searchBackoffDuration = 0.05
        config.defaultDelay = 0.05
        config.actionDelay = 0.05
        config.typingDelay = 0.01
        config.childrenLimit = 1000
        config.logDebugToFile = False
        config.logDebugToStdOut = False
        from dogtail import tree
        return tree

    def app(self):
        """The client's application node, found by its process id."""
        if self._app is None:
            self._app = self.app_of(self.client)
        return self._app

    @staticmethod
    def _showing(node):
        import pyatspi
        try:
            return node.getState().contains(pyatspi.STATE_SHOWING)
        except Exception:
            return False

    def windows(self, app=None):
        """The client's (or that application's) top-level windows that show (the menus that pop up
        are listed after them, see popup_menu)."""
        return [w for w in (app or self.app()).children if self._showing(w) and w.roleName != "popup menu"]

    def popup_menus(self):
        """The menus that popped up and show (a context menu, a button's, a tool bar's » menu, and
        the submenus open in them): the client lists them after its windows."""
        return [m for m in self.app().children if m.roleName == "popup menu" and self._showing(m)]

    def popup_menu(self, timeout=WAIT):
        """The menu that popped up."""
        return self.poll("a menu to pop up", lambda: (self.popup_menus() or [None])[0], timeout)

    def panel_button(self, main, caption):
        """Clicks the action panel's button of that caption where it shows; else the entry of the
        panel's menu, which the panel's rightmost ">" opens (a column it has no room for)."""
        button = self.exists(caption, "push button", main)
        if button is not None:
            self.click(button)
            return
        arrows = self.find_all(lambda n: n.name == ">" and n.roleName == "push button", within=main)
        self.check(bool(arrows), "the action panel has its arrow for %r" % caption)
        self.click(max(arrows, key=lambda n: self.extents(n)[0]))
        entry = self.popup_item(caption)
        self.shot("panel-menu-" + caption)
        self.click(entry)

    def popup_item(self, name, timeout=WAIT):
        """The item (or submenu) of that name in the menus that popped up (as it reads: the blanks
        that pad some captions do not count)."""
        def named(n):
            try:
                return n.roleName in ("menu item", "menu") and (n.name or "").strip() == name and self._showing(n)
            except Exception:
                return False
        return self.poll("the menu item %r" % name, lambda: next(
            (i for i in (self._search(m, named, True) for m in self.popup_menus()) if i is not None), None), timeout)

    def choose_popup(self, *path, timeout=WAIT):
        """Clicks the items of the path in the menu that popped up: each but the last opens a submenu."""
        for name in path:
            self.click(self.popup_item(name, timeout))

    def find(self, name=None, role=None, within=None, timeout=WAIT, showing=True, exact=True, test=None):
        """The first control under within (default: the client) with that name and role (and passing test)."""
        self._dogtail()
        base = within if within is not None else self.app()

        def matches(n):
            try:
                if role is not None and n.roleName != role:
                    return False
                if name is not None:
                    if exact and n.name != name:
                        return False
                    if not exact and re.search(name, n.name or "") is None:
                        return False
                return (not showing or self._showing(n)) and (test is None or test(n))
            except Exception:
                return False

        return self.poll("%s %r" % (role or "control", name), lambda: self._search(base, matches, showing), timeout)

    def _search(self, base, matches, showing):
        """The first node in depth-first order from base (base included) that matches. Each
        node answers several calls over the bus, so the walk visits each node once, and when
        only showing controls count it does not go below a node that does not show: nothing
        under it shows either (item views excepted, see UNSURE_SHOWING)."""
        stack = [base]
        while stack:
            n = stack.pop()
            try:
                if showing and n is not base and not self._showing(n) and n.roleName not in UNSURE_SHOWING:
                    continue
                if matches(n):
                    return n
                kids = [c for c in n]
            except Exception:
                continue
            stack.extend(reversed(kids))
        return None

    def find_all(self, test, within=None, showing=True):
        """Every control under within (default: the client) passing test, in depth-first order;
        with showing, only those that show."""
        found = []

        def collect(n):
            if test(n):
                found.append(n)
            return False
        self._search(within if within is not None else self.app(), collect, showing)
        return found

    def exists(self, name=None, role=None, within=None, timeout=1.0, exact=True, test=None):
        try:
            return self.find(name, role, within, timeout, exact=exact, test=test)
        except JourneyFailed as e:
            if "timed out" not in str(e):
                raise
            return None

    def window(self, title, timeout=WAIT, exact=True, app=None):
        """The client's (or that application's) top-level window of that title, once it shows."""
        def look():
            for w in self.windows(app):
                if (w.name == title) if exact else re.search(title, w.name or ""):
                    return w
            return None
        return self.poll("the window %r (windows: %s)" % (title, self._titles(app)), look, timeout)

    def wait_gone(self, title, timeout=WAIT, app=None):
        """Waits until no window of that title shows."""
        self.poll("the window %r to close" % title, lambda: not any(w.name == title for w in self.windows(app)),
                  timeout)

    def _titles(self, app=None):
        try:
            return ", ".join("%s %r" % (w.roleName, w.name) for w in (app or self.app()).children)
        except Exception:
            return "?"

    def text_of(self, node):
        """All text a person reads in the subtree: names of labels and the content of text controls."""
        parts = []

        def walk(n, depth):
            try:
                if not self._showing(n):
                    return
                try:
                    t = n.queryText()
                    content = t.getText(0, t.characterCount)
                except NotImplementedError:
                    content = ""
                except Exception:
                    content = ""
                if content.strip():
                    parts.append(content)
                elif n.roleName in ("label", "heading", "paragraph", "link", "static") and n.name:
                    parts.append(n.name)
                if depth < 40:
                    for c in n.children:
                        walk(c, depth + 1)
            except Exception:
                pass
        walk(node, 0)
        return "\n".join(parts)

    def beside(self, label, role="text", within=None):
        """The control of that role right of a label on the same row (for fields without a name of their own)."""
        lab = self.find(label, "label", within)
        lx, ly, lw, lh = self.extents(lab)
        middle = ly + lh // 2

        def right_of(n):
            x, y, w, h = self.extents(n)
            return x >= lx + lw and y <= middle <= y + h
        return self.find(role=role, within=lab.parent, test=right_of)

    def dump_tree(self, node=None, depth=0, max_depth=12, out=None):
        """Prints the tree under node: role, name, description, states of note, position."""
        node = node if node is not None else self.app()
        lines = out if out is not None else []
        try:
            ext = self.extents(node)
        except Exception:
            ext = None
        try:
            desc = node.description
        except Exception:
            desc = ""
        lines.append("%s%s %r%s%s%s" % ("  " * depth, node.roleName, node.name,
                                        " desc=%r" % desc if desc else "",
                                        "" if self._showing(node) else " (hidden)",
                                        " @%d,%d %dx%d" % ext if ext else ""))
        if depth < max_depth:
            for c in node.children:
                self.dump_tree(c, depth + 1, max_depth, lines)
        if out is None:
            text = "\n".join(lines)
            print(text, flush=True)
            return text

    # ---- acting -----------------------------------------------------------

    @staticmethod
    def extents(node):
        import pyatspi
        e = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        return e.x, e.y, e.width, e.height

    def settled_extents(self, find, what, settle=0.3):
        """The place of the control find() finds once it has stayed put for a moment: a window that
        lays its rows out again as answers come moves them from under the pointer, or makes them anew."""
        from gi.repository import GLib
        last = [None, 0.0]

        def settled():
            try:
                here = self.extents(find())
            except (GLib.GError, JourneyFailed):  # made anew meanwhile: found again on the next try
                here = None
            now = time.monotonic()
            if here != last[0]:
                last[:] = [here, now]
            return here if here and now - last[1] >= settle else None
        return self.poll("%s to stay in its place" % what, settled, interval=0.1)

    @staticmethod
    def enabled(node):
        import pyatspi
        return node.getState().contains(pyatspi.STATE_ENABLED)

    def click_enabled(self, node, timeout=WAIT):
        """Clicks the control once it is offered: a person waits while a button is greyed
        (a window may grey its buttons while its connection awaits an answer)."""
        self.poll("%r to be offered" % node.name, lambda: self.enabled(node), timeout)
        self.click(node)

    def xdotool(self, *args):
        self.run(["xdotool"] + [str(a) for a in args])
        if "click" in args:
            self.last_click = time.monotonic()

    def click(self, node, button=1, double=False):
        """Clicks the middle of the control with the mouse."""
        x, y, w, h = self.extents(node)
        if w <= 0 or h <= 0:
            raise JourneyFailed("%s %r has no area to click (%d,%d %dx%d)" % (node.roleName, node.name, x, y, w, h))
        self.xdotool(*self._pointer_to(x + w // 2, y + h // 2),
                     "click", "--repeat", 2 if double else 1, "--delay", 80, button)

    def click_at(self, x, y, button=1):
        self.xdotool(*self._pointer_to(x, y), "click", button)

    def _pointer_to(self, x, y):
        """xdotool's arguments that bring the pointer to (x, y) and wait until it is there. A pointer
        already there is left alone (xdotool would wait in vain for it to move, some 15 s); a click
        there waits out the double-click time after the last one, so the two stay two clicks."""
        here = dict(line.split("=", 1) for line in self.run(["xdotool", "getmouselocation", "--shell"]).split())
        if (int(here["X"]), int(here["Y"])) != (x, y):
            return ["mousemove", "--sync", x, y]
        pause = DOUBLE_CLICK_SECONDS - (time.monotonic() - self.last_click)
        if pause > 0:
            time.sleep(pause)
        return []

    def type(self, text):
        self._bind_letters(text)
        self.xdotool("type", "--delay", 8, "--", text)

    def _bind_letters(self, text):
        """Letters outside the keyboard map (ř, ů, ý...) get keys of their own first: xdotool
        would map a spare key for each and take it back at once, and a program that reads the
        map a moment later finds the key empty and drops the letter."""
        bound = self.__dict__.setdefault("_bound_letters", set())
        letters = sorted({c.lower() for c in text if ord(c) > 127 and c.lower() not in bound})
        if not letters:
            return
        x11 = ctypes.CDLL("libX11.so.6")
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XStringToKeysym.restype = ctypes.c_ulong
        x11.XGetKeyboardMapping.restype = ctypes.POINTER(ctypes.c_ulong)
        x11.XGetKeyboardMapping.argtypes = [ctypes.c_void_p, ctypes.c_ubyte, ctypes.c_int, ctypes.POINTER(ctypes.c_int)]
        x11.XChangeKeyboardMapping.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                               ctypes.POINTER(ctypes.c_ulong), ctypes.c_int]
        display = x11.XOpenDisplay(self.env["DISPLAY"].encode())
        if not display:
            return
        try:
            low, high, per = ctypes.c_int(), ctypes.c_int(), ctypes.c_int()
            x11.XDisplayKeycodes(ctypes.c_void_p(display), ctypes.byref(low), ctypes.byref(high))
            count = high.value - low.value + 1
            table = x11.XGetKeyboardMapping(ctypes.c_void_p(display), low.value, count, ctypes.byref(per))
            free = [low.value + i for i in range(count)
                    if not any(table[i * per.value + k] for k in range(per.value))]
            x11.XFree(table)
            for letter in letters:
                if not free:
                    break
                syms = (ctypes.c_ulong * 2)(*[x11.XStringToKeysym(b"U%04X" % ord(c)) for c in (letter, letter.upper())])
                x11.XChangeKeyboardMapping(ctypes.c_void_p(display), free.pop(), 2, syms, 1)
                bound.add(letter)
            x11.XSync(ctypes.c_void_p(display), 0)
        finally:
            x11.XCloseDisplay(ctypes.c_void_p(display))

    def fill(self, field, text):
        """Clicks into a field, replaces its text by typing, and checks what it holds then."""
        self.click(field)
        self.key("ctrl+a")
        self.type(text)
        if field.roleName != "password text":
            self.poll("%r in the field %r" % (text, field.name), lambda: field.text == text, WAIT)

    def key(self, *keys):
        """Presses keys by their X names: key("Return"), key("ctrl+a", "BackSpace")."""
        self.xdotool("key", "--delay", 20, *keys)

    def menu(self, *path, within=None):
        """Clicks a menu bar item and then the items of the path in the menus that open."""
        item = self.find(path[0], "menu item", within, test=lambda n: n.parent.roleName == "menu bar")
        self.click(item)
        if len(path) > 1:
            # A window that comes up meanwhile (the home page after a login)
            # takes the focus and closes the menu that had just opened: a
            # person clicks again.
            try:
                self.poll("the menu of %r to open" % item.name, lambda: self._menu_open(item), MENU_REOPEN)
            except JourneyFailed as e:
                if "timed out" not in str(e):
                    raise
                print("journey %s: the menu %r closed again; clicked once more" % (self.name, item.name), flush=True)
                self.click(item)
        for name in path[1:]:
            self.poll("the menu of %r to open" % item.name, lambda: self._menu_open(item), WAIT)
            item = self.find(name, within=item)
            self.click(item)
        return item

    def _menu_open(self, item):
        try:
            return any(self._showing(c) for c in item.children)
        except Exception:
            return False

    # ---- what the screen shows (the window manager's view) ---------------

    def x_windows(self):
        """The managed windows from the bottom to the top: (title, frame, client) with rectangles (x, y, w, h)."""
        Gdk = _gdk()
        stack = []
        for w in Gdk.Screen.get_default().get_window_stack():
            if not w.is_viewable():
                continue
            f = w.get_frame_extents()
            _, cx, cy = w.get_origin()
            title = subprocess.run(["xdotool", "getwindowname", str(w.get_xid())], env=self.env,
                                   capture_output=True, text=True).stdout.strip()
            stack.append((title, (f.x, f.y, f.width, f.height), (cx, cy, w.get_width(), w.get_height())))
        return stack

    def window_at(self, x, y):
        """The title of the window a person sees at that point of the screen."""
        for title, (fx, fy, fw, fh), _ in reversed(self.x_windows()):
            if fx <= x < fx + fw and fy <= y < fy + fh:
                return title
        return None

    @staticmethod
    def same_window(x_title, title):
        # The window manager's title carries the program's name after a dash.
        return x_title is not None and (x_title == title or x_title.startswith(title + " \u2014 "))

    def sees(self, node, title):
        """Whether a person sees the middle of that control in the window of that title (nothing covers it)."""
        x, y, w, h = self.extents(node)
        return self.same_window(self.window_at(x + w // 2, y + h // 2), title)

    def close_button(self, title):
        """Clicks the close button of the window's title bar (openbox's: the last button at the right)."""
        for x_title, (fx, fy, fw, fh), (cx, cy, cw, ch) in reversed(self.x_windows()):
            if self.same_window(x_title, title):
                border = cx - fx
                self.click_at(fx + fw - border - 10, cy - 10)
                return
        raise JourneyFailed("no window %r on the screen (%s)" % (title, [w[0] for w in self.x_windows()]))

    # ---- checks ---------------------------------------------------------------

    def _holds(self, ok, what, timeout):
        """ok, or when it is a function, whether it holds before the deadline."""
        if not callable(ok):
            return ok
        try:
            return self.poll(what, ok, timeout)
        except JourneyFailed as e:
            if "timed out" not in str(e):
                raise
            return False

    def check(self, ok, what, timeout=WAIT):
        """A check that lets the journey go on when it fails; the journey fails at its end.
        ok may be a function: it is tried until it holds or the deadline passes."""
        ok = self._holds(ok, what, timeout)
        if ok:
            print("ok: %s" % what, flush=True)
        else:
            path = os.path.basename(self.shot("check-failed"))
            self.failures.append("%s (%s)" % (what, path))
            print("CHECK FAILED: %s (see %s)" % (what, path), flush=True)
        return ok

    def known_fault(self, ok, what, timeout=WAIT):
        """A check of a fault that is known and not mended yet: it is tried and
        reported like any check, but does not fail the journey. When it holds,
        the fault is gone and the call becomes a check()."""
        ok = self._holds(ok, what, timeout)
        if ok:
            print("ok (a known fault no longer shows): %s" % what, flush=True)
        else:
            path = os.path.basename(self.shot("known-fault"))
            print("KNOWN FAULT, still open: %s (see %s)" % (what, path), flush=True)
        return ok

    def shot(self, name):
        """The screen after a step: <out>/<NN>-<name>.png."""
        self.step += 1
        path = os.path.join(self.out, "%02d-%s.png" % (self.step, re.sub(r"[^\w.-]+", "_", name)))
        # Taken in this process through GDK (the display is already open for
        # the window stack): half the processor time of a screenshot program.
        root = _gdk().get_default_root_window()
        picture = _gdk().pixbuf_get_from_window(root, 0, 0, root.get_width(), root.get_height())
        if picture is None:
            raise JourneyFailed("the screen cannot be read for the screenshot %s" % path)
        picture.savev(path, "png", ["compression"], ["3"])
        return path

    # ---- the database -------------------------------------------------------

    def engine_root(self):
        """The embedded engine's root folder of the journey's programs, made when none of them has run yet."""
        roots = glob.glob(os.path.join(self.root, "run", "kx-firebird-*", "kx-ready"))
        if roots:
            return os.path.dirname(roots[0])
        r = subprocess.run([os.path.join(self.bin, "kxfbroot")], env=self.env, capture_output=True, text=True,
                           timeout=START_WAIT)
        root = r.stdout.strip()
        if r.returncode != 0 or not root.startswith(os.path.join(self.root, "run")):
            raise JourneyFailed("the journey's engine folder cannot be made (%r%s): isql would change the machine's "
                                "own accounts" % (root, r.stderr))
        return root

    def isql(self, sql):
        """Rows of a query on the journey's database, as lists of column texts."""
        # The engine settings our programs use, so that isql shares the database and the accounts with them.
        env = dict(self.env, FIREBIRD=self.engine_root())
        script = "SET LIST ON;\n%s;\n" % sql.rstrip().rstrip(";")
        r = subprocess.run(["isql-fb", "-q", "-ch", "UTF8", "-user", "SYSDBA", "-password", self.password, self.db],
                           input=script, env=env, capture_output=True, text=True, timeout=START_WAIT)
        if r.returncode != 0 or r.stderr.strip():
            raise JourneyFailed("isql failed on %r:\n%s%s" % (sql, r.stdout, r.stderr))
        rows = []
        for block in re.split(r"\n\s*\n", r.stdout.strip()):
            row = [(line.split(None, 1) + [""])[1].strip() for line in block.splitlines() if line.strip()]
            if row:
                rows.append(row)
        return rows

    # ---- the end ------------------------------------------------------------

    def keep_logs(self):
        """Copies the programs' logs beside the screenshots."""
        dest = os.path.join(self.out, "logs")
        os.makedirs(dest, exist_ok=True)
        for f in glob.glob(os.path.join(self.root, "**", "*.log"), recursive=True):
            if not os.path.islink(f) and os.path.isfile(f):
                rel = os.path.relpath(f, self.root).replace(os.sep, "_")
                shutil.copy(f, os.path.join(dest, rel))


def _raise_on_signal(signum, frame):
    if signum == signal.SIGALRM:
        raise JourneyFailed("the journey ran over its %.0f s" % JOURNEY_SECONDS)
    raise JourneyFailed("stopped by signal %d" % signum)


def run(steps, solutions=()):
    """Sets up a journey, runs steps(journey) and tears it all down; exits 0 or 1.
    solutions: solution package folders installed into the journey's database."""
    script = os.path.abspath(sys.argv[0])
    name = os.path.basename(script).replace("_journey.py", "")
    here = os.path.dirname(script)
    build = sys.argv[1] if len(sys.argv) > 1 else os.environ.get("KX_BUILD_DIR", os.path.join(here, "..", "..", "build"))
    out = sys.argv[2] if len(sys.argv) > 2 else os.path.join(build, "tests", "journeys", "out", name)
    j = Journey(name, build, out)
    j.solutions = [os.path.abspath(d) for d in solutions]
    atexit.register(j.teardown)
    for s in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP, signal.SIGALRM):
        signal.signal(s, _raise_on_signal)
    signal.setitimer(signal.ITIMER_REAL, JOURNEY_SECONDS)
    ok = False
    try:
        j.setup()
        steps(j)
        j.check_programs()
        ok = not j.failures
    except BaseException:
        traceback.print_exc()
        try:
            j.shot("failed")
        except Exception:
            pass
    finally:
        signal.setitimer(signal.ITIMER_REAL, 0)
        j.teardown()
        if ok:
            # A crash while the programs were stopped still counts.
            for p in [j.client, j.server] + j.others:
                if p and p.crash():
                    print("%s crashed while stopping:\n%s" % (p.name, p.crash()), flush=True)
                    ok = False
    took = time.monotonic() - j.started
    if ok:
        shutil.rmtree(j.root, ignore_errors=True)
        print("journey %s passed in %.1f s; screenshots in %s" % (name, took, j.out), flush=True)
        sys.exit(0)
    j.keep_logs()
    for f in j.failures:
        print("failed check: " + f, flush=True)
    print("journey %s FAILED after %.1f s; screenshots and logs in %s, its root folder %s" %
          (name, took, j.out, j.root), flush=True)
    sys.exit(1)
