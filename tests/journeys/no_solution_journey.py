"""A database without a solution, as its administrator first meets it: each Zobrazit entry whose
window works only within a solution says so in a box that names the solution library, and leaves
no window behind (none hides under Okna); so do the scheduled tasks and the time sheet, whose windows
refuse a connection without a solution themselves."""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import journey  # noqa: E402
import menu_sweep_journey as sweep  # noqa: E402

MAIN = "Kartex4 4.0.3.0"
ENTRIES = ["Objekty", "Třídy", "Správce typů objektů", "Vlastnosti", "Vazby", "Ikony", "Koš",
           "Editor úvodní stránky", "Hledat", "Návrhář formulářů", "Záložky", "Sestavy", "Připomenutí a zprávy",
           "Plánované úlohy", "Časový plán"]
# What the windows of the entries are called under Okna.
TITLES = ("Objekty", "Třídy", "Správce typů objektů", "Vlastnosti", "Vazby", "Ikony", "Koš", "Editor úvodní stránky",
          "Hledat", "Návrhář formulářů", "Záložky", "Přehled sestav", "Připomenutí a zprávy", "Plánované úlohy",
          "Časový plán")


def says_why(j, what, shot):
    box = j.window("Informace", journey.START_WAIT)
    text = sweep.message_text(j, box)
    j.check("Knihovna řešení" in text and "řešení" in text, "%s says it needs a solution from the solution "
            "library (%r)" % (what, text[:200]))
    j.shot(shot)
    j.click(j.find("OK", "push button", box))
    j.wait_gone("Informace")


def okna_items(j, main):
    j.menu("Okna")
    okna = j.find("Okna", "menu item", main, test=lambda n: n.parent.roleName == "menu bar")
    j.poll("the Okna menu", lambda: j.exists("Zavřít okno", within=okna, timeout=0.3) is not None)
    items = [n.name for n in j.find_all(lambda n: n.roleName in ("menu item", "check menu item") and n.name, within=okna)]
    j.shot("okna")
    j.key("Escape")
    return items


def steps(j):
    j.start_server()
    j.start_client()
    main = j.login_as()
    for entry in ENTRIES:
        j.menu("Zobrazit", entry)
        says_why(j, "Zobrazit → %s" % entry, re.sub(r"\W+", "-", entry))
    left = [i for i in okna_items(j, main) if i in TITLES or i.startswith(tuple(t + " - " for t in TITLES))]
    j.check(not left, "no window of those entries is left under Okna (%r)" % left)
    j.check(j.client_running(), "the client runs")
    j.menu("Databáze", "Konec")
    j.wait_client_exit(timeout=journey.START_WAIT)


journey.run(steps)
