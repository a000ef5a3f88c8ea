"""The versions window and the solution library as the administrator reaches them: Nápověda → O programu
opens the versions window on its about page (the client's and the server's versions), Nápověda → Aktualizace
on its updates page. Zobrazit → Knihovna řešení opens the library wizard; he goes from the welcome page to
the crossroad, chooses the object types, ticks the library's class and goes on to the ready page, whose
summary counts it; Další imports it, the last page says so and isql-fb finds the class in CLASSES.

The server's solution library is a 3.x database of its program folder's Library/ (CZ.fdb), made here by
schemer from the older schema description, with one class."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import journey  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
SCHEMA_3 = os.path.join(HERE, "..", "fixtures", "schema_3_0", "SCHEMA_3_0.xml")
LIBRARY_CLASS = "Knihovní kontakt"
LIBRARY_TITLE = "^Knihovna řešení"


def make_library(j):
    library = os.path.join(j.root, "Library", "CZ.fdb")
    os.makedirs(os.path.dirname(library), exist_ok=True)
    j.run([os.path.join(j.bin, "schemer"), "--log", os.path.join(j.root, "Logs"), "--schema", SCHEMA_3, library],
          dict(j.env, ISC_PASSWORD=j.password), timeout=90)
    own, j.db = j.db, library
    try:
        j.isql("insert into CLASSES (RPL_GUID_DB, RPL_GUID_ID, NAME) values (900, 6, '%s'); commit" % LIBRARY_CLASS)
    finally:
        j.db = own


def versions_window(j, item, shown):
    """The menu entry opens the window on the page that shows the label shown (only the current page shows)."""
    j.menu("Nápověda", item)
    window = j.poll("the versions window", lambda: next(
        (w for w in j.windows() if j.exists("Komponenty", "page tab", w, timeout=0.2)), None))
    j.find(within=window, test=lambda n: n.roleName == "label" and (n.name or "").startswith(shown))
    return window


def versions(j):
    window = versions_window(j, "O programu", "Verze klienta:")
    j.check(lambda: "4.0" in j.text_of(window), "the about page shows the versions (%r)" % j.text_of(window)[:300])
    j.shot("versions-about")
    j.click(j.find("Zavřít", "push button", window))
    j.poll("the versions window to close", lambda: not j.exists("Komponenty", "page tab", timeout=0.2))
    window = versions_window(j, "Aktualizace", "Stránka ke stažení:")
    j.shot("versions-updates")
    j.click(j.find("Zavřít", "push button", window))
    j.poll("the versions window to close", lambda: not j.exists("Komponenty", "page tab", timeout=0.2))


def library(j):
    j.menu("Zobrazit", "Knihovna řešení")
    window = j.window(LIBRARY_TITLE, exact=False)
    j.find("Knihovna řešení", "label", window)
    j.shot("library-welcome")
    next_button = j.find("Další >", "push button", window)
    j.click(next_button)
    j.click(j.find("Typy objektů", "radio button", window))
    j.shot("library-crossroad")
    j.click(next_button)
    item = j.find(LIBRARY_CLASS, within=window, test=lambda n: n.roleName in ("table cell", "tree item", "list item"))
    j.click(item)
    j.key("space")
    j.shot("library-class-ticked")
    for _ in range(7):  # relations, properties, icons, templates, add-ons, data, ready
        j.click(next_button)
    j.find("Připraveno k importu", "label", window)
    j.check(lambda: "Typy objektů: 1" in j.text_of(window), "the summary counts the ticked class")
    j.shot("library-ready")
    j.click(next_button)
    j.find("Dokončení", "label", window, timeout=journey.START_WAIT)
    j.check(lambda: "Import byl dokončen." in j.text_of(window), "the last page reports the import (%r)" %
            j.text_of(window)[:300])
    j.shot("library-done")
    rows = j.isql("select name from classes where name = '%s'" % LIBRARY_CLASS)
    j.check(rows == [[LIBRARY_CLASS]], "isql-fb finds the imported class in CLASSES (%r)" % rows)
    j.click(j.find("Zavřít", "push button", window))
    j.wait_gone(window.name)


def steps(j):
    make_library(j)
    j.start_server()
    j.start_client()
    j.login_as()
    versions(j)
    library(j)
    j.menu("Databáze", "Konec")
    j.wait_client_exit(journey.START_WAIT)


journey.run(steps)
