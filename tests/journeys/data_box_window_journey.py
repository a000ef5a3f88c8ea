"""The data box window as a clerk reaches it: with the data box solution and its settings in the database,
`Kartex4 /C pluginevent.Mailvault.ShowMessage` opens the window for the message jobs and
`...ShowContact` for the contact jobs; the clerk logs in to the offline data box (qzvk/qzvk), sees the
jobs of the mode, runs the message synchronisation (the three received messages become objects of the
inbox, related to the account), looks at the log and closes the window; in the contact jobs he looks a
data box up on the search page. The last user name is stored for the user on the server, the window's
lines reach the data box log."""

import glob
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import journey  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
SOLUTION = os.path.join(HERE, "..", "plugins", "mailvault", "fixtures", "sol488")
TITLE = "Datová schránka"
ACCOUNT = "Úřední schránka"

# The data box settings of the fixture's folders and classes, as the settings pages store them
# (the administrator's part; its window is not this journey's).
MESSAGE_SLOTS = ["dmID=0,-470"] + ["%s=0,0" % n for n in (
    "dbIDSender dmSender dmSenderAddress dmSenderType dmRecipient dmRecipientAddress dmAmbiguousRecipient "
    "dmSenderOrgUnit dmSenderOrgUnitNum dbIDRecipient dmRecipientOrgUnit dmRecipientOrgUnitNum dmToHands").split()
] + ["dmAnnotation=0,-471"] + ["%s=0,0" % n for n in (
    "dmRecipientRefNumber dmSenderRefNumber dmRecipientIdent dmSenderIdent dmLegalTitleLaw dmLegalTitleYear "
    "dmLegalTitleSect dmLegalTitlePar dmLegalTitlePoint dmPersonalDelivery dmAllowSubstDelivery dmMessageStatus "
    "dmAttachmentSize dmDeliveryTime dmAcceptanceTime dmType").split()] + ["dmFiles=0,-472", "dmEvents=0,0"]
CONTACT_SLOTS = ["dbID=0,-460", "dbType=0,0", "ic=0,0", "pnFirstName=0,-461", "pnMiddleName=0,0",
                 "pnLastName=0,-462", "pnLastNameAtBirth=0,0", "firmName=0,-463"] + ["%s=0,0" % n for n in (
    "biDate biCity biCounty biState adCity adStreet adNumberInStreet adNumberInMunicipality adZipCode adState "
    "nationality email telNumber identifier registryCode dbState dbEffectiveOVM dbOpenAddressing").split()]


def lines(*items):
    return "".join(i + "\r\n" for i in items)


def settings_rows():
    message = lambda kind: lines("[%s.0]" % kind, "ClassKey=488,-341", "SendAs=0,-473", *MESSAGE_SLOTS)
    return {
        "SavingPlace": ("1", None), "SavingPath": ("zpravy", None), "MaxMessage": ("250", None),
        "AutoCreateContact": ("0", None), "LocationMessageIn": ("488;-4880", None),
        "LocationMessageOut": (None, lines("488;-4881")), "LocationContact": (None, lines("488;-4882")),
        "TypeMessageIn": (None, message("TypeMessageIn")), "TypeMessageOut": (None, message("TypeMessageOut")),
        "TypeContact": (None, lines("[TypeContact.0]", "ClassKey=488,-342", "IsSearch=0,0", "IsCompany=0",
                                    *CONTACT_SLOTS)),
        "AuthorizedCA": (None, ""), "SecureGroups": (None, ""),
    }


def prepare_database(j):
    """The data box solution (as its package installs it), its settings and one account object."""
    j.run([os.path.join(j.bin, "schemer"), "--log", os.path.join(j.root, "Logs"), "--solution", SOLUTION, j.db],
          dict(j.env, ISC_PASSWORD=j.password), timeout=90)
    sql = []
    for name, (data, binary) in settings_rows().items():
        value = "'%s', null" % data if data is not None else "null, x'%s'" % binary.encode("cp1250").hex()
        sql.append("insert into CONF_SOLUTION (SOL_ID, SECTION, NAME, DATA, DATA_BINARY) values "
                   "(488, 'Mailvault.Setting', '%s', %s)" % (name, value))
    j.isql(";\n".join(sql) + ";\ncommit")
    account = j.isql("select object_id from make_new_object(488, 0, 488, -340, '%s', null); commit" % ACCOUNT)[0][0]
    j.isql("update or insert into object_props (object_id, property_id, data) values (%s, -196, 'qzvk') "
           "matching (object_id, property_id); commit" % account)


def install_offline_store(j):
    """The installation's sample data box next to libVX.so (the harness copies the plug-ins' libraries and
    language files into the common plug-ins folder, not their data)."""
    data = os.path.join(j.root, "Common", "PlugIns", "Data")
    os.makedirs(data, exist_ok=True)
    shutil.copy(os.path.join(j.build, "PlugIns", "Data", "Mailvault.xml"), data)


def open_window(j, event):
    """The client's command line: the running client takes the plug-in event over."""
    env = dict(j.env, QT_QPA_PLATFORM="xcb", KX_USER_DIR=os.path.join(j.root, "User"),
               KX_COMMON_DIR=os.path.join(j.root, "Common"))
    started = subprocess.run([os.path.join(j.bin, "Kartex4"), "/C", "pluginevent.Mailvault." + event], env=env,
                             capture_output=True, text=True, timeout=journey.START_WAIT)
    j.check(started.returncode == 0, "the second start hands %s over and ends with 0 (%d: %s%s)" %
            (event, started.returncode, started.stdout, started.stderr))
    return j.window(TITLE, journey.START_WAIT)


def log_in(j, window, shot):
    j.find("Přihlášení", "label", window)
    j.check(lambda: j.exists(role="combo box", within=window, test=lambda n: ACCOUNT in (n.name or "")) is not None,
            "the account %s is offered" % ACCOUNT)
    user = j.find("Uživatelské jméno", "text", window)
    j.check(lambda: user.text == "qzvk", "the account gives the user name qzvk (%r)" % user.text)
    j.shot(shot + "-login")
    j.fill(j.find(role="password text", within=window), "qzvk")
    j.click(j.find("Přihlásit", "push button", window))
    j.find("Výběr činnosti", "label", window)
    j.shot(shot + "-jobs")


def jobs_shown(j, window, shown, hidden):
    for name in shown:
        j.check(lambda: j.exists(name, "push button", window) is not None, "the job %s is offered" % name)
    for name in hidden:
        j.check(j.exists(name, "push button", window) is None, "the job %s is not offered in this mode" % name)


def a_list(j, window, name):
    return j.find(within=window, test=lambda n: n.name == name and n.roleName in ("tree", "tree table", "table"))


def message_window(j):
    window = open_window(j, "ShowMessage")
    log_in(j, window, "messages")
    jobs_shown(j, window, ["Synchronizace zpráv", "Kontrola odeslaných zpráv", "Protokol", "Zavřít"],
               ["Synchronizace kontaktů", "Vyhledání kontaktů"])
    j.click(j.find("Synchronizace zpráv", "push button", window))
    j.find("Přijaté zprávy", "label", window)
    receive = j.find("Přijmout a odeslat", "push button", window)
    received = a_list(j, window, "Přijaté zprávy")
    for subject in ("Objednávka č. 17", "Faktura 2026/11", "Dotaz"):
        j.check(lambda: j.exists(subject, within=received) is not None, "the received message %r is listed" % subject)
    j.shot("messages-page")
    # A message not received yet shows its envelope from the list.
    view_from_list(j, window, received, "Faktura 2026/11", "messages-envelope")
    j.click(receive)
    # The run receives, then offers the three unknown senders as new contacts.
    j.find("Nové kontakty", "label", window)
    j.shot("messages-new-senders")
    j.click(j.find("Uložit", "push button", window))
    # Nothing was sent: the run ends on its log.
    finish = j.find("Dokončit", "push button", window)
    log = j.find("Protokol", "text", window)
    j.check(lambda: "Přijaté zprávy: zpracováno 3, nezpracováno 0" in j.text_of(log),
            "the log counts the three received messages (%r)" % j.text_of(log))
    j.shot("messages-run-log")
    j.click(finish)
    j.find("Výběr činnosti", "label", window)
    j.click(j.find("Protokol", "push button", window))
    j.find("Průběh zpracování.", "label", window)
    j.shot("messages-log-view")
    j.click(j.find("< Zpět", "push button", window))
    j.find("Výběr činnosti", "label", window)
    j.close_button(TITLE)
    j.wait_gone(TITLE)


def view_from_list(j, window, a_list_node, subject, shot):
    """The row's "Obálka" cell (a message without attachments) opens the message view window on it."""
    row = j.find(subject, "table cell", a_list_node)
    y = j.extents(row)[1]
    button = j.find("Obálka", "table cell", a_list_node, test=lambda n: abs(j.extents(n)[1] - y) < 3)
    j.click(button)
    view = j.window("Datová zpráva", journey.START_WAIT)
    j.click(j.find("Obálka zprávy", "page tab", view))
    j.check(lambda: j.exists(subject, "label", view) is not None, "the message view shows %r in its envelope" % subject)
    j.shot(shot)
    j.click(j.find("Zavřít", "push button", view))
    j.wait_gone("Datová zpráva")


def received_messages_stored(j):
    """The received messages are objects under the inbox folder, each related to the account."""
    rows = j.isql("select p.data, (select count(*) from object_rels r join objects a on a.object_id=r.object_id_to "
                  "where r.object_id_from=o.object_id and r.relation_id=-83 and a.name='%s') from objects o "
                  "join object_tree t on t.object_id=o.object_id join object_props p on p.object_id=o.object_id "
                  "and p.property_id=-470 where t.parent_id=-4880 and p.data is not null order by p.data" % ACCOUNT)
    j.check([r[0] for r in rows] == ["38", "39", "40"], "the inbox holds the messages 38, 39 and 40 (%r)" % rows)
    j.check(all(r[1] == "1" for r in rows), "each message is related to the account %s (%r)" % (ACCOUNT, rows))


def contact_window(j):
    window = open_window(j, "ShowContact")
    log_in(j, window, "contacts")
    jobs_shown(j, window, ["Synchronizace kontaktů", "Vyhledání kontaktů", "Protokol", "Zavřít"],
               ["Synchronizace zpráv", "Kontrola odeslaných zpráv"])
    # A data box looked up for a new contact: the search page.
    j.click(j.find("Vyhledání kontaktů", "push button", window))
    j.click(j.find("Přidat kontakt", "push button", window))
    j.find("Vyhledání datové schránky", "label", window)
    j.fill(j.find("ID datové schránky", "text", window), "abc1234")
    j.click(j.find("Hledat", "push button", window))
    found = a_list(j, window, "Nalezené schránky")
    j.check(lambda: j.exists("ABC Trading s.r.o.", within=found) is not None, "the search finds ABC Trading s.r.o.")
    j.shot("contacts-search-page")
    j.click(j.find("< Zpět", "push button", window))
    j.find("Vyhledání kontaktů", "label", window)
    j.click(j.find("< Zpět", "push button", window))
    j.find("Výběr činnosti", "label", window)
    j.click(j.find("Zavřít", "push button", window))
    j.wait_gone(TITLE)


def steps(j):
    prepare_database(j)
    install_offline_store(j)
    j.start_server()
    j.start_client()
    j.login_as("SYSDBA", j.password)
    message_window(j)
    received_messages_stored(j)
    last = j.isql("select data from conf_usersol where sol_id=488 and section='MAILVAULT' and name='LAST_LOG'")
    j.check(last == [["qzvk"]], "the server keeps qzvk as the user's last data box log-in (%r)" % last)
    logs = glob.glob(os.path.join(j.root, "User", "**", "Logs", "MAILVAULT.log"), recursive=True)
    j.check(len(logs) == 1, "the window's log is written to the user's MAILVAULT.log (%r)" % logs)
    if logs:
        text = open(logs[0], encoding="utf-8").read()
        j.check("Zpracování bylo ukončeno." in text, "the log holds the end of the message job (%r)" % text)
    contact_window(j)
    j.menu("Databáze", "Konec")
    j.wait_client_exit(journey.START_WAIT)


if __name__ == "__main__":
    journey.run(steps)
