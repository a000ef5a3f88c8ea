"""The selections and locks windows as an administrator uses them: `Kartex4 /C action.acSelections`
(as a desktop shortcut runs it) opens the selections window, whose tree lists the stored
selections; opening one shows its objects, and its group action "Přejmenovat objekty" renames them
through the group actions wizard, after which the window stores the selection again with its
note; `Kartex4 /C action.acLocks` opens the locks window with the object another session locked.
Both windows close by their close buttons; isql shows the new names and the stored note.

What an administrator prepares outside the client: two objects, a stored selection of them and a
lock of another session."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import journey  # noqa: E402
from menu_sweep_journey import close_by_button  # noqa: E402

SELECTION, NOTE = "Faktury k přejmenování", "Poznámka výběru"
OBJECTS = ((7301, "Faktura A"), (7302, "Faktura B"))
NEW_NAME = "Přejmenovaná faktura"


def definition():
    rows = "".join("<R><SOL_ID>101</SOL_ID><OBJECT_ID>%d</OBJECT_ID><NAME>%s</NAME><CSOL_ID>101</CSOL_ID>"
                   "<CLASS_ID>5</CLASS_ID><ICON_ID>0</ICON_ID><STATE_FLAG>0</STATE_FLAG></R>" % o for o in OBJECTS)
    return '<?xml version="1.0" encoding="UTF-8"?><DATASET>%s</DATASET>' % rows


def prepare_database(j):
    j.isql("insert into solutions (sol_id, name, install_hash) values (101, 'Fakturace', 'h101');"
           "insert into security_solutions (user_name, sol_id, r_access) values ('SYSDBA', 101, 1);"
           "insert into classes (sol_id, class_id, name, fixed_name) values (101, 5, 'Faktura', 2);"
           + "".join("insert into objects (object_id, csol_id, class_id, name) values (%d, 101, 5, '%s');"
                     "insert into object_tree (sol_id, object_id, parent_id, order_id) values (101, %d, 0, -1);"
                     % (oid, name, oid) for oid, name in OBJECTS)
           + "insert into selections (sol_id, selection_id, name, note, definition) values "
             "(101, 8801, '%s', '%s', '%s');" % (SELECTION, NOTE, definition())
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
    # The drop-down menu: its second item, "Přejmenovat objekty", by the keys.
    j.shot("objects-menu")
    j.key("Down", "Down", "Return")
    rename_in_wizard(j)
    rows = j.poll("the renamed objects", lambda: (lambda r: r if all(v[0] == NEW_NAME for v in r) else None)(
        j.isql("select name from objects where object_id in (%d, %d)" % (OBJECTS[0][0], OBJECTS[1][0]))),
        journey.START_WAIT)
    j.check(bool(rows), "both OBJECTS rows carry the new name")
    stored = j.poll("the stored selection", lambda: j.isql(
        "select cast(note as varchar(200)) from selections where name = '%s' and last_update is not null"
        % SELECTION) or None, journey.START_WAIT)
    j.check(stored and stored[0][0] == NOTE, "the selection is stored again with its note (%s)" % stored)
    j.shot("renamed")
    close_by_button(j, window, "the selections window")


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
    j.menu("Databáze", "Konec")
    j.wait_client_exit(timeout=journey.START_WAIT)


if __name__ == "__main__":
    journey.run(steps, solutions=[os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data",
                                               "solutions", "kartoteka")])
