"""The main menu as users who are not administrators: a user without a role and
an advanced user (the POWER role) log in from a client each; the entries their
rights take away are not offered in any menu, the design and administration
pages of the action panel are not shown, the windows they may use open and
close (the time sheet, filters, selections and locks from Zobrazit too), and the
default home page names only entries of their own menu."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import journey  # noqa: E402
import menu_rights  # noqa: E402
import menu_sweep_journey as sweep  # noqa: E402

USERS = [
    # (login, password, role caption in the login dialog, alias of its list entry, level)
    ("JOE", "joe1", None, "journey_joe", 0),
    ("CLERK", "clerk1", "Pokročilý", "journey_clerk", 1),
]
# What each user opens: the entries of his level that open a window.
OPENS = {0: ["Koš", "Hledat", "Záložky", "Sestavy"], 1: ["Objekty", "Třídy", "Vlastnosti"]}
TITLES = {entry: title for entry, title, _ in sweep.VIEW_WINDOWS}


def make_accounts(j):
    """The accounts and their user rows, as the security manager leaves them."""
    for user, password, role, alias, _ in USERS:
        j.isql("create user %s password '%s'; commit; insert into SECURITY_USERS (USER_NAME, NAME) "
               "values ('%s', '%s')" % (user, password, user, user.capitalize()))
        if role:
            j.isql("grant POWER to %s" % user)
        j.list_database(alias, user, password)


def open_allowed(j, user, level):
    for entry in OPENS[level]:
        window = sweep.open_entry(j, "Zobrazit", entry, TITLES[entry], "%s: Zobrazit → %s" % (user, entry))
        if window is not None:
            sweep.close_by_button(j, window, "%s: %s" % (user, entry))


def user_session(j, user, password, role, alias, level):
    j.start_client()
    main = j.login_as(user, password, alias=alias, role=role)
    j.window("Domovská stránka", journey.START_WAIT)
    j.shot("%s-logged-in" % user.lower())
    sweep.part(j, "%s's home page" % user, menu_rights.check_home_page, user, level)
    sweep.part(j, "%s's menus by the rights of his level" % user, menu_rights.check_menus, main, user, level)
    sweep.part(j, "%s's action panel" % user, menu_rights.check_pages, main, user, level)
    sweep.part(j, "%s's windows" % user, open_allowed, user, level)
    sweep.part(j, "%s's windows that only a start command opened" % user, menu_rights.open_new_windows, user)
    j.menu("Databáze", "Konec")
    j.wait_client_exit(journey.START_WAIT)


def steps(j):
    sweep.install_solution(j)
    j.start_server()
    make_accounts(j)
    for user in USERS:
        user_session(j, *user)
    j.shot("ended")


if __name__ == "__main__":
    journey.run(steps)
