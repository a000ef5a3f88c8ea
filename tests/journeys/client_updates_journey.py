"""Client updates as a user meets them: the server on 127.0.0.1 offers a newer client setup, signed by the
publisher, and a shortcut bundle. Connecting to it, Kartex4 shows the updates window, which downloads both
(the setup with its signature) into the user's updates folder; Instalovat starts the setup (a stand-in
that records how it was started) and the client ends for it. Started again, the client shows the bundle's
group in its shortcut column.

The setup is the argument recorder of the build with the version section of a newer client; the
publisher certificate lies where the installation keeps it (Certs/ of the installation root)."""

import glob
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import journey  # noqa: E402

SETUP = "setup_brandel_4.exe"
GROUP = "Obchod z aktualizace"
BUNDLE = """<?xml version="1.0" encoding="utf-8"?>
<SHORTCUTS langid="CZ"><GROUP caption="%s" hint="" color="0">
<SHORTCUT caption="Možnosti" hint="" agent="0" command="system.showOptions"/>
</GROUP></SHORTCUTS>
""" % GROUP


def offer_updates(j):
    folder = os.path.join(j.root, "Common", "Updates", "Client")
    os.makedirs(os.path.join(folder, "Shortcuts"), exist_ok=True)
    certs = os.path.join(j.root, "Certs")
    os.makedirs(certs, exist_ok=True)
    key = os.path.join(j.out, "publisher.key")
    j.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=Journey publisher", "-days", "2",
           "-keyout", key, "-out", os.path.join(certs, "publisher.pem")])
    kxver = os.path.join(j.out, "kxver")
    with open(kxver, "w") as f:
        f.write("FixedFileVersion=4.1.0.0\nFileDescription=CZ=Nová verze klienta;EN=New client version\n")
    setup = os.path.join(folder, SETUP)
    j.run(["objcopy", "--add-section", ".kxver=" + kxver, os.path.join(j.bin, "kx_argv_recorder"), setup])
    j.run(["openssl", "cms", "-sign", "-binary", "-in", setup, "-signer", os.path.join(certs, "publisher.pem"),
           "-inkey", key, "-outform", "DER", "-out", setup + ".p7s"])
    with open(os.path.join(folder, "Shortcuts", "obchod.sml"), "w", encoding="utf-8") as f:
        f.write(BUNDLE)


def connect_by_address(j):
    """The user adds the server by its address and connects: the client asks it for updates first."""
    j.connect_server("127.0.0.1")


def updates_window(j, record):
    window = j.window("Aktualizace", timeout=journey.START_WAIT)
    j.find("Nová verze klienta", within=window, test=lambda n: n.roleName in ("table cell", "tree item", "list item"))
    j.shot("updates-offered")
    install = j.find("Instalovat", "push button", window, timeout=journey.START_WAIT)
    ready = j.find_all(lambda n: (n.name or "") == "Připraveno k instalaci", within=window)
    j.check(len(ready) == 2, "both rows say their file is ready (%d do)" % len(ready))
    j.shot("updates-downloaded")
    updates = os.path.join(j.root, "User", "Updates", "Client")
    for name in (SETUP, SETUP + ".p7s", "obchod.sml"):
        j.check(lambda: os.path.exists(os.path.join(updates, name)), "%s came into the user's updates folder" % name)
    j.click(install)
    j.poll("the setup to start", lambda: os.path.exists(record), journey.START_WAIT)
    with open(record) as f:
        lines = f.read().splitlines()
    j.check(lines[1:] == [os.path.join(updates, SETUP), "/LANG=CZ", "/COMPONENTS=\"kxclient\""],
            "the setup starts from the updates folder with the language and its component (%r)" % lines)
    j.wait_client_exit(journey.START_WAIT)
    j.check(not os.path.exists(os.path.join(updates, "obchod.sml")), "the merged bundle left the updates folder")


def group_in_bar(j):
    found = glob.glob(os.path.join(j.root, "User", "**", "Shortcuts_*.sml"), recursive=True)
    j.check(bool(found), "the user's shortcut list was written")
    run = subprocess.run(["xmllint", "--xpath", "string(/SHORTCUTS/GROUP/@caption)", found[0]], capture_output=True,
                         text=True)
    j.check(run.stdout.strip() == GROUP, "the user's shortcut list holds the bundle's group (%r)" % run.stdout)
    j.start_client()
    main = j.window("Kartex4 4.0.3.0")
    button = j.find("Zástupci", "check box", main)
    if not button.checked:
        j.click(button)
    j.find(GROUP, "push button", main)
    # The connections window covers the column; the menu of the groups shows it too.
    j.menu("Otevřít", GROUP)
    j.find("Možnosti", "menu item")
    j.shot("bundle-group-in-the-bar-and-menu")
    j.key("Escape")
    j.key("Escape")
    j.menu("Databáze", "Konec")
    j.wait_client_exit(journey.START_WAIT)


def steps(j):
    offer_updates(j)
    j.start_server()
    record = os.path.join(j.out, "setup-started")
    # The installation root is the journey's (its Certs/ and Langs/); the stand-in writes its record.
    j.env.update(KX_PROGRAM_DIR=os.path.join(j.root, "Bin"), KX_ARGV_FILE=record)
    j.start_client()
    connect_by_address(j)
    updates_window(j, record)
    group_in_bar(j)


journey.run(steps)
