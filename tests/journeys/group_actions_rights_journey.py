"""The group actions wizard for a user without a role (JOE, level 0), reached as he reaches it:
Zobrazit → Výběry opens the selections window, a stored selection shows its objects,
and its menu "Objekty" → "Přejmenovat objekty" opens the wizard. Its controls are greyed ("Další"
with them): the wizard's line under its title tells him that group actions need the rights of an
advanced user, and "Storno" closes it. The objects keep their names (isql)."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import journey  # noqa: E402
import selections_journey as sel  # noqa: E402

JOE, JOE_PASSWORD, JOE_ALIAS = "JOE", "joe1", "journey_joe"


def make_joe(j):
    j.isql("create user %s password '%s'; commit; insert into SECURITY_USERS (USER_NAME, NAME) values ('%s', 'Joe');"
           "insert into security_solutions (user_name, sol_id, r_access) values ('%s', 101, 1); commit"
           % (JOE, JOE_PASSWORD, JOE, JOE))
    j.list_database(JOE_ALIAS, JOE, JOE_PASSWORD)


def wizard_refused(j):
    import pyatspi
    j.menu("Zobrazit", "Výběry")
    window = sel.window_named(j, "Výběry")
    j.click(j.find(sel.SELECTION, within=window, test=lambda n: n.roleName in ("table cell", "tree item")))
    j.check(lambda: all(name in sel.names_in(j, window) for _, name in sel.OBJECTS), "the selection's objects show")
    j.click(j.find("Objekty", within=window, test=lambda n: n.roleName in ("push button", "button with menu", "toggle button")))
    entry = j.popup_item("Přejmenovat objekty")
    j.shot("objects-menu")
    j.click(entry)
    wizard = j.window("Skupinové akce", exact=False, timeout=journey.START_WAIT)
    j.shot("wizard")
    following = j.find("Další", "push button", wizard)
    j.check(lambda: not j.enabled(following), "Další is greyed for JOE")
    name = j.find("txtRename", "text", wizard)
    j.check(lambda: not j.enabled(name), "the new name's field is greyed for JOE")
    j.check(lambda: j.exists(role="label", within=wizard, test=lambda n: "oprávnění" in (n.name or "")) is not None,
            "the wizard says why: the user's rights")
    j.click(j.find("Storno", "push button", wizard))
    j.wait_gone(wizard.name)
    names = [r[0] for r in j.isql("select name from objects where object_id in (%d, %d) order by object_id"
                                  % (sel.OBJECTS[0][0], sel.OBJECTS[1][0]))]
    j.check(names == [n for _, n in sel.OBJECTS], "the objects keep their names (%r)" % names)
    sel.close_by_button(j, window, "the selections window")


def steps(j):
    j.start_server()
    sel.prepare_database(j)
    make_joe(j)
    j.start_client()
    main = j.login_as(JOE, JOE_PASSWORD, alias=JOE_ALIAS)
    j.window(journey.HOME_PAGE, journey.START_WAIT)
    wizard_refused(j)
    j.menu("Databáze", "Konec")
    j.wait_client_exit(timeout=journey.START_WAIT)


if __name__ == "__main__":
    journey.run(steps, solutions=[os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data",
                                               "solutions", "kartoteka")])
