"""The data box menu of the main window as its users reach it: with the data box solution and its
settings in the database, the administrator opens "Datová schránka" (its settings and its signing
parted by a separator line) -> "Nastavení datové schránky",
looks at a root authority of his certificate folder, ticks it and sets the message folder, saves;
the server keeps the authority by its thumbprint and the folder. The messages and the contacts open
the data box window. He signs a document with his certificate ("Podepsat dokumenty") and verifies it
("Ověřit podpis dokumentu"): the signature is valid for the authority he trusts. He opens the outgoing
message of the inbox in its user form from the objects window: "Vytvořit zprávu" writes the object's message
file into the folder he set (mvtool reads the subject he typed back), "Zobrazit zprávu" shows it in the message
view window. A user without the administrator's role is refused the settings."""

import glob
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import journey  # noqa: E402
from data_box_window_journey import TITLE, install_offline_store, prepare_database  # noqa: E402

MENU = "Datová schránka"
ITEMS = ["Kontakty datových schránek", "Zprávy datové schránky", "Nastavení datové schránky", "Podepsat dokumenty",
         "Ověřit podpis dokumentu"]
CA_NAME = "0 Nordwell Journey CA"
CLERK, CLERK_PASSWORD = "eva", "eva123"
MESSAGE, MESSAGE_ID, INBOX = "Zpráva se třemi přílohami", -4890, "Přijaté zprávy"
FORM_TITLE = "Odchozí datová zpráva"  # the form template's caption
SUBJECT = "Žádost o výpis z rejstříku"


def openssl(j, *args):
    r = subprocess.run(["openssl"] + list(args), capture_output=True, text=True, timeout=60)
    j.check(r.returncode == 0, "openssl %s succeeds (%s)" % (args[0], r.stderr.strip()))
    return r.stdout


def make_certificates(j):
    """A CA in the user's Certificates/Root/ and a signer it issued, with his key, in Certificates/My/."""
    user = os.path.join(j.root, "User")
    work = os.path.join(j.root, "certs")
    for folder in (work, os.path.join(user, "Certificates", "Root"), os.path.join(user, "Certificates", "My")):
        os.makedirs(folder, exist_ok=True)
    ca, ca_key = os.path.join(work, "ca.pem"), os.path.join(work, "ca.key")
    openssl(j, "req", "-utf8", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "30", "-subj", "/O=Nordwell/CN=" + CA_NAME,
            "-keyout", ca_key, "-out", ca, "-addext", "basicConstraints=critical,CA:TRUE",
            "-addext", "keyUsage=critical,keyCertSign,cRLSign")
    key, csr, cert = (os.path.join(work, n) for n in ("jan.key", "jan.csr", "jan.pem"))
    openssl(j, "req", "-utf8", "-newkey", "rsa:2048", "-nodes", "-subj", "/O=Nordwell/CN=Jan Novák", "-keyout", key, "-out", csr)
    ext = os.path.join(work, "ext.cnf")
    with open(ext, "w") as f:
        f.write("keyUsage=critical,digitalSignature,nonRepudiation\nextendedKeyUsage=1.3.6.1.4.1.311.10.3.12\n")
    openssl(j, "x509", "-req", "-in", csr, "-CA", ca, "-CAkey", ca_key, "-CAcreateserial", "-days", "20",
            "-extfile", ext, "-out", cert)
    with open(os.path.join(user, "Certificates", "My", "jan.pem"), "w") as f:
        f.write(open(cert).read() + open(key).read())
    with open(os.path.join(user, "Certificates", "Root", "nordwell.pem"), "w") as f:
        f.write(open(ca).read())
    return ca


def thumbprint(j, ca):
    r = subprocess.run([os.path.join(j.bin, "mvtool"), "thumbprint", ca], capture_output=True, text=True, timeout=30)
    j.check(r.returncode == 0, "mvtool gives the CA's thumbprint (%s)" % r.stderr)
    return r.stdout.strip()


def menu_items(j, main):
    top = j.find(MENU, "menu item", main, test=lambda n: n.parent.roleName == "menu bar")
    bar = [c.name for c in top.parent.children]
    # The fourth place, unless another plug-in took it later (its menu then comes first); before the help.
    help_at = bar.index("Nápověda") if "Nápověda" in bar else len(bar)
    j.check(bar[:3] == ["Databáze", "Zobrazit", "Okna"] and MENU in bar[3:help_at],
            "the data box menu follows the client's first three menus (%r)" % bar)
    j.click(top)
    if not j._menu_open(top):
        j.click(top)
    j.poll("the data box menu to open", lambda: j._menu_open(top))
    for item in ITEMS:
        j.find(item, within=top)
    # The settings and the signing are parted by a line, not by an item "-".
    menu = j.find(ITEMS[2], within=top).parent
    shown = [(c.roleName, c.name) for c in menu.children]
    print("data box menu: %r" % shown, flush=True)
    at = shown.index(("menu item", ITEMS[2]))
    j.check(shown[at + 1] == ("separator", "") and ("menu item", "-") not in shown,
            "a separator line follows %r and no item reads \"-\" (%r)" % (ITEMS[2], shown))
    j.shot("menu")
    j.key("Escape")


def settings(j, ca, folder):
    j.menu(MENU, "Nastavení datové schránky")
    window = j.window(TITLE)
    tree = j.find("Nastavení", within=window, test=lambda n: n.roleName in ("tree", "tree table"))
    j.find("Obecné volby", within=tree)
    j.shot("settings-tree")
    # The message folder: the row below the first general option.
    j.click(j.find("Obecné volby", within=tree))
    j.key("Down", "Down")
    value = j.find("Hodnota", "text", window)
    j.check(lambda: value.text == "zpravy", "the editor shows the stored folder (%r)" % value.text)
    j.fill(value, folder)
    j.key("Tab")  # leaving the field takes the folder (Return would save at once)
    j.find(folder, within=tree, showing=False)
    # The root authority: viewed, then ticked.
    j.click(j.find("Certifikáty", "page tab", window))
    certs = j.find("Kořenové certifikáty", within=window, test=lambda n: n.roleName in ("tree", "tree table", "table"))
    j.click(j.find(CA_NAME, within=certs))
    j.click(j.find("Zobrazit certifikát", "push button", window))
    viewer = j.window("Certifikát")
    j.check(lambda: "CN = " + CA_NAME in j.text_of(viewer) or CA_NAME in j.text_of(viewer),
            "the viewer shows the CA's subject")
    j.shot("root-certificate-viewer")
    j.click(j.find("OK", "push button", viewer))
    j.wait_gone("Certifikát")
    j.click(j.find(CA_NAME, within=certs))
    j.key("space")
    j.shot("settings-root-ticked")
    j.click(j.find("Uložit", "push button", window))
    j.wait_gone(TITLE)
    rows = dict((r[0], r[1:]) for r in j.isql(
        "select name, data, cast(data_binary as varchar(2000)) from conf_solution where sol_id=488 "
        "and section='Mailvault.Setting'"))
    j.check(rows.get("SavingPath", [None])[0] == folder, "the server keeps the message folder (%r)" % rows.get("SavingPath"))
    stored = rows.get("AuthorizedCA", [None, None])[1]
    j.check(stored == thumbprint(j, ca), "the server keeps the root authority by its thumbprint (%r)" % stored)


def data_box_windows(j):
    for item in ("Zprávy datové schránky", "Kontakty datových schránek"):
        j.menu(MENU, item)
        window = j.window(TITLE)
        j.find("Přihlášení", "label", window)
        j.shot("window-" + item.split()[0].lower())
        j.close_button(TITLE)
        j.wait_gone(TITLE)


def pick_file(j, path):
    dialog = j.window("Otevřít")
    j.type(path)
    j.key("Return")
    j.wait_gone("Otevřít")
    return dialog


def sign(j, document):
    j.menu(MENU, "Podepsat dokumenty")
    dialog = j.window("Elektronický podpis")
    # No signer yet: the list of the user's certificates comes first.
    j.click(j.find("Jan Novák", within=dialog))
    j.shot("sign-signer-list")
    j.click(j.find("Vybrat", "push button", dialog))
    j.click(j.find("Přidat dokumenty", "push button", dialog))
    pick_file(j, document)
    j.find(document, within=dialog)
    j.shot("sign-documents")
    j.click(j.find("Podepsat", "push button", dialog))
    j.find("Bylo podepsáno 1 dokumentů.", "label")
    j.shot("signed")
    j.click(j.find("OK", "push button"))
    j.wait_gone("Elektronický podpis")
    signature = os.path.splitext(document)[0] + ".p7s"
    j.check(os.path.exists(signature), "the signature %s is written" % signature)


def verify(j, document, ca):
    r = subprocess.run(["openssl", "cms", "-verify", "-inform", "DER", "-binary", "-in",
                        os.path.splitext(document)[0] + ".p7s", "-content", document, "-CAfile", ca, "-purpose", "any",
                        "-out", "/dev/null"], capture_output=True, text=True, timeout=30)
    j.check(r.returncode == 0, "openssl accepts the signature (%s)" % r.stderr.strip())
    j.menu(MENU, "Ověřit podpis dokumentu")
    dialog = j.window("Elektronický podpis")
    j.click(j.find("Vybrat dokument", "push button", dialog))
    pick_file(j, document)
    j.click(j.find("Ověřit", "push button", dialog))
    result = j.window("Výsledek ověření el. podpisu")
    j.find("Podpis je platný dle 227/2000 Sb.", "label", result)
    j.check(lambda: "Jan Novák" in j.text_of(result), "the result names the signer")
    j.shot("verify-result")
    j.click(j.find("Ok", "push button", result))
    j.wait_gone("Výsledek ověření el. podpisu")
    j.click(j.find("Zavřít", "push button", dialog))
    j.wait_gone("Elektronický podpis")


def message_node(j, objects, name):
    return j.find(role="table cell", within=objects, test=lambda n: (n.name or "").endswith(name))


def open_message_form(j):
    """Zobrazit → Objekty, the inbox folder opened, the message opened in its user form by a double click."""
    j.menu("Zobrazit", "Objekty")
    objects = j.window("Objekty")
    inbox = message_node(j, objects, INBOX)
    j.click(inbox)
    if not j.exists(role="table cell", within=objects, test=lambda n: (n.name or "").endswith(MESSAGE)):
        j.key("Right")
    node = message_node(j, objects, MESSAGE)
    j.shot("objects-message")
    j.click(node, double=True)
    return j.window(FORM_TITLE, journey.START_WAIT)


def message_form(j, folder):
    form = open_message_form(j)
    j.find("Zobrazit zprávu", "push button", form)
    j.fill(j.beside("Věc:", within=form), SUBJECT)
    j.shot("message-form")
    j.click(j.find("Vytvořit zprávu", "push button", form))
    written = os.path.join(folder, "mss_488_%d.dzb" % MESSAGE_ID)
    j.check(lambda: os.path.exists(written), "the create button writes %s into the set folder" % written)
    r = subprocess.run([os.path.join(j.bin, "mvtool"), "msgfile", written], capture_output=True, text=True, timeout=30)
    j.check(r.returncode == 0 and "dmAnnotation=" + SUBJECT in r.stdout,
            "mvtool reads the typed subject from the message file (%s%s)" % (r.stdout, r.stderr))
    j.click(j.find("Zobrazit zprávu", "push button", form))
    view = j.window("Datová zpráva")
    j.click(j.find("Obálka zprávy", "page tab", view))
    j.find(SUBJECT, "label", view)
    j.shot("message-view")
    j.click(j.find("Zavřít", "push button", view))
    j.wait_gone("Datová zpráva")
    j.close_button(form.name)
    j.wait_gone(form.name)


def prepare_clerk(j):
    j.isql("create user %s password '%s'" % (CLERK, CLERK_PASSWORD))
    j.isql("insert into security_users (user_name, name, flag_group) values ('%s', 'Eva Úřednice', 0);"
           "insert into security_solutions (user_name, sol_id, r_access) values ('%s', 488, 1);"
           "commit" % (CLERK.upper(), CLERK.upper()))
    j.list_database("journey_clerk", CLERK, CLERK_PASSWORD)


def clerk_refused(j):
    j.start_client()
    j.login_as(CLERK, CLERK_PASSWORD, alias="journey_clerk")
    j.menu(MENU, "Nastavení datové schránky")
    j.find("Nastavení datové schránky může měnit jen správce databáze.", "label")
    j.shot("clerk-refused")
    j.click(j.find("OK", "push button"))
    j.check(j.exists(TITLE, "frame", timeout=1.0) is None, "no data box window opens for the clerk")


def steps(j):
    prepare_database(j)
    install_offline_store(j)
    ca = make_certificates(j)
    folder = os.path.join(j.root, "zpravy")
    os.makedirs(folder, exist_ok=True)
    document = os.path.join(j.root, "smlouva.pdf")
    with open(document, "wb") as f:
        f.write(b"%PDF-1.4 smlouva\n")
    j.start_server()
    prepare_clerk(j)
    j.start_client()
    main = j.login_as("SYSDBA", j.password)
    menu_items(j, main)
    settings(j, ca, folder)
    data_box_windows(j)
    sign(j, document)
    verify(j, document, ca)
    message_form(j, folder)
    j.menu("Databáze", "Konec")
    j.wait_client_exit(journey.START_WAIT)
    clerk_refused(j)
    j.menu("Databáze", "Konec")
    j.wait_client_exit(journey.START_WAIT)


journey.run(steps)
