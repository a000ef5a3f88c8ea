"""The selections and locks windows as an administrator uses them: `Kartex4 /C action.acSelections`
(as a desktop shortcut runs it) opens the selections window, whose tree lists the stored
selections; opening one shows its objects, and its group action "Přejmenovat objekty" renames them
through the group actions wizard: the list shows the new names, and the window stores the
selection again with its note and the new names. The list's menu joins the other stored selection
("Sjednocení s výběrem"), "Uložit výběr" stores the union, and "Export..." writes the list to a file. Ctrl+C in the list and
Ctrl+V in a new selection's list ("Nový výběr" of the tree's menu) copy the objects; the new
selection is stored with them. Dragged onto the other selection in the tree, it offers the set
operations: "Rozdíl s výběrem" takes the other selection's object away. `Kartex4 /C action.acLocks` opens
the locks window with the object another session locked. Both windows close by their close
buttons. The main window's "Vybrat výběr" button offers the stored selections in the selections
popup and names the chosen one in a message. isql shows the new names, the stored note and the
stored union.

What an administrator prepares outside the client: three objects, two stored selections of them
and a lock of another session."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import journey  # noqa: E402
from menu_sweep_journey import close_by_button  # noqa: E402

SELECTION, NOTE = "Faktury k přejmenování", "Poznámka výběru"
OBJECTS = ((7301, "Faktura A"), (7302, "Faktura B"))
OTHER_SELECTION, OTHER_OBJECT = "Další faktury", (7303, "Faktura C")
NEW_NAME = "Přejmenovaná faktura"
# The stored content of a selection, as text.
COPIED = ("select replace(cast(cast(definition as blob sub_type text character set win1250) as varchar(4000)), "
          "ascii_char(10), ' ') from selections where name = '%s'")
DEFINITION = COPIED % SELECTION


def definition(objects):
    rows = "".join("<R><SOL_ID>101</SOL_ID><OBJECT_ID>%d</OBJECT_ID><NAME>%s</NAME><CSOL_ID>101</CSOL_ID>"
                   "<CLASS_ID>5</CLASS_ID><ICON_ID>0</ICON_ID><STATE_FLAG>0</STATE_FLAG></R>" % o for o in objects)
    return '<?xml version="1.0" encoding="UTF-8"?><DATASET>%s</DATASET>' % rows


def prepare_database(j):
    j.isql("insert into solutions (sol_id, name, install_hash) values (101, 'Fakturace', 'h101');"
           "insert into security_solutions (user_name, sol_id, r_access) values ('SYSDBA', 101, 1);"
           "insert into classes (sol_id, class_id, name, fixed_name) values (101, 5, 'Faktura', 2);"
           + "".join("insert into objects (object_id, csol_id, class_id, name) values (%d, 101, 5, '%s');"
                     "insert into object_tree (sol_id, object_id, parent_id, order_id) values (101, %d, 0, -1);"
                     % (oid, name, oid) for oid, name in OBJECTS + (OTHER_OBJECT,))
           + "insert into selections (sol_id, selection_id, name, note, definition) values "
             "(101, 8801, '%s', '%s', '%s');" % (SELECTION, NOTE, definition(OBJECTS))
           + "insert into selections (sol_id, selection_id, name, note, definition) values "
             "(101, 8802, '%s', '', '%s');" % (OTHER_SELECTION, definition((OTHER_OBJECT,)))
           # Another session's lock on the first object.
           + "update objects set locked_un = 'JINY', locked_sid = 77 where object_id = %d;" % OBJECTS[0][0]
           + "commit")


def window_named(j, title):
    return j.poll("the window %s" % title, lambda: next(
        (w for w in j.windows() if (w.name or "").startswith(title)), None), journey.START_WAIT)


def names_in(j, window):
    return sorted(n.name for n in j.find_all(lambda n: n.roleName in ("table cell", "tree item"), within=window)
                  if n.name)


def rename_in_wizard(j):
    wizard = j.window("Skupinové akce", exact=False, timeout=journey.START_WAIT)
    j.fill(j.find("txtRename", "text", wizard), NEW_NAME)
    j.shot("wizard-rename")
    j.click(j.find("Další", "push button", wizard))
    j.click(j.find("Provést", "push button", wizard))
    close = j.find("Zavřít", "push button", wizard, timeout=journey.START_WAIT)
    j.shot("wizard-finished")
    j.click(close)


def selections(j):
    j.run_command("action.acSelections")
    window = window_named(j, "Výběry")
    j.check(lambda: SELECTION in names_in(j, window), "the tree lists the stored selection")
    j.shot("selections")
    j.click(j.find(SELECTION, within=window, test=lambda n: n.roleName in ("table cell", "tree item")))
    j.check(lambda: all(name in names_in(j, window) for _, name in OBJECTS), "the selection's objects show")
    j.shot("selection-open")
    j.click(j.find("Objekty", within=window, test=lambda n: n.roleName in ("push button", "button with menu", "toggle button")))
    entry = j.popup_item("Přejmenovat objekty")
    j.shot("objects-menu")
    j.click(entry)
    rename_in_wizard(j)
    rows = j.poll("the renamed objects", lambda: (lambda r: r if all(v[0] == NEW_NAME for v in r) else None)(
        j.isql("select name from objects where object_id in (%d, %d)" % (OBJECTS[0][0], OBJECTS[1][0]))),
        journey.START_WAIT)
    j.check(bool(rows), "both OBJECTS rows carry the new name")
    stored = j.poll("the stored selection", lambda: j.isql(
        "select cast(note as varchar(200)) from selections where name = '%s' and last_update is not null"
        % SELECTION) or None, journey.START_WAIT)
    j.check(stored and stored[0][0] == NOTE, "the selection is stored again with its note (%s)" % stored)
    j.check(lambda: names_in(j, window).count(NEW_NAME) == 2, "the list shows the new names (%s)" % names_in(j, window))
    content = j.poll("the stored names", lambda: (lambda d: d if d and NEW_NAME in d[0][0] else None)(j.isql(DEFINITION)),
                     journey.START_WAIT)
    j.check(content and all(name not in content[0][0] for _, name in OBJECTS),
            "the stored selection carries the new names (%s)" % content)
    j.shot("renamed")
    union_and_save(j, window)
    export(j, window)
    copy_to_new_selection(j, window)
    drop_selection(j, window)
    close_by_button(j, window, "the selections window")


COPY_NAME = "Kopie faktur"


def objects_list(j, window):
    """The list of the open selection's objects: the item view with the column "Objekt"."""
    views = j.find_all(lambda n: n.roleName in journey.UNSURE_SHOWING, within=window)
    return next(v for v in views if any(c.name == "Objekt" for c in v.children))


def copy_to_new_selection(j, window):
    """Ctrl+A and Ctrl+C in the list; the tree's menu, its first item "Nový výběr"; a name; on the page
    "Objekty" Ctrl+V in the list, then "Uložit výběr": the new selection is stored with the objects."""
    j.click(j.find(OTHER_OBJECT[1], within=window, test=lambda n: n.roleName in ("table cell", "tree item")))
    j.key("ctrl+a", "ctrl+c")
    j.click(j.find(OTHER_SELECTION, within=window, test=lambda n: n.roleName in ("table cell", "tree item")), button=3)
    entry = j.popup_item("Nový výběr")
    j.shot("tree-menu")
    j.click(entry)
    name = j.find("Název", "text", window)
    j.fill(name, COPY_NAME)
    j.shot("new-selection")
    j.click(j.find("Objekty", "page tab", window))
    j.click(objects_list(j, window))
    j.key("ctrl+v")
    j.check(lambda: names_in(j, window).count(NEW_NAME) == 2 and OTHER_OBJECT[1] in names_in(j, window),
            "the pasted objects show in the new selection")
    j.shot("pasted")
    j.click(j.find("Uložit výběr", within=window, test=lambda n: n.roleName in ("push button", "tool bar button")))
    stored = j.poll("the new selection stored", lambda: j.isql(COPIED % COPY_NAME) or None, journey.START_WAIT)
    j.check(all(">%d<" % oid in stored[0][0] for oid in (OBJECTS[0][0], OBJECTS[1][0], OTHER_OBJECT[0])),
            "the new selection is stored with the pasted objects (%s)" % stored)
    shown_saved(j, window, COPY_NAME)
    j.shot("pasted-saved")


def export(j, window):
    """The list's menu, its last item "Export...": the save dialog, a typed file name; the file holds
    the list's objects."""
    path = os.path.join(j.root, "vybery.xml")
    j.click(j.find(OTHER_OBJECT[1], within=window, test=lambda n: n.roleName in ("table cell", "tree item")), button=3)
    j.choose_popup("Export...")
    j.window("Export...", journey.START_WAIT, exact=False)
    j.shot("export-dialog")
    j.key("ctrl+a")
    j.type(path)
    j.key("Return")
    j.wait_gone("Export...")
    text = j.poll("the exported file", lambda: open(path, "rb").read().decode("cp1250") if os.path.exists(path) else None)
    j.check(all(name in text for name in (NEW_NAME, OTHER_OBJECT[1])), "the file holds the list's objects (%s)" % text[:300])
    j.shot("exported")


def union_and_save(j, window):
    """The list's menu: "Sjednocení s výběrem" and in it the other stored selection; then "Uložit výběr"."""
    j.click(j.find(NEW_NAME, within=window, test=lambda n: n.roleName in ("table cell", "tree item")), button=3)
    union = j.popup_item("Sjednocení s výběrem")
    j.shot("list-menu")
    j.click(union)
    other = j.popup_item(OTHER_SELECTION)
    j.shot("list-menu-union")
    j.click(other)
    j.check(lambda: OTHER_OBJECT[1] in names_in(j, window), "the union brings the other selection's object")
    j.shot("union")
    j.click(j.find("Uložit výběr", within=window, test=lambda n: n.roleName in ("push button", "tool bar button")))
    stored = j.poll("the stored union", lambda: (lambda d: d if d and ">%d<" % OTHER_OBJECT[0] in d[0][0] else None)(
        j.isql(DEFINITION)), journey.START_WAIT)
    j.check(stored and NEW_NAME in stored[0][0], "the selection is stored with the union (%s)" % stored)
    shown_saved(j, window, SELECTION)
    j.shot("union-saved")


def shown_saved(j, window, name):
    j.check(lambda: j.exists(role="label", within=window, test=lambda n: (n.name or "").strip() == name) is not None,
            "the caption bar shows %s saved (no \"*\")" % name)


def drop_selection(j, window):
    """The open selection dragged onto the other one in the tree: the menu of the set operations, its
    item "Rozdíl s výběrem" takes the other selection's object away."""
    def row(name):
        return j.find(name, within=window, test=lambda n: n.roleName in ("table cell", "tree item"))
    sx, sy, sw, sh = j.extents(row(COPY_NAME))
    tx, ty, tw, th = j.extents(row(OTHER_SELECTION))
    j.xdotool("mousemove", "--sync", sx + 10, sy + sh // 2, "mousedown", 1, "sleep", 0.2,
              "mousemove", "--sync", sx + 22, sy + sh // 2 + 6, "sleep", 0.2,
              "mousemove", "--sync", tx + 12, ty + th // 2, "sleep", 0.3,
              "mousemove", "--sync", tx + 10, ty + th // 2, "sleep", 0.3, "mouseup", 1)
    difference = j.popup_item("Rozdíl s výběrem")
    j.shot("drop-menu")
    j.click(difference)
    j.check(lambda: OTHER_OBJECT[1] not in names_in(j, window) and names_in(j, window).count(NEW_NAME) == 2,
            "the difference with the selection dropped on leaves the renamed objects (%s)" % names_in(j, window))
    j.shot("dropped-difference")
    j.click(j.find("Uložit výběr", within=window, test=lambda n: n.roleName in ("push button", "tool bar button")))
    stored = j.poll("the difference stored", lambda: (lambda d: d if d and ">%d<" % OTHER_OBJECT[0] not in d[0][0] else None)(
        j.isql(COPIED % COPY_NAME)), journey.START_WAIT)
    j.check(stored and all(">%d<" % oid in stored[0][0] for oid, _ in OBJECTS),
            "the selection is stored with the difference (%s)" % stored)
    shown_saved(j, window, COPY_NAME)


def selection_popup(j):
    """The main window's button: the popup lists the stored selections; OK names the chosen one."""
    main = j.window("Kartex4 4.0.3.0", exact=False)
    j.click(j.find("Vybrat výběr", "push button", main))
    popup = j.window("Vyberte výběr", timeout=journey.START_WAIT)
    row = j.find(OTHER_SELECTION, within=popup, test=lambda n: n.roleName in ("table cell", "tree item"),
                 timeout=journey.START_WAIT)
    j.click(row)
    j.shot("selection-popup")
    j.click(j.find("OK", "push button", popup))
    j.wait_gone("Vyberte výběr")
    box = j.window("Informace", journey.START_WAIT)
    j.check(lambda: j.exists(role="label", within=box, test=lambda n: OTHER_SELECTION in (n.name or "")) is not None,
            "the message names the chosen selection")
    j.shot("selection-chosen")
    j.click(j.find("OK", "push button", box))
    j.wait_gone("Informace")


def locks(j):
    j.run_command("action.acLocks")
    window = window_named(j, "Zámky")
    j.check(lambda: OBJECTS[0][1] in names_in(j, window) or NEW_NAME in names_in(j, window),
            "the locks window lists the locked object")
    j.shot("locks")
    close_by_button(j, window, "the locks window")


def steps(j):
    j.start_server()
    prepare_database(j)
    j.start_client()
    j.login_as()
    j.window("Domovská stránka", journey.START_WAIT)
    selections(j)
    locks(j)
    selection_popup(j)
    j.menu("Databáze", "Konec")
    j.wait_client_exit(timeout=journey.START_WAIT)


if __name__ == "__main__":
    journey.run(steps, solutions=[os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data",
                                               "solutions", "kartoteka")])
