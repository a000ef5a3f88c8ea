"""The packages as an administrator installs them: build/packages/kartex4-*.deb
(scripts/packages.sh makes them) unpacked into a folder; the unpacked schemer
makes the database, the unpacked KxSrv4 serves it, and the unpacked Kartex4,
started as its desktop entry says, logs in and shows the installed default
home page. The client has no KX_PROGRAM_DIR: it finds its data from where it
lies; moved to a folder without data, it says so and ends."""

import glob
import os
import re
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import journey  # noqa: E402

MAIN = "Kartex4 4.0.3.0"
HOME = "Domovská stránka"
ERROR_TEXTS = ("Chyba", "Cannot read", "not found", "Error")
WELCOME = "Vítejte v systému Kartex"
# ctest counts a journey without packages to try as skipped.
SKIPPED = 77


def install_key(path):
    """The client's folder key: the hash of its program path, lower-cased (HashPathText)."""
    h = 0
    for b in path.lower().encode():
        h = (h * 31 + b) & 0xFFFFFFFF
    return str(h - (1 << 32) if h & 0x80000000 else h)


class InstalledJourney(journey.Journey):
    """A journey whose programs and data are those of the unpacked packages."""

    def __init__(self, name, build, out):
        super().__init__(name, build, out)
        debs = sorted(glob.glob(os.path.join(self.build, "packages", "kartex4-*.deb")))
        if not debs:
            print("journey %s: no packages in %s/packages (scripts/packages.sh makes them): skipped" %
                  (name, self.build), flush=True)
            sys.exit(SKIPPED)
        # Beside the journey's folder, which its set-up empties; the next run
        # unpacks afresh.
        self.system = self.out + "-system"
        shutil.rmtree(self.system, ignore_errors=True)
        os.makedirs(self.system)
        for deb in debs:
            subprocess.run(["dpkg-deb", "-x", deb, self.system], check=True)
        self.bin = os.path.join(self.system, "usr", "bin")
        self.data = os.path.join(self.system, "usr", "share", "kartex4")

    def _copy_installation(self):
        # The server's program folder is Bin of the root; its installation
        # folders are the unpacked data. The clients' plug-ins are the unpacked
        # ones, in the all-users plug-ins folder as the client package links them.
        for d in ("Langs", "Templates", "Forms", "data"):
            os.symlink(os.path.join(self.data, d), os.path.join(self.root, d))
        plugins = os.path.join(self.system, "usr", "lib", "kartex4", "PlugIns")
        for f in os.listdir(plugins):
            if os.path.isfile(os.path.join(plugins, f)):
                shutil.copy(os.path.join(plugins, f), os.path.join(self.root, "Common", "PlugIns"))


def desktop_command(j):
    """The program and arguments of the client's desktop entry, without its field codes."""
    with open(os.path.join(j.system, "usr", "share", "applications", "kartex4.desktop")) as f:
        entry = f.read()
    words = re.search(r"^Exec=(.*)$", entry, re.M).group(1).split()
    return [w for w in words if not w.startswith("%")]


def steps(j):
    j.start_server()
    command = desktop_command(j)
    j.check(command == ["Kartex4"], "the desktop entry starts Kartex4 (it says %r)" % command)
    j.check(os.path.isfile(os.path.join(j.bin, command[0])), "the desktop entry's program is installed")
    j.start_client(*command[1:])
    j.window("Spojení")
    j.shot("start")

    main = j.login_as(main_title=MAIN)
    j.shot("logged-in")
    home = j.window(HOME, timeout=journey.START_WAIT)
    j.check(lambda: WELCOME in j.text_of(home), "the home page shows the installed default page")
    text = j.text_of(home)
    j.shot("home-page")
    j.check(not any(e in text for e in ERROR_TEXTS), "the home page shows the page, not an error (%r)" % text[:300])

    # The installed client's program folder is the installation's settings folder.
    key = install_key(os.path.join(j.system, "etc", "kartex4", "Kartex4"))
    j.check(os.path.isdir(os.path.join(j.root, "User", key, "Desktops")),
            "the client keeps its desktops under the installed program's key %s" % key)
    attached = j.isql("select count(*) from mon$attachments where mon$attachment_id <> current_connection "
                      "and mon$system_flag = 0")[0][0]
    j.check(int(attached) > 0, "the server has the database open")

    j.menu("Databáze", "Konec")
    j.wait_client_exit()

    # Moved to a folder without data, the client says where it looked and what moves it, and ends.
    empty = os.path.join(j.root, "Empty")
    os.makedirs(os.path.join(empty, "Bin"))
    lost = j.start_program("Kartex4", env=dict(KX_PROGRAM_DIR=os.path.join(empty, "Bin"),
                                               KX_USER_DIR=os.path.join(empty, "User"),
                                               KX_COMMON_DIR=os.path.join(empty, "Common")))
    box = j.window("Kartex4", app=j.app_of(lost))
    text = j.text_of(box)
    j.shot("data-missing")
    j.check("Program nenašel svá data ve složce „%s/“" % empty in text and "KX_PROGRAM_DIR" in text,
            "the client names the folder it looked in and the setting that moves it (it says %r)" % text)
    lost.stopping = True
    j.click(j.find("OK", "push button", box))
    j.poll("Kartex4 without its data to end", lambda: not lost.running())
    j.check(lost.popen.returncode == 1, "the client without its data ends with exit code 1 (%s)" % lost.popen.returncode)


journey.Journey = InstalledJourney
journey.run(steps)
