"""The data box menu when things go wrong, as a clerk meets them. On a database with the data box
solution but no data box settings yet, "Datová schránka" -> "Kontakty datových schránek" says in Czech
that the settings are missing and who adds them, the server's reply behind the box's details. With the
settings stored and the account at a data box service on loopback that answers slowly: the message run
waits for the service in a wait dialog while the window stays drawn; Storno ends the run on its log; a
slow answer that comes is taken and the received messages are listed. With the service gone, the run
ends with a Czech box whose details and the window's log keep the library's own text."""

import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import journey  # noqa: E402
from data_box_window_journey import ACCOUNT, TITLE, a_list, prepare_database, settings_rows  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
MENU = "Datová schránka"
WAIT_TITLE = "Čekání na datovou schránku"
WAIT_TEXT = "Čeká se na odpověď datové schránky..."
USER, PASSWORD = "urad1", "heslo"


class Service:
    """The loopback data box service (tests/vx/soap_fake.py) whose message lists wait until released."""

    def __init__(self, j):
        self.log = os.path.join(j.root, "service")
        self.release_file = os.path.join(j.root, "service-release")
        self.p = subprocess.Popen(["/usr/bin/python3", os.path.join(HERE, "..", "vx", "soap_fake.py"), "--log", self.log,
                                   "--hold", "GetListOfReceivedMessages", "--release", self.release_file],
                                  stdout=subprocess.PIPE, text=True)
        line = self.p.stdout.readline()
        j.check(line.startswith("PORT "), "the data box service on loopback listens (%r)" % line)
        self.port = int(line.split()[1])
        url = "http://127.0.0.1:%d/VX/" % self.port
        # Beside libVX.so, where the library reads it.
        with open(os.path.join(j.root, "Common", "PlugIns", "VX.ini"), "w") as f:
            f.write("[Connect]\nMailvault=%sdf\nInfo=%sdx\nOperations=%sdz\nTimeout=60\n" % (url, url, url))

    def release(self):
        open(self.release_file, "w").close()

    def requests(self):
        return len([n for n in os.listdir(self.log) if n.endswith(".body")]) if os.path.isdir(self.log) else 0

    def stop(self):
        if self.p.poll() is None:
            self.p.kill()
            self.p.wait(10)


def without_settings(j):
    j.isql("delete from conf_solution where sol_id=488; commit")


def store_settings(j):
    sql = []
    for name, (data, binary) in settings_rows().items():
        value = "'%s', null" % data if data is not None else "null, x'%s'" % binary.encode("cp1250").hex()
        sql.append("insert into CONF_SOLUTION (SOL_ID, SECTION, NAME, DATA, DATA_BINARY) values "
                   "(488, 'Mailvault.Setting', '%s', %s)" % (name, value))
    j.isql(";\n".join(sql) + ";\ncommit")
    # The account logs in to the service, not to the offline sample box.
    j.isql("update object_props set data='%s' where property_id=-196 and object_id=(select object_id from objects "
           "where name='%s'); commit" % (USER, ACCOUNT))


def details_toggled(j, box, shot):
    """The box opens with its details shown (an error or warning box does); its toggle hides them."""
    toggle = j.find(within=box, test=lambda n: n.roleName in ("push button", "toggle button", "check box")
                    and "detail" in (n.name or "") + (n.description or ""))
    j.click(toggle)
    j.shot(shot)


def missing_settings(j):
    j.menu(MENU, "Kontakty datových schránek")
    box = j.window("Chyba", journey.START_WAIT)
    text = " ".join(j.text_of(box).split())
    j.check("Při operaci s nastavením vznikla chyba." in text and "zatím není uloženo nastavení datové schránky" in text
            and "Správce je uloží" in text, "the box says the settings are missing and who adds them (%r)" % text)
    j.check("Nastavení importu" not in text, "the box shows no import text (%r)" % text)
    j.check("Podrobnosti: getConfFailed" in text, "the server's reply is in the box's details (%r)" % text)
    j.shot("no-settings-box")
    details_toggled(j, box, "no-settings-details-hidden")
    j.click(j.find("OK", "push button", box))
    j.wait_gone("Chyba")
    window = j.window(TITLE, journey.START_WAIT)
    j.find("Nastavení", "label", window)
    j.shot("no-settings-window")
    j.close_button(TITLE)
    j.wait_gone(TITLE)


def log_in(j):
    j.menu(MENU, "Zprávy datové schránky")
    window = j.window(TITLE, journey.START_WAIT)
    user = j.find("Uživatelské jméno", "text", window)
    j.check(lambda: user.text == USER, "the account gives the user name %s (%r)" % (USER, user.text))
    j.fill(j.find(role="password text", within=window), PASSWORD)
    j.click(j.find("Přihlásit", "push button", window))
    j.find("Výběr činnosti", "label", window)
    return window


def wait_dialog(j):
    dialog = j.window(WAIT_TITLE, journey.START_WAIT)
    j.find(WAIT_TEXT, "label", dialog)
    return dialog


def run_log(j, window):
    return j.text_of(j.find("Protokol", "text", window))


def slow_service(j, service, window):
    # Broken off: the run ends on its log, no error box.
    j.click(j.find("Synchronizace zpráv", "push button", window))
    dialog = wait_dialog(j)
    j.check(lambda: j.exists("Načítá se seznam přijatých zpráv...", "label", window) is not None,
            "the data box window stays drawn behind the wait (its working page shows)")
    j.shot("service-wait")
    j.click(j.find("Storno", "push button", dialog))
    j.wait_gone(WAIT_TITLE, journey.START_WAIT)
    j.check(lambda: "Zpracování bylo přerušeno tlačítkem Storno." in run_log(j, window),
            "the run's log says it was broken off (%r)" % run_log(j, window))
    j.check(j.exists("Chyba", timeout=0.5) is None, "no error box follows the user's Storno")
    j.shot("service-broken-off")
    j.click(j.find("Dokončit", "push button", window))
    # A slow answer that comes is taken.
    j.click(j.find("Synchronizace zpráv", "push button", window))
    wait_dialog(j)
    service.release()
    j.wait_gone(WAIT_TITLE, journey.START_WAIT)
    received = a_list(j, window, "Přijaté zprávy")
    j.check(lambda: j.exists("Odesílatel 5", within=received) is not None, "the slow answer's messages are listed")
    j.shot("service-answered")
    j.click(j.find("< Zpět", "push button", window))
    j.find("Výběr činnosti", "label", window)


def service_gone(j, service, window):
    service.stop()
    j.click(j.find("Synchronizace zpráv", "push button", window))
    box = j.window("Chyba", journey.START_WAIT)
    text = " ".join(j.text_of(box).split())
    j.check("Datová schránka neodpověděla nebo její odpověď nelze zpracovat." in text
            and "Zkontrolujte připojení k internetu" in text, "the box says in Czech what failed and what to do (%r)" % text)
    j.check("EVXCallError" not in text and "Třída" not in text and "Vyjímka" not in text,
            "the box shows no class name and no English library text first (%r)" % text)
    j.check("Podrobnosti: " in text and "127.0.0.1" in text, "the library's text is in the box's details (%r)" % text)
    j.shot("service-gone-box")
    details_toggled(j, box, "service-gone-details-hidden")
    j.click(j.find("OK", "push button", box))
    j.wait_gone("Chyba")
    log = run_log(j, window)
    j.check("Zpracování bylo přerušeno: Datová schránka neodpověděla" in log and "Podrobnosti: " in log,
            "the window's log keeps the user's line and the library's text (%r)" % log)
    j.shot("service-gone-log")
    j.click(j.find("Dokončit", "push button", window))
    j.close_button(TITLE)
    j.wait_gone(TITLE)


def steps(j):
    prepare_database(j)
    without_settings(j)
    j.start_server()
    j.start_client()
    j.login_as("SYSDBA", j.password)
    missing_settings(j)
    store_settings(j)
    service = Service(j)
    try:
        window = log_in(j)
        j.check(service.requests() == 1, "the log-in asked the service (%d requests)" % service.requests())
        slow_service(j, service, window)
        service_gone(j, service, window)
    finally:
        service.stop()
    j.menu("Databáze", "Konec")
    j.wait_client_exit(journey.START_WAIT)


if __name__ == "__main__":
    journey.run(steps)
