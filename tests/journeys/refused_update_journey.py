"""A client setup the user must not install, as he meets it: the server on 127.0.0.1 offers a newer
client setup whose bytes no longer match its publisher's signature. Connecting, the updates window
fetches it; its row says it was not installed and the window tells him once, in Czech, what
happened and what to do; Instalovat starts nothing and the file leaves his updates folder. Opening
the database then asks for the login at once (the same offer brings no window again). A mistyped
password brings the login back with a Czech explanation instead of the engine's English text, which
a click on the explanation shows behind the details of a box; the right one logs in. Možnosti → Ostatní shows "Kontrolovat verze", and switched off it is written to
Product.ini."""

import glob
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import journey  # noqa: E402

SETUP = "setup_brandel_4.exe"
REFUSED = "Nenainstalováno: nemá platný podpis vydavatele"
BAD_PASSWORD = "Server přihlášení odmítl: uživatelské jméno nebo heslo není správné."


def offer_tampered_setup(j):
    folder = os.path.join(j.root, "Common", "Updates", "Client")
    os.makedirs(folder, exist_ok=True)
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
    # Damaged on the way: one byte differs from what the publisher signed.
    with open(setup, "r+b") as f:
        f.seek(-1, os.SEEK_END)
        last = f.read(1)
        f.seek(-1, os.SEEK_END)
        f.write(bytes([last[0] ^ 1]))


def updates_folder(j):
    return os.path.join(j.root, "User", "Updates", "Client")


def refused_in_window(j, record):
    window = j.window("Aktualizace", timeout=journey.START_WAIT)
    j.find("Nová verze klienta", within=window, test=lambda n: n.roleName in ("table cell", "tree item", "list item"))
    j.find(REFUSED, within=window, timeout=journey.START_WAIT,
           test=lambda n: n.roleName in ("table cell", "tree item", "list item"))
    install = j.find("Instalovat", "push button", window, timeout=journey.START_WAIT)
    j.check(not j.find_all(lambda n: (n.name or "") == "Připraveno k instalaci", within=window),
            "no row says the refused setup is ready to install")
    told = j.find(role="label", within=window, test=lambda n: "nemá platný podpis vydavatele" in (n.name or ""))
    text = told.name
    j.check("Obraťte se na správce aplikačního serveru" in text, "the window says what to do (%r)" % text)
    j.check("error:" not in text and updates_folder(j) not in text and "does not match" not in text,
            "it shows no library text and no path (%r)" % text)
    j.check("Chyby" not in [w.name for w in j.windows()], "no errors list covers the window")
    j.shot("refused-setup-told-in-the-window")
    for name in (SETUP, SETUP + ".p7s"):
        j.check(lambda: not os.path.exists(os.path.join(updates_folder(j), name)),
                "%s left the user's updates folder" % name)
    j.click(install)
    j.wait_gone("Aktualizace")
    j.check(not os.path.exists(record), "the refused setup did not start")


def register(j, conns):
    register = j.window("Registrace databází", timeout=journey.START_WAIT)
    j.click(j.find(j.alias, "table cell", register))
    j.click(j.find("OK", "push button", register))
    j.wait_gone("Registrace databází")
    return j.find(j.alias, "table cell", conns)


def wrong_then_right_password(j, conns, database):
    """Opening the database connects it anew: the same offer comes, no window holds the login up."""
    j.click(database)
    j.menu("Spojení", "Otevřít databázi")
    login = j.window("Přihlášení", timeout=journey.START_WAIT)
    j.check("Aktualizace" not in [w.name for w in j.windows()], "the refused setup is not offered again")
    j.fill(j.find("Uživatel:", "text", login), "SYSDBA")
    j.fill(j.find(role="password text", within=login), "not-" + j.password)
    j.shot("login-mistyped-password")
    j.click(j.find("OK", "push button", login))
    hint = j.find(role="label", within=j.window("Přihlášení"), timeout=journey.START_WAIT,
                  test=lambda n: (n.name or "").startswith(BAD_PASSWORD))
    j.check("Firebird" not in hint.name and "Your user name" not in hint.name,
            "the refusal is in Czech, without the engine's text (%r)" % hint.name)
    j.shot("login-refused-in-czech")
    # A click on the message shows the server's own text behind the box's details.
    j.click(hint)
    box = j.window("Informace")
    j.click(j.find("Zobraz/skryj detail", within=box))
    j.find(role="label", within=box, test=lambda n: "Your user name and password are not defined" in (n.name or ""))
    j.shot("login-refusal-details")
    j.key("Escape")
    j.wait_gone("Informace")
    login = j.window("Přihlášení")
    j.fill(j.find("Uživatel:", "text", login), "SYSDBA")
    j.fill(j.find(role="password text", within=login), j.password)
    j.click(j.find("OK", "push button", login))
    j.wait_gone("Přihlášení")
    main = j.window("Kartex4 4.0.3.0")
    j.find(role="label", within=main, test=lambda n: n.name.startswith("SYSDBA,"), timeout=journey.START_WAIT)
    j.shot("logged-in")
    j.check(lambda: client_log_count(j, "checkVersions") >= 2,
            "the database's own connection asked for the updates again (the log has %d asks)" %
            client_log_count(j, "checkVersions"))
    ini = os.path.join(updates_folder(j), "updates.ini")
    j.check(os.path.exists(ini) and "setup_brandel_4.exe=4.1.0.0" in open(ini).read(),
            "the user's updates.ini keeps the refused version")


def client_log_count(j, text):
    """How often text is in the client's connection log (written a second after the console)."""
    count = 0
    for name in glob.glob(os.path.join(j.root, "User", "**", "*.log"), recursive=True):
        with open(name, errors="replace") as f:
            count += f.read().count(text)
    return count


def product_ini(j):
    found = glob.glob(os.path.join(j.root, "User", "**", "Product.ini"), recursive=True)
    values = {}
    for line in open(found[0], errors="replace") if found else []:
        if "=" in line:
            key, value = line.strip().split("=", 1)
            values.setdefault(key, value)
    return values


def version_check_option(j):
    j.menu("Zobrazit", "Možnosti...")
    dialog = j.window("Možnosti")
    j.click(j.find("Ostatní", "table cell", within=j.find(role="tree", within=dialog)))
    check = j.find("Kontrolovat verze", "check box", dialog)
    j.check(check.checked, "the version check is on")
    j.click(check)
    j.check(lambda: not check.checked, "the version check is switched off")
    j.shot("options-other-version-check-off")
    j.click(j.find("OK", "push button", dialog))
    j.wait_gone("Možnosti")
    j.check(lambda: product_ini(j).get("CheckVersions") == "0",
            "OK writes the version check as off (Product.ini holds %r)" % product_ini(j).get("CheckVersions"))


def steps(j):
    offer_tampered_setup(j)
    j.start_server()
    record = os.path.join(j.out, "setup-started")
    # The installation root is the journey's (its Certs/); the stand-in would write its record.
    j.env.update(KX_PROGRAM_DIR=os.path.join(j.root, "Bin"), KX_ARGV_FILE=record)
    j.start_client()
    conns = j.connect_server("127.0.0.1")
    refused_in_window(j, record)
    database = register(j, conns)
    wrong_then_right_password(j, conns, database)
    version_check_option(j)
    j.menu("Databáze", "Konec")
    j.wait_client_exit(journey.START_WAIT)


journey.run(steps)
