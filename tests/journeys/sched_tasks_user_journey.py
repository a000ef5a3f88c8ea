"""Scheduled tasks as an advanced user (level 1) reaches them. At his first login the page "Nový"
shows every caption of its settings panel whole (one it has no room for is in the panel's arrow menu);
the navigation page "Nový" →
"Plánované úlohy", and `Kartex4 /C action.TfrmMain.acSchedTasks` (his desktop shortcut), open the
window "Plánované úlohy" of the user's solution, with its new-task action; the window takes a user
of level 1, and the users' list he may not read is left out without an error.

Prepared as an administrator would: the solution package of tests/fixtures/calc_forms, and the user
CLERK1 (role POWER, "Pokročilý") with access to its solution, listed by the server under a login of
his own."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import journey  # noqa: E402
from menu_sweep_journey import close_by_button  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
SOLUTION = os.path.join(HERE, "..", "fixtures", "calc_forms")
SOLUTION_ITEM = "CENIK - Ceník (localhost\\%s)"
USER, PASSWORD = "CLERK1", "clerk1"
TITLE = "Plánované úlohy"


def prepare_user(j):
    j.isql("create user %s password '%s'" % (USER, PASSWORD))
    j.isql("grant POWER to %s" % USER)
    j.isql("insert into security_users (user_name, name, flag_group) values ('%s', 'Karel Pokročilý', 0);"
           "insert into security_solutions (user_name, sol_id, r_access) values ('%s', 389, 1);"
           "commit" % (USER, USER))
    # An embedded database takes only the logins of the server's list.
    j.list_database("journey_clerk", USER, PASSWORD)


def open_from_settings_panel(j, main):
    j.panel_button(main, TITLE)


# The settings panel of the page "Nový" for this level, in its order.
SETTINGS = ["Rozcestník", "Záložky oken", "Zavírat do oznamovací oblasti", "Možnosti...",
            "Editor úvodní stránky", "Plánované úlohy", "Správa doplňků", "Správce typů objektů"]


def settings_whole(j, main):
    """At his first login every caption the settings panel shows is whole: its button ends before
    the panel's arrow (or the window's edge); the ones it has no room for are in the arrow's menu."""
    arrows = j.find_all(lambda n: n.name == ">" and n.roleName == "push button", within=main)
    right = max(arrows, key=lambda n: j.extents(n)[0]) if arrows else None
    edge = j.extents(right)[0] if right else sum(j.extents(main)[0::2])
    shown = []
    for caption in SETTINGS:
        button = j.exists(caption, "push button", main, timeout=0.5)
        if button is None:
            continue
        x, _, w, _ = j.extents(button)
        j.check(x + w <= edge, "the settings button %r shows whole (%d + %d, the edge at %d)" % (caption, x, w, edge))
        shown.append(caption)
    j.check(len(shown) >= 3, "the settings panel shows its buttons (%s)" % ", ".join(shown))
    hidden = [c for c in SETTINGS if c not in shown]
    if not hidden:
        return
    j.check(right is not None, "the settings panel has its arrow for %s" % ", ".join(hidden))
    j.click(right)
    for caption in hidden:
        try:
            offered = j.popup_item(caption, timeout=3.0) is not None
        except journey.JourneyFailed:
            offered = False
        j.check(offered, "the arrow's menu offers %r" % caption)
    j.shot("settings-panel-arrow-menu")
    j.key("Escape")


def tasks_window(j):
    window = j.poll("the window %s" % TITLE, lambda: next(
        (w for w in j.windows() if (w.name or "").startswith(TITLE)), None), journey.START_WAIT)
    j.find("Nová naplánovaná úloha", "push button", window)
    return window


def steps(j):
    j.start_server()
    prepare_user(j)
    j.start_client()
    main = j.login_as(USER, PASSWORD, alias="journey_clerk", role="Pokročilý")
    j.choose_solution(SOLUTION_ITEM % "journey_clerk")
    # The page "Nový" offers the tasks in its settings panel to this level.
    j.click(j.find("Nový", "page tab", main))
    j.shot("navigation-new")
    settings_whole(j, main)
    open_from_settings_panel(j, main)
    window = tasks_window(j)
    j.shot("tasks-window-from-panel")
    # The users he may not read are left out without a word: no message console opens.
    j.check(not any((w.name or "").startswith("Chyby") for w in j.windows()),
            "opening the window logs no error of the users' list")
    j.check(True, "the panel's item of the page Nový opens the window %r" % window.name)
    close_by_button(j, window, "the scheduled tasks window")
    # His desktop shortcut runs the same action.
    j.run_command("action.TfrmMain.acSchedTasks")
    window = tasks_window(j)
    j.shot("tasks-window-of-user")
    j.check(True, "the level-1 user's shortcut opens the window %r" % window.name)
    close_by_button(j, window, "the scheduled tasks window")
    j.menu("Databáze", "Konec")
    j.wait_client_exit(timeout=journey.START_WAIT)


if __name__ == "__main__":
    journey.run(steps, solutions=[SOLUTION])
