"""The class and security windows as a new administrator sees them: a client started with
a showClasses command opens the class tree at the database with its classes; a new class
shows the language file's field labels and, saved without a name, says so in a sentence
and keeps its size; the classes manager's tree column fills its pane; the security
manager lists the logged-in SYSDBA as present and the administrator, and its rights
cells show only their images in columns of 80 pixels."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import journey  # noqa: E402
import menu_sweep_journey as sweep  # noqa: E402
import rights_journey as rights  # noqa: E402

CLASS = "Sklad"  # a class of the operative store's solution
NO_NAME = "Název třídy nesmí být prázdný."
MISSING = "Uživatel v databázi neexistuje."
NEW_CLASS = "Zkušební třída"


def cells_of_row(j, window, first):
    """The texts of the table cells on the row of the cell named first."""
    fx, fy, fw, fh = j.extents(j.find(first, "table cell", window))
    middle = fy + fh // 2
    cells = window.findChildren(lambda n: n.roleName == "table cell" and j._showing(n))
    row = []
    for c in cells:
        x, y, w, h = j.extents(c)
        if y <= middle < y + h:
            row.append((x, c.name))
    return [name for _, name in sorted(row)]


def class_tree(j, sol):
    j.start_client()
    j.login_as()
    j.window("Domovská stránka", journey.START_WAIT)
    # A second start with the command hands it to the running client of the same user.
    env = dict(j.env, QT_QPA_PLATFORM="xcb", KX_USER_DIR=os.path.join(j.root, "User"),
               KX_COMMON_DIR=os.path.join(j.root, "Common"))
    j.run([os.path.join(j.bin, "Kartex4"), "/C", "system.showClasses",
           "server=localhost:%d;dbalias=%s;sol=%s" % (j.port, j.alias, sol)], env)
    tree = j.window("Třídy", journey.START_WAIT)
    j.check(lambda: j.exists(CLASS, "table cell", tree) is not None,
            "the class tree from the command shows the database's classes (%s)" % CLASS)
    j.shot("class-tree-from-command")
    return tree


def new_class(j, tree):
    j.click(j.find(role="table cell", within=tree, test=lambda n: n.name.startswith("localhost")))
    j.key("Insert")
    editor = j.window("Třída", exact=False)
    j.check(lambda: j.exists("Identifikátor", "label", editor) is not None, "the class editor labels the key Identifikátor")
    j.check(lambda: j.exists("Poslední replikace", "label", editor) is not None,
            "the class editor labels the last update Poslední replikace")
    before = j.extents(editor)
    j.click(j.find("Uložit", "push button", editor))
    j.check(lambda: j.exists(NO_NAME, "label", editor) is not None, "a class without a name is refused with %r" % NO_NAME)
    j.check(lambda: j.exists(role="label", within=editor, test=lambda n: "INSERT INTO" in (n.name or "")) is None,
            "the refusal shows no statement")
    j.check(lambda: j.extents(editor)[2] == before[2], "the editor keeps its width (%r)" % (before,))
    j.shot("class-without-name")
    # The errors window says it in the same words: no statement, no engine message.
    errors = j.window("Chyby")
    if errors is not None:
        text = "\n".join([j.text_of(errors)] + [c.name or "" for c in j.find_all(
            lambda n: n.roleName == "table cell", within=errors)])
        j.check(NO_NAME in text, "the errors window lists the refusal as %r (%r)" % (NO_NAME, text[:300]))
        j.check("INSERT INTO" not in text and "validation error" not in text,
                "the errors window shows no statement or engine message (%r)" % text[:300])
        j.check(lambda: j.sees(errors, "Chyby"), "the errors window shows in front")
        j.shot("errors-after-class-without-name")
    # The user names the class and saves it: the editor closes, the class is stored.
    j.fill(j.beside("Název:", within=editor), NEW_CLASS)
    j.click(j.find("Uložit", "push button", editor))
    j.wait_gone(editor.name)
    j.check(lambda: j.isql("select count(*) from CLASSES where NAME = '%s'" % NEW_CLASS) == [["1"]],
            "the named class is stored")
    if j.exists("Chyby", "filler", timeout=1.0) is not None or "Chyby" in [w.name for w in j.windows()]:
        sweep.press_close(j, "Chyby")


def classes_manager(j):
    j.menu("Zobrazit", "Správce typů objektů")
    manager = j.window("Správce typů objektů")
    top = j.find(role="table cell", within=manager, test=lambda n: n.name.startswith("localhost"))
    tree = top.parent
    _, _, tw, _ = j.extents(tree)
    _, _, cw, _ = j.extents(top)
    j.check(cw >= tw - 40, "the classes manager's tree column fills its pane (%d of %d px)" % (cw, tw))
    j.shot("classes-manager")


def security_manager(j):
    j.menu("Zobrazit", "Správa zabezpečení")
    manager = j.window("Správa zabezpečení", exact=False)
    j.find("SYSDBA", "table cell", manager)
    row = cells_of_row(j, manager, "SYSDBA")
    j.check(MISSING not in row, "SYSDBA is not listed as %r (%r)" % (MISSING, row))
    j.check("Správce" in row, "SYSDBA is listed as the administrator (%r)" % (row,))
    j.shot("security-users")
    # Rights are given to groups: a group of its own shows a column on every rights page.
    rights.make_group(j, manager)
    rights.save(j, manager, "group")
    j.click(j.find("Typy objektů", "page tab", manager))
    j.find(CLASS, "table cell", manager)
    header = j.find(rights.GROUP, "table column header", manager)
    headers = [h for h in manager.findChildren(lambda n: n.roleName == "table column header" and j._showing(n))
               if h.name not in ("Typ objektu", "")] or [header]
    widths = [j.extents(h)[2] for h in headers]
    j.check(bool(widths) and all(w == 80 for w in widths), "the group columns are 80 px wide (%r)" % widths)
    j.shot("rights-grid")


def steps(j):
    sweep.install_solution(j)
    j.start_server()
    sol = j.isql("select SOL_ID from SOLUTIONS where SOL_ID > 0 order by SOL_ID")[0][0]
    tree = class_tree(j, sol)
    new_class(j, tree)
    classes_manager(j)
    security_manager(j)
    j.menu("Databáze", "Konec")
    j.wait_client_exit(journey.START_WAIT)


if __name__ == "__main__":
    journey.run(steps)
