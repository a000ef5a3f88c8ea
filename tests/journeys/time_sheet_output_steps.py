"""The time sheet's output as a person uses it: the stored time sheet "Rozvrh místností" opened again from the
template tree; the items list's print button writes the week's bookings as a report into the user's reports
folder and the reports window shows it; a booking chosen in the list gets a reminder through the planner's menu,
its dialog confirmed, and the database holds the message (isql-fb); a renamed time sheet closed asks whether to
save it, No closes the window and the stored time sheet keeps its name."""

import glob
import os

import journey

SHEET = "Rozvrh místností"
BOOKING = "Školení"
PRINT = "Tisk"
REMINDER_TITLE = "Nové připomenutí"
QUESTION = "Časový plán byl změněn. Uložit změny?"


def button(j, name, window):
    return j.find(name, within=window, test=lambda n: n.roleName in ("push button", "tool bar button", "toggle button"))


def open_stored(j, window):
    j.click(j.find("Pohledy", "page tab", window))
    j.click(j.find(SHEET, within=window, test=lambda n: n.roleName in ("table cell", "tree item")), double=True)
    j.poll("the stored time sheet open", lambda: j.exists(SHEET, "label", window, timeout=0.2) is not None)
    j.poll("the loading to end", lambda: j.exists("Načítám data", within=window, exact=False, timeout=0.2) is None)


def reports(j):
    return glob.glob(os.path.join(j.root, "User", "*", "Reports", SHEET + " - *.xml"))


def print_items(j, window):
    j.click(j.find("Položky", "page tab", window))
    items = j.find("vstItems", within=window)
    j.poll("the week's bookings listed", lambda: j.exists(BOOKING, "table cell", items, timeout=0.2) is not None)
    right = j.extents(items)[0] + j.extents(items)[2]
    j.click(j.find(PRINT, within=window, test=lambda n: n.roleName in ("push button", "tool bar button")
                   and j.extents(n)[0] < right))  # the list's own, not the planner's
    j.poll("the report written", lambda: len(reports(j)) == 1, journey.START_WAIT)
    with open(reports(j)[0], "rb") as report:
        text = report.read()
    j.check(b"TreeGrid.xsl" in text and BOOKING.encode("cp1250") in text,
            "the report names the style sheet and holds the booking %s" % BOOKING)
    shown = j.poll("the reports window", lambda: next(
        (w for w in j.windows() if (w.name or "").startswith(SHEET + " - [")), None), journey.START_WAIT)
    j.check(lambda: any(BOOKING in (n.name or "") for n in shown.findChildren(
        lambda n: n.roleName == "label" and j._showing(n))), "the reports window shows the report with %s" % BOOKING,
        journey.START_WAIT)
    j.shot("items-report")
    j.close_button(shown.name)
    return items


def reminder(j, window, items):
    j.click(j.find(BOOKING, "table cell", items))
    planner = j.find("plWeek", within=window)
    x, y, w, h = j.extents(planner)
    j.click_at(x + w - 40, y + h - 40, button=3)  # an empty cell keeps the chosen booking
    entry = j.popup_item("Připomínka")
    j.shot("planner-menu")
    j.click(entry)
    dialog = j.window(REMINDER_TITLE, journey.START_WAIT)
    j.shot("reminder-dialog")
    j.click(j.find("OK", "push button", dialog))
    j.wait_gone(REMINDER_TITLE)
    j.poll("the reminder stored", lambda: j.isql(
        "select count(*) from MESSAGES where SUBJECT = '%s'" % BOOKING) == [["1"]], journey.START_WAIT)


def close_renamed(j, window):
    if j.exists("Hlavička", "page tab", window, timeout=0.5) is None:  # the designers hidden
        j.click(j.find("Návrh", within=window, test=lambda n: n.roleName in ("push button", "toggle button", "check box")))
    j.click(j.find("Hlavička", "page tab", window))
    header = j.find("vstHeader", within=window, test=lambda n: n.roleName in ("tree table", "table", "tree"))
    cells = j.find_all(lambda n: n.roleName in ("table cell", "tree item"), within=header)
    top = min(j.extents(c)[1] for c in cells)
    j.click(max((c for c in cells if j.extents(c)[1] == top), key=lambda c: j.extents(c)[0]))
    j.key("End")
    j.type(" nový")
    j.key("Return")
    j.poll("the name changed", lambda: j.exists(SHEET + " nový*", "label", window, timeout=0.2) is not None)
    title = window.name
    j.close_button(title)
    question = j.window("Dotaz", journey.START_WAIT)
    j.check(lambda: j.exists(QUESTION, within=question, exact=False) is not None, "closing asks to save the change")
    j.shot("close-question")
    j.click(j.find("Ne", "push button", question))
    j.wait_gone(title)
    j.check(j.isql("select count(*) from TEMPLATES where NAME = 'rozvrh' and TEMPLATE containing '%s nový'" %
                   SHEET) == [["0"]], "the stored time sheet keeps its name")


def steps(j, window):
    open_stored(j, window)
    items = print_items(j, window)
    reminder(j, window, items)
    close_renamed(j, window)
