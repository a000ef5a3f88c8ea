"""Rights: in the security manager the administrator makes a group and a user in
it and takes the group's read right on a class; that user, logged in from the
client, does not see the class's objects in the objects window or in search,
while the objects of the other classes stay in sight."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import journey  # noqa: E402
import menu_sweep_journey as sweep  # noqa: E402

GROUP, GROUP_NAME = "CLERKS", "Úředníci"
USER, USER_NAME, PASSWORD = "CLERK1", "Karel Úředník", "clerk1"
HIDDEN_CLASS, HIDDEN_OBJECT = "Firma", "Železářství Novák"
SEEN_OBJECT = "Hlavní sklad"
TITLE = "Správa zabezpečení"


def fill_beside(j, dialog, label, text):
    j.fill(j.beside(label, within=dialog), text)


def choose(j, dialog, label, item):
    j.click(j.beside(label, "combo box", within=dialog))
    j.click(j.find(item, within=dialog, test=lambda n: n.roleName in ("list item", "menu item")))


def make_group(j, manager):
    j.click(j.find("Nová skupina", "push button", manager))
    dialog = j.window("Skupina")
    fill_beside(j, dialog, "Název skupiny", GROUP)
    fill_beside(j, dialog, "Celé jméno", GROUP_NAME)
    j.shot("group-dialog")
    j.click(j.find("OK", "push button", dialog))
    j.wait_gone("Skupina")
    j.click(j.find(GROUP, "table cell", manager))


def make_user(j, manager):
    j.click(j.find("Nový uživatel", "push button", manager))
    dialog = j.window("Uživatel")
    fill_beside(j, dialog, "Uživatelské jméno", USER)
    fill_beside(j, dialog, "Celé jméno", USER_NAME)
    choose(j, dialog, "Role", "Pokročilý")
    choose(j, dialog, "Skupina", GROUP_NAME)
    j.fill(j.beside("Heslo", "password text", within=dialog), PASSWORD)
    j.fill(j.beside("Potvrzení hesla", "password text", within=dialog), PASSWORD)
    j.shot("user-dialog")
    j.click(j.find("OK", "push button", dialog))
    j.wait_gone("Uživatel")
    j.check(lambda: j.exists(USER, "table cell", manager) is not None, "the users page lists the new user")


def save(j, manager, what):
    j.click(j.find("Uložit", "push button", manager))
    j.shot("saved-" + what)


def take_read_right(j, manager):
    """The classes page: the group's column on the class's row; the R key takes the read right."""
    j.click(j.find("Typy objektů", "page tab", manager))
    header = j.find(GROUP, "table column header", manager)
    row = j.find(HIDDEN_CLASS, "table cell", manager)
    hx, _, hw, _ = j.extents(header)
    rx, ry, rw, rh = j.extents(row)
    j.click_at(hx + hw - 6, ry + rh // 2)
    j.key("r")
    j.shot("read-right-taken")


def class_rights(j):
    return j.isql("select sc.R_SELECT from SECURITY_CLASSES sc join CLASSES c on c.SOL_ID = sc.SOL_ID and "
                  "c.CLASS_ID = sc.CLASS_ID where sc.USER_NAME = '%s' and c.NAME = '%s'" % (GROUP, HIDDEN_CLASS))


def administrator(j):
    j.start_client()
    j.login_as()
    j.window("Domovská stránka", journey.START_WAIT)
    j.menu("Zobrazit", TITLE)
    manager = j.window(TITLE, exact=False)
    j.find("SYSDBA", "table cell", manager)
    make_group(j, manager)
    make_user(j, manager)
    save(j, manager, "users")
    j.check(lambda: j.isql("select GROUP_NAME from SECURITY_USERS where USER_NAME = '%s'" % USER) == [[GROUP]],
            "the user is stored in the group")
    j.check(lambda: j.isql("select count(*) from SEC$USERS where SEC$USER_NAME = '%s'" % USER) == [["1"]],
            "the user has an account")
    take_read_right(j, manager)
    save(j, manager, "rights")
    j.check(lambda: class_rights(j) == [["0"]], "the group's read right on %s is taken (%r)" %
            (HIDDEN_CLASS, class_rights(j)))
    j.menu("Databáze", "Konec")
    j.wait_client_exit(journey.START_WAIT)


def object_rows(j, window):
    return [c.name for c in window.findChildren(lambda n: n.roleName == "table cell" and j._showing(n))]


def clerk(j):
    # An embedded database takes only the logins of the server's list: the administrator lists the user's.
    j.list_database("journey_clerk", USER, PASSWORD)
    j.start_client()
    j.login_as(USER, PASSWORD, alias="journey_clerk", role="Pokročilý")
    j.window("Domovská stránka", journey.START_WAIT)
    objects = j.window(j.menu("Zobrazit", "Objekty") and "Objekty", exact=False)
    database = j.exists("localhost\\journey_clerk", "table cell", objects, timeout=2.0)
    if database is not None:
        j.click(database)
    j.find(role="table cell", within=objects, test=lambda n: SEEN_OBJECT in n.name)
    j.shot("clerk-objects")
    rows = object_rows(j, objects)
    j.check(not any(HIDDEN_OBJECT in r for r in rows), "the objects window does not show %r (%r)" % (HIDDEN_OBJECT, rows))
    j.menu("Zobrazit", "Hledat")
    search = j.window("Hledat", exact=False)
    field = j.find(role="text", within=search)
    # The search finds what the user may see, and only that.
    j.fill(field, "Hlavní")
    j.key("Return")
    j.check(lambda: any(SEEN_OBJECT in r for r in object_rows(j, search)), "the search window finds %r" % SEEN_OBJECT)
    j.fill(field, "Železářství")
    j.key("Return")
    j.check(lambda: not any(SEEN_OBJECT in r for r in object_rows(j, search)), "the search window has searched again")
    j.shot("clerk-search")
    j.check(lambda: not any(HIDDEN_OBJECT in r for r in object_rows(j, search)),
            "the search window does not find %r" % HIDDEN_OBJECT)
    j.menu("Databáze", "Konec")
    j.wait_client_exit(journey.START_WAIT)


def steps(j):
    sweep.install_solution(j)
    j.start_server()
    administrator(j)
    clerk(j)


if __name__ == "__main__":
    journey.run(steps)
