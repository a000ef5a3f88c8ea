"""A tree view and the class joins as an administrator uses them: Zobrazit offers the database's
view above Objekty, and its window shows the rows of the view's query; `Kartex4 /C
action.acJoinClasses` (as a desktop shortcut runs it) opens the class joins window, whose side
trees list the classes of two solutions; the administrator joins an invoice of one solution with a
document of the other and saves, and the database's class map holds the join. Both windows close by
their close buttons.

What an administrator prepares outside the client: two solutions with their classes and invoices,
and the stored query template of the view (the template designer is not this journey's point)."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import journey  # noqa: E402
from menu_sweep_journey import close_by_button, close_message, open_entry, titles  # noqa: E402

SOLUTION_ITEM = "KARTOTEKA - Kartotéka (localhost\\%s)"
HERE = os.path.dirname(os.path.abspath(__file__))
SOLUTION = os.path.join(HERE, "..", "..", "data", "solutions", "kartoteka")
VIEW = "Pohled faktur"
INVOICES = ("Faktura 2024/001", "Faktura 2024/002", "Faktura 2024/003")
QUERY = ("select o.OBJECT_ID, ot.SOL_ID, o.NAME, o.CSOL_ID, o.CLASS_ID from OBJECTS o join OBJECT_TREE ot "
         "on ot.OBJECT_ID = o.OBJECT_ID where o.CSOL_ID = 101 and o.CLASS_ID = 5 order by o.NAME")
TEMPLATE = ('<?xml version="1.0" encoding="UTF-8"?><QUERY name="%s" description="Faktury řešení 101">'
            '<SQL name="OBJECTS"><![CDATA[%s]]></SQL></QUERY>' % (VIEW, QUERY))


def prepare_database(j):
    j.isql("insert into solutions (sol_id, name, install_hash) values (101, 'Fakturace', 'h101');"
           "insert into solutions (sol_id, name, install_hash) values (102, 'Sklad', 'h102');"
           "insert into security_solutions (user_name, sol_id, r_access) values ('SYSDBA', 101, 1);"
           "insert into security_solutions (user_name, sol_id, r_access) values ('SYSDBA', 102, 1);"
           "insert into classes (sol_id, class_id, name, fixed_name) values (101, 5, 'Faktura', 2);"
           "insert into classes (sol_id, class_id, name, fixed_name) values (101, 8, 'Dodaci list', 2);"
           "insert into classes (sol_id, class_id, name, fixed_name) values (102, 7, 'Doklad', 2);"
           + "".join("insert into objects (object_id, csol_id, class_id, name) values (%d, 101, 5, '%s');"
                     "insert into object_tree (sol_id, object_id, parent_id, order_id) values (1, %d, 0, -1);"
                     % (7100 + i, name, 7100 + i) for i, name in enumerate(INVOICES))
           # The view belongs to the solution the client works in (the solutions menu offers 101 first).
           + "".join("insert into templates (sol_id, template_id, name, extension, special, caption, langid, "
                     "template) values (%d, %d, 'faktury', 'qry', '_VIEW_TREE', '%s', 'CZ', '%s');"
                     % (sol, 9100 + sol, VIEW, TEMPLATE.replace("'", "''")) for sol in (1, 101))
           + "commit")


def row_names(j, window):
    return sorted(n.name for n in tree_items(j, window) if n.name)


def tree_view(j):
    window = open_entry(j, "Zobrazit", VIEW, VIEW, timeout=journey.START_WAIT)
    if window is None:
        return
    expected = sorted(r[0] for r in j.isql(QUERY.replace("o.OBJECT_ID, ot.SOL_ID, o.NAME, o.CSOL_ID, o.CLASS_ID",
                                                         "o.NAME")))
    j.check(expected == sorted(INVOICES), "the query gives the prepared invoices (%s)" % expected)
    shown = j.poll("the view's rows", lambda: [n for n in row_names(j, window) if n in INVOICES] == expected
                   and expected, journey.START_WAIT)
    j.shot("tree-view")
    j.check(bool(shown), "the tree view shows the query's rows (%s)" % row_names(j, window))
    close_by_button(j, window, "the tree view")


def tree_items(j, tree):
    return [n for n in tree.findChildren(lambda n: n.roleName in ("table cell", "tree item") and j._showing(n))]


def item(j, tree, name):
    """The row of that name inside the tree's place on the screen (its rows may be the window's children)."""
    tx, ty, tw, th = j.extents(tree)

    def inside(n):
        x, y, w, h = j.extents(n)
        return tx <= x + w // 2 <= tx + tw and ty <= y + h // 2 <= ty + th
    return j.find(name, within=j.poll("the window", lambda: tree.parent), test=inside, timeout=journey.START_WAIT)


def joins(j):
    j.run_command("action.acJoinClasses")
    window = j.poll("the class joins window", lambda: next(
        (w for w in j.windows() if (w.name or "").startswith("Spojení tříd")), None), journey.START_WAIT)
    trees = j.poll("the class trees", lambda: [t for t in window.findChildren(
        lambda n: n.roleName in ("tree", "tree table") and j._showing(n))] or None)
    j.check(len(trees) == 3, "the window shows three trees (%d)" % len(trees))
    # By their places: the two side trees above, the joined tree below.
    trees.sort(key=lambda t: (j.extents(t)[1], j.extents(t)[0]))
    left, right = trees[0], trees[1]
    faktura = item(j, left, "Faktura")
    j.check(faktura is not None, "the left tree lists the classes of solution 101")
    # The right side shows solution 102.
    combos = sorted((c for c in window.findChildren(lambda n: n.roleName == "combo box" and j._showing(n))),
                    key=lambda c: j.extents(c)[0])
    j.click(combos[1])
    j.shot("solution-list")
    j.key("Down")
    j.key("Return")
    j.check(lambda: combos[1].name == "102 - Sklad", "the right side shows solution 102 (%r)" % combos[1].name)
    doklad = item(j, right, "Doklad")
    j.shot("joins-loaded")
    j.check(doklad is not None, "the right tree lists the classes of solution 102")
    j.click(item(j, left, "Faktura"))
    j.click(item(j, right, "Doklad"))
    j.click(j.find("Nové spojení", "push button", window))
    j.shot("new-join")
    j.check(lambda: item(j, trees[2], "Nové spojení") is not None, "the joined tree shows the new join")
    j.click(j.find("Uložit", "push button", window))
    box = j.poll("the summary", lambda: next((w for w in j.windows() if w.roleName in ("dialog", "alert")
                                              and "Operace byly provedeny." in j.text_of(w)), None),
                 journey.START_WAIT)
    j.shot("saved")
    close_message(j, box)
    rows = j.isql("select source_sol_id || '/' || source_id from class_map order by 1")
    j.check([r[0] for r in rows] == ["101/5", "102/7"], "class_map holds the new join's members (%s)" % rows)
    close_by_button(j, j.poll("the class joins window", lambda: next(
        (w for w in j.windows() if (w.name or "").startswith("Spojení tříd")), None)), "the class joins window")


def choose_second_solution(j):
    """The solutions menu lists Fakturace, KARTOTEKA and Sklad; the second one is chosen."""
    menu = j.open_solutions_menu()
    items = j.find_all(lambda n: n.roleName == "menu item", within=menu)
    j.shot("solutions-menu")
    j.check(len(items) >= 2, "the solutions menu lists the solutions (%s)" % [i.name for i in items])
    j.click(items[1])


def steps(j):
    j.start_server()
    prepare_database(j)
    j.start_client()
    j.login_as()
    choose_second_solution(j)
    tree_view(j)
    joins(j)
    j.menu("Databáze", "Konec")
    j.wait_client_exit(timeout=journey.START_WAIT)


if __name__ == "__main__":
    journey.run(steps, solutions=[SOLUTION])
