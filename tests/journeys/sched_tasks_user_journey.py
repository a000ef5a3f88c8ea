"""Scheduled tasks as an advanced user (level 1) reaches them: `Kartex4 /C action.TfrmMain.acSchedTasks`
(his desktop shortcut) opens the window "Plánované úlohy" of the user's solution, with its new-task
action; the window takes a user of level 1.

Prepared as an administrator would: the solution package of tests/fixtures/calc_forms, and the user
CLERK1 (role POWER, "Pokročilý") with access to its solution, listed by the server under a login of
his own."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import journey  # noqa: E402
from menu_sweep_journey import close_by_button  # noqa: E402
from sched_tasks_journey import run_command  # noqa: E402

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


def steps(j):
    j.start_server()
    prepare_user(j)
    j.start_client()
    main = j.login_as(USER, PASSWORD, alias="journey_clerk", role="Pokročilý")
    j.choose_solution(SOLUTION_ITEM % "journey_clerk")
    j.click(j.find("Nový", "page tab", main))
    j.shot("navigation-new")
    # Neither the page "Nový" nor the menu offers the entry to this level yet (the main window's
    # rights give its panel entry to level 2 only): the user's desktop shortcut runs the action.
    run_command(j, "action.TfrmMain.acSchedTasks")
    window = j.poll("the window %s" % TITLE, lambda: next(
        (w for w in j.windows() if (w.name or "").startswith(TITLE)), None), journey.START_WAIT)
    j.find("Nová naplánovaná úloha", "push button", window)
    j.shot("tasks-window-of-user")
    j.check(True, "the level-1 user's shortcut opens the window %r" % window.name)
    close_by_button(j, window, "the scheduled tasks window")
    j.menu("Databáze", "Konec")
    j.wait_client_exit(timeout=journey.START_WAIT)


if __name__ == "__main__":
    journey.run(steps, solutions=[SOLUTION])
