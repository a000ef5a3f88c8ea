"""The time sheet as a planner of rooms reaches it: the home page's button of the time sheet and
`Kartex4 /C system.showTimeSheet "tmplLocation=rozvrh"` (as a desktop shortcut runs it) bring up the one
window "Časový plán" with the stored time sheet "Rozvrh místností" in its week view at the week of
4 March 2024 and that week's bookings; the step to the next week shows the next week's booking; a second
command reuses the window; the main window's action "Časový plán" brings the same window to the front.
A new time sheet named in the designers' header, with an item statement typed into the SQL editor and a
parameter added through the parameter dialog, saved, is a TEMPLATES row of kind 8 ("tms") under its name
without accents holding both (read back with isql-fb).

Prepared as an administrator would: the solution package time_sheet_solution (rooms, bookings with their
dates as two properties, the time sheet template rozvrh, and a home page with a button of the time sheet)."""

import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import journey  # noqa: E402
import time_sheet_items_steps  # noqa: E402
import time_sheet_list_steps  # noqa: E402
import time_sheet_output_steps  # noqa: E402

SOLUTION = os.path.join(HERE, "time_sheet_solution")
TITLE = "Časový plán"
SHEET = "Rozvrh místností"
NEW_NAME, NEW_LOCATION = "Žlutý rozvrh", "Zluty rozvrh"


def second_start(j, *args):
    """A second start of the client hands its /C command to the running one."""
    env = dict(j.env, QT_QPA_PLATFORM="xcb", KX_USER_DIR=os.path.join(j.root, "User"),
               KX_COMMON_DIR=os.path.join(j.root, "Common"))
    done = subprocess.run([os.path.join(j.bin, "Kartex4"), "/C"] + list(args), env=env, capture_output=True,
                          text=True, timeout=journey.START_WAIT)
    j.check(done.returncode == 0, "the second start hands %s over and ends with 0 (%d: %s%s)" %
            (args[0], done.returncode, done.stdout, done.stderr))


def sheet_windows(j):
    return [w for w in j.windows() if (w.name or "").startswith(TITLE)]


def time_sheet_window(j):
    return j.poll("the window %s" % TITLE, lambda: next(iter(sheet_windows(j)), None), journey.START_WAIT)


def week_bookings(j, first, last):
    """The bookings isql-fb finds starting in [first, last)."""
    rows = j.isql("select o.NAME from OBJECTS o join OBJECT_PROPS f on f.OBJECT_ID = o.OBJECT_ID and "
                  "f.PROPERTY_ID = -901 where o.CLASS_ID = -51 and cast(f.DATA as timestamp) >= timestamp '%s' "
                  "and cast(f.DATA as timestamp) < timestamp '%s' order by 1" % (first, last))
    return [r[0] for r in rows]


def from_home_page(j):
    """The home page's button of the time sheet brings up the window with the time sheet."""
    home = j.window("Domov.htm", journey.START_WAIT)  # the page of the solution's home page template
    button = j.find(SHEET, within=home, test=lambda n: n.roleName in ("link", "push button"), timeout=journey.START_WAIT)
    j.shot("home-page")
    j.click(button)
    window = time_sheet_window(j)
    j.check(lambda: j.exists(SHEET, "label", window) is not None, "the home page's button opens %r" % SHEET)
    j.poll("the loading to end", lambda: j.exists("Načítám data", within=window, exact=False, timeout=0.2) is None)
    j.shot("from-home-page")


def from_command(j):
    second_start(j, "system.showTimeSheet", "tmplLocation=rozvrh")
    window = time_sheet_window(j)
    j.check(lambda: len(sheet_windows(j)) == 1, "the command brings up the one time sheet window")
    j.check(lambda: j.exists(SHEET, "label", window) is not None, "the window shows the stored time sheet %r" % SHEET)
    j.check(lambda: j.exists("Týden", "page tab", window) is not None, "the views are offered as tabs")
    expected = week_bookings(j, "2024-03-04", "2024-03-11")
    j.check(expected == ["Porada", "Školení"], "the week of 4 March holds the bookings Porada and Školení (%s)" % expected)
    j.poll("the loading to end", lambda: j.exists("Načítám data", within=window, exact=False, timeout=0.2) is None)
    # The view tabs and the navigator's page tabs have their room: no tab bar needs its scroll arrows.
    j.check(j.exists(within=window, test=lambda n: (n.name or "").startswith("Scroll ")) is None,
            "no tab bar of the window shows scroll arrows")
    for tab in ("Pohledy", "Kalendář", "Parametry", "Položky", "Den", "Tabulka"):
        j.find(tab, "page tab", window)
    j.shot("week-of-the-template")
    return window


def week_shown(j, window, day):
    """The navigator's calendar has the week's first day selected."""
    import pyatspi
    return any(c.getState().contains(pyatspi.STATE_SELECTED)
               for c in j.find_all(lambda n: n.roleName == "table cell" and n.name == day, within=window))


def next_week(j, window):
    j.click(j.find(">", within=window, test=lambda n: n.roleName in ("push button", "tool bar button")))
    j.poll("the week of 11 March", lambda: week_shown(j, window, "11"))
    j.shot("next-week")
    j.check(week_bookings(j, "2024-03-11", "2024-03-18") == ["Příští týden"], "the next week holds one booking")


def reused(j):
    second_start(j, "system.showTimeSheet", "tmplLocation=rozvrh")
    j.poll("the command taken", lambda: len(sheet_windows(j)) >= 1)
    j.check(lambda: len(sheet_windows(j)) == 1, "a second command reuses the time sheet window")
    second_start(j, "action.TfrmMain.acTimeSheet")
    j.check(lambda: len(sheet_windows(j)) == 1, "the main window's action Časový plán brings up the same window")
    j.shot("reused")


ITEM_SQL = "select 1 as OBJECT_ID from RDB$DATABASE"


def item_statement(j, window):
    """An item statement typed into the SQL editor of the designers' data page."""
    j.click(j.find("Data", "page tab", window))
    j.click(j.find("Přidat výběr položek", within=window, test=lambda n: n.roleName in ("push button", "tool bar button")))
    j.type(ITEM_SQL)
    j.shot("item-statement")


def parameter_dialog(j, window):
    """The parameter dialog from the navigator's parameter page, and its OK button (the dialog's buttons
    are named by their components, sbOK, not by their texts)."""
    j.click(j.find("Parametry", "page tab", window))
    j.click(j.find("Přidat parametr", within=window, test=lambda n: n.roleName in ("push button", "tool bar button")))
    dialog = j.window("Parametr", journey.START_WAIT)
    return dialog, j.find(role="push button", within=dialog, test=lambda n: n.name in ("OK", "sbOK"))


def parameter(j, window):
    """A parameter added on the navigator's parameter page through the parameter dialog."""
    dialog, ok = parameter_dialog(j, window)
    j.fill(j.find("edID", within=dialog), "KIND")
    j.fill(j.find("edName", within=dialog), "Druh")
    j.shot("parameter-dialog")
    j.click(ok)
    j.wait_gone("Parametr")


def new_time_sheet(j, window):
    j.click(j.find("Pohledy", "page tab", window))
    j.click(j.find("Nový časový plán", within=window, test=lambda n: n.roleName in ("push button", "tool bar button")))
    designers = j.find("Návrh", within=window, test=lambda n: n.roleName in ("push button", "toggle button", "check box"))
    j.click(designers)
    header = j.find("vstHeader", within=window, test=lambda n: n.roleName in ("tree table", "table", "tree"))
    j.shot("new-time-sheet")
    # The name is the value of the header's first row.
    cells = j.find_all(lambda n: n.roleName in ("table cell", "tree item"), within=header)
    top = min(j.extents(c)[1] for c in cells)
    name_value = max((c for c in cells if j.extents(c)[1] == top), key=lambda c: j.extents(c)[0])
    j.click(name_value)
    j.type(NEW_NAME)
    j.key("Return")
    j.poll("the name taken", lambda: j.exists(NEW_NAME + "*", "label", window, timeout=0.2) is not None)
    j.shot("named")
    item_statement(j, window)
    parameter(j, window)
    j.click(j.find("Uložit", within=window, test=lambda n: n.roleName == "push button"))
    j.poll("the new time sheet stored", lambda: j.isql(
        "select count(*) from TEMPLATES where NAME = '%s' and EXTENSION = 'tms'" % NEW_LOCATION) == [["1"]],
        journey.START_WAIT)
    j.shot("stored")
    def holds(text):
        return j.isql("select count(*) from TEMPLATES where NAME = '%s' and TEMPLATE containing '%s'" %
                      (NEW_LOCATION, text.replace("'", "''"))) == [["1"]]
    j.check(holds(ITEM_SQL), "the stored time sheet holds the typed item statement")
    j.check(holds('name="KIND"'), "the stored time sheet holds the parameter KIND")


def statement_and_parameter(j, window):
    """In the new time sheet's designers: a group statement typed into the SQL editor and finished in the
    SQL text editor dialog (Ctrl+S), a parameter defined in the parameter dialog; saved, the TEMPLATES row
    of kind 8 holds both."""
    j.click(j.find("Data", "page tab", window))
    j.click(j.find("Přidat výběr skupin", within=window, test=lambda n: n.roleName in ("push button", "tool bar button")))
    sql = j.find("seSQL", within=window)
    j.click(sql)
    j.type("SELECT SOL_ID, OBJECT_ID, NAME FROM OBJECTS")
    j.shot("group-statement")
    j.click(j.find("Upravit příkaz", within=window, test=lambda n: n.roleName in ("push button", "tool bar button")))
    editor = j.window("Příkaz SQL [Skupiny\\Výběr skupin]", journey.START_WAIT)
    j.click(j.find("seDocument", within=editor))
    j.key("ctrl+End")
    j.type(" WHERE CLASS_ID = -51")
    j.shot("sql-text-editor")
    j.key("ctrl+s")
    j.poll("the SQL text editor closed", lambda: j.exists("Příkaz SQL", within=None, exact=False, timeout=0.2,
                                                          test=lambda n: n.roleName in ("dialog", "frame")) is None)
    dialog, ok = parameter_dialog(j, window)
    for wrong in ("1a", "_x"):
        j.fill(j.find("edID", within=dialog), wrong)
        j.check(lambda: not j.enabled(ok), "OK stays disabled for %r" % wrong)
    j.fill(j.find("edID", within=dialog), "Mistnost")
    j.fill(j.find("edDescr", within=dialog), "Která místnost")
    j.shot("room-parameter-dialog")
    j.click(ok)
    j.wait_gone("Parametr")
    j.poll("the parameter listed", lambda: j.exists("Mistnost", within=window, timeout=0.2) is not None)
    j.shot("parameter-listed")
    j.click(j.find("Uložit", within=window, test=lambda n: n.roleName == "push button"))
    stored = ("select count(*) from TEMPLATES where NAME = '%s' and EXTENSION = 'tms' and TEMPLATE containing "
              "'WHERE CLASS_ID = -51' and TEMPLATE containing 'name=\"Mistnost\"'" % NEW_LOCATION)
    j.poll("the statement and the parameter stored", lambda: j.isql(stored) == [["1"]], journey.START_WAIT)
    j.shot("statement-and-parameter-stored")


def steps(j):
    j.start_server()
    j.start_client()
    j.login_as()
    j.make_room()
    from_home_page(j)
    window = from_command(j)
    next_week(j, window)
    reused(j)
    window = time_sheet_window(j)
    time_sheet_list_steps.steps(j, window)
    new_time_sheet(j, window)
    statement_and_parameter(j, window)
    time_sheet_items_steps.steps(j, window)
    time_sheet_output_steps.steps(j, time_sheet_window(j))
    j.menu("Databáze", "Konec")
    j.wait_client_exit(timeout=journey.START_WAIT)


if __name__ == "__main__":
    journey.run(steps, solutions=[SOLUTION])
