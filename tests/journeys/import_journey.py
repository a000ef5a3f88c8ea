"""The universal import: a windows-1250 CSV file of three rows brought into a
class through the import wizard."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import journey  # noqa: E402

NAMES = ("Žluťoučký kůň", "Příliš úžasný čáp", "Šťastná ředkev")


def steps(j):
    csv = os.path.join(j.root, "home", "zvirata.csv")
    with open(csv, "w", encoding="cp1250", newline="") as f:
        f.write("Název;Poznámka\r\n" + "".join("%s;řádek %d\r\n" % (n, i + 1) for i, n in enumerate(NAMES)))
    j.start_server()
    j.start_client()
    main = j.login_as("SYSDBA", j.password)

    # A person looks for the import in the main menu.
    view = j.menu("Zobrazit")
    j.check(lambda: j._menu_open(view), "the Zobrazit menu opens")
    j.shot("view-menu")
    j.check(j.exists("Import dat", within=view) or j.exists("Import", within=view),
            "the main menu offers the data import")
    j.key("Escape")

    # The client's command line hands the import command to the running client.
    env = dict(KX_USER_DIR=os.path.join(j.root, "User"), KX_COMMON_DIR=os.path.join(j.root, "Common"))
    command = j.start_program("Kartex4", ["/C", "system.import"], env)
    command.stopping = True
    chooser = j.window("Import dat", journey.START_WAIT)
    j.shot("import-chooser")
    # The list's rows report places above where they are drawn, so the row is chosen by key.
    j.find("Univerzální import", "table cell", chooser)
    j.key("Down")
    j.click(j.find("Další >", "push button", chooser))
    j.poll("the universal import wizard", lambda: [w for w in j.windows() if w.name not in
                                                   ("Spojení", "Kartex4 4.0.3.0", "Domovská stránka", "Import dat")],
           journey.START_WAIT)
    j.shot("import-wizard")


journey.run(steps)
