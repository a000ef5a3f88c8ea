"""What a user sees of the reports window's documents and of the mail-client
synchronisation wizard: a report file's name shows whole in the documents
list; "Synchronizovat s Outlookem" fits its button on the Správa panel; the
wizard's header names each page with its hint; a new contact class's editor
shows its button, whose click opens the class picker; OK on the picker's
database node picks nothing, so the setting never stores an empty class."""

import glob
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import journey  # noqa: E402

SOLUTION_ITEM = "KARTOTEKA - Kartotéka (localhost\\%s)"
HERE = os.path.dirname(os.path.abspath(__file__))
SOLUTION = os.path.join(HERE, "..", "..", "data", "solutions", "kartoteka")
SOL, PERSON_CLASS, LOGIN_PROP = 1, 5001, -196
ADMIN = "Novák Jan"
REPORT_FILE = "Zpráva č. 1 o stavu kartotéky.htm"
WIZARD = "Synchronizace s Outlookem"


def prepare_database(j):
    """What an administrator prepares outside the client: a person class with the login property and
    the person object of SYSDBA (the wizard works for exactly one such person)."""
    j.isql("insert into classes (sol_id, class_id, name, fixed_name) values (%d, %d, 'Osoba', 2);"
           "insert into properties (property_id, name, kind) values (%d, 'Login', 0);"
           "insert into class_props (csol_id, class_id, property_id, data) values (%d, %d, %d, '');"
           "insert into objects (object_id, csol_id, class_id, name) values (gen_id(rpl_objects_id, 1), %d, %d, '%s');"
           "insert into object_props (object_id, property_id, data) select object_id, %d, 'SYSDBA' from objects "
           "where name = '%s';commit"
           % (SOL, PERSON_CLASS, LOGIN_PROP, SOL, PERSON_CLASS, LOGIN_PROP, SOL, PERSON_CLASS, ADMIN, LOGIN_PROP, ADMIN))
    os.makedirs(os.path.join(j.root, "User", "PimStore", "Contacts"))


def reports_folder(j):
    """The user's Reports folder beside the client's other per-user folders (a report run writes its
    files there); the journey puts a saved report into it as an earlier run would have."""
    return j.poll("the client's Reports folder", lambda: (glob.glob(os.path.join(j.root, "User", "*", "Reports"))
                                                         or [None])[0])


def documents_list(j):
    with open(os.path.join(reports_folder(j), REPORT_FILE), "w", encoding="utf-8") as f:
        f.write("<html><body><p>Stav kartotéky</p></body></html>")
    j.menu("Zobrazit", "Sestavy")
    reports = j.window("^Přehled sestav", exact=False)
    j.click(j.find("Dokumenty", "page tab", reports))
    cell = j.find(REPORT_FILE, "table cell", reports, timeout=journey.START_WAIT)
    tree = cell.parent
    j.shot("reports-documents")
    cx, cy, cw, ch = j.extents(cell)
    tx, ty, tw, th = j.extents(tree)
    j.check(cw >= tw - 30, "the document's name takes the list's width (cell %d px in a list of %d px)" % (cw, tw))
    j.click(j.find("Šablony", "page tab", reports))
    j.close_button(reports.name)
    j.wait_gone(reports.name)


def panel_button(j, main):
    j.click(j.find("Správa", "page tab", main))
    button = j.find("Synchronizovat s Outlookem", "push button", main)
    export = j.find("Export dat", "push button", main)
    j.shot("admin-panel")
    bx, by, bw, bh = j.extents(button)
    ex, ey, ew, eh = j.extents(export)
    # The panel's buttons are 150 px; the caption needs more, so its button and its column widen
    # (a button above it in its column, as "Export dat" is when the panel has fewer entries, widens too).
    j.check(bw > 150 and (ex != bx or ew == bw),
            "\"Synchronizovat s Outlookem\" has a button wide enough for it (%d px; \"Export dat\" %d px at x %d, "
            "it at x %d)" % (bw, ew, ex, bx))
    return button


def header(j, wizard):
    labels = [n.name for n in wizard.children if n.roleName == "label" and j._showing(n)]
    return labels[:2]


def class_row(j, tree):
    cells = [c for c in tree.children if c.roleName == "table cell"]
    at = next(i for i, c in enumerate(cells) if c.name == "Třídy kontaktů")
    return cells[at + 2]


def picker_of(j, before):
    return j.poll("the class picker to open", lambda: next(
        (w for w in j.windows() if w.name == "" and w.roleName == "filler" and w not in before), None))


def click_row_button(j, tree, row):
    """Clicks the "..." button at the right end of the row's editor."""
    button = j.find("...", "push button", tree)
    before = j.windows()
    j.click(button)
    return picker_of(j, before)


def stored_contact_classes(j):
    rows = j.isql("select replace(replace(cast(data_binary as varchar(4000)), ascii_char(13), ' '), ascii_char(10), ' ') "
                  "from conf_solution where sol_id = %d and section = 'OutlSync.Setting' and name = 'DBContact'" % SOL)
    return rows[0][0] if rows else ""


def wizard_settings(j, wizard):
    j.check(lambda: header(j, wizard) == ["Rozsah synchronizace",
                                          "Zvolte, které kontakty, úkoly, schůzky a pošta se budou synchronizovat."],
            "the header names the ranges page with its hint (%r)" % header(j, wizard))
    # The settings show the groups of the kinds the range selects: contacts.
    ranges = j.find(role="tree", within=wizard,
                    test=lambda n: j.exists("Synchronizovat kontakty", "table cell", n, timeout=0.1) is not None)
    tick = j.find("Synchronizovat kontakty", "table cell", ranges)
    x, y, w, h = j.extents(tick)
    j.click_at(x + 8, y + h // 2)
    j.shot("wizard-ranges")
    j.click(j.find("Nastavení...", "push button", wizard))
    tree = j.find(role="tree", within=wizard,
                  test=lambda n: j.exists("Třídy kontaktů", "table cell", n, timeout=0.1) is not None)
    j.check(lambda: header(j, wizard)[:1] == ["Nastavení synchronizace"],
            "the header names the settings page (%r)" % header(j, wizard))
    j.click(j.find("Třídy kontaktů", "table cell", tree))
    j.click(j.find("Položka", "push button", wizard))
    j.click(j.popup_item("Přidat třídu kontaktů"))
    row = j.poll("the new class row", lambda: class_row(j, tree))
    time.sleep(0.3)
    j.shot("class-editor")

    # OK on the database node of the picker picks nothing.
    picker = click_row_button(j, tree, row)
    j.click(j.find("Třídy", "list item", picker))
    database = j.find(role="table cell", within=picker, test=lambda n: n.name.startswith("localhost"))
    j.click(database)
    j.shot("class-picker-database")
    j.click(j.find("OK", "push button", picker))
    j.poll("the picker to close", lambda: picker not in j.windows())
    j.check(lambda: class_row(j, tree).name == "", "the class row stays without a class (%r)" % class_row(j, tree).name,
            timeout=1.0)

    # The picker took the editor's focus and so ended the edit: a double click opens the editor
    # again, its button the picker, and the person class is chosen.
    row = class_row(j, tree)
    x, y, w, h = j.extents(row)
    j.xdotool("mousemove", "--sync", x + 30, y + h // 2, "click", "--repeat", 2, "--delay", 80, 1)
    time.sleep(0.3)
    picker = click_row_button(j, tree, row)
    j.click(j.find("Třídy", "list item", picker))
    person = j.find("Osoba", "table cell", picker)
    x, y, w, h = j.extents(person)
    px, py, pw, ph = j.extents(person.parent)
    j.click_at((max(x, px) + min(x + w, px + pw)) // 2, y + h // 2)
    j.shot("class-picker-person")
    j.click(j.find("OK", "push button", picker))
    j.poll("the picker to close", lambda: picker not in j.windows())
    j.check(lambda: class_row(j, tree).name == "Osoba", "the class row shows the chosen class (%r)" % class_row(j, tree).name)
    j.shot("class-chosen")
    j.click(j.find("Další >", "push button", wizard))
    j.find("Synchronizovat kontakty", "table cell", wizard)
    stored = stored_contact_classes(j)
    j.check("ClassKey=%d;%d" % (SOL, PERSON_CLASS) in stored and "ClassKey=0;0" not in stored,
            "the stored setting maps the person class and no empty class (%r)" % stored)
    j.click(j.find("Storno", "push button", wizard))
    j.wait_gone(wizard.name)


def steps(j):
    prepare_database(j)
    j.start_server()
    j.start_client()
    main = j.login_as()
    j.choose_solution(SOLUTION_ITEM % j.alias)
    documents_list(j)
    j.click(panel_button(j, main))
    wizard = j.window(WIZARD, journey.START_WAIT, exact=False)
    wizard_settings(j, wizard)
    j.menu("Databáze", "Konec")
    j.wait_client_exit(timeout=journey.START_WAIT)


journey.run(steps, solutions=[SOLUTION])
