"""The time sheet's items as a person changes them: the stored time sheet opened again from the window's
list of time sheets, in the sheet view of March 2024; the booking Porada dragged from its day to Friday 8 March keeps its time of
day (isql-fb reads the new start and end); in the week view a letter typed into an empty cell offers the
new-item menu, whose entry "Nová rezervace" stores a booking at the cell's time (isql-fb); the week
planner's menu on the new booking offers "Odstranit" with Del, and Delete pressed in the planner asks its
question and Ano removes it (isql-fb); F5 pressed there shows a name changed in the database meanwhile."""

import time

import journey

QUESTION = "Odstranit vybranou položku?"
NEW = "Nová rezervace"


def stored(j, name, prop):
    rows = j.isql("select p.DATA from OBJECTS o join OBJECT_PROPS p on p.OBJECT_ID = o.OBJECT_ID and "
                  "p.PROPERTY_ID = %d where o.NAME = '%s'" % (prop, name))
    return rows[0][0] if rows else None


def cell(j, tree, name):
    return j.find(name, within=tree, test=lambda n: n.roleName in ("table cell", "tree item"))


def sheet_of_march(j, window):
    """The stored time sheet opened again from the window's list of time sheets."""
    j.click(j.find("Pohledy", "page tab", window))
    j.click(j.find("Rozvrh místností", within=window, test=lambda n: n.roleName in ("table cell", "tree item")),
            double=True)
    j.check(lambda: j.exists("Rozvrh místností", "label", window) is not None, "the stored time sheet is open again")
    # The designers put away, so that the view tabs have their room.
    import pyatspi
    designers = j.find("Návrh", within=window, test=lambda n: n.roleName in ("push button", "toggle button", "check box"))
    if designers.getState().contains(pyatspi.STATE_CHECKED) or designers.getState().contains(pyatspi.STATE_PRESSED):
        j.click(designers)
    j.click(j.find("Tabulka", "page tab", window))
    sheet = j.find("vstSheet", within=window)
    cell(j, sheet, "Porada")
    j.shot("sheet-of-march")
    return sheet


def drag_to_friday(j, window, sheet):
    source = cell(j, sheet, "Porada")
    headers = j.find("vstHSheet", within=window)
    friday = j.find(within=headers, test=lambda n: n.roleName in ("table cell", "tree item") and
                    (n.name or "").endswith(" 8"))
    sx, sy, sw, sh = j.extents(source)
    ty = j.extents(friday)[1] + j.extents(friday)[3] // 2
    x = sx + sw // 2
    path = []
    for k in range(1, 7):
        path += ["mousemove", "--sync", x, sy + sh // 2 + (ty - sy - sh // 2) * k // 6, "sleep", 0.1]
    j.xdotool("mousemove", "--sync", x, sy + sh // 2, "mousedown", 1, "sleep", 0.2,
              "mousemove", "--sync", x + 2, sy + sh // 2 + 6, "sleep", 0.1, *path,
              "mousemove", "--sync", x + 1, ty + 1, "sleep", 0.3, "mousemove", "--sync", x, ty, "sleep", 0.5, "mouseup", 1)
    j.poll("the booking moved to 8 March", lambda: stored(j, "Porada", -901) == "2024-03-08 09:00:00",
           journey.START_WAIT)
    j.check(stored(j, "Porada", -902) == "2024-03-08 11:00:00", "the booking keeps its time of day and length")
    j.shot("dragged-to-friday")


def new_booking_cell(j, window):
    """Monday's column of the week planner, where no booking lies any longer."""
    planner = j.find("plWeek", within=window)
    x, y, w, h = j.extents(planner)
    return x + w // 6, y + h * 2 // 3


def typed_in_place(j, window):
    j.click(j.find("Týden", "page tab", window))
    j.click_at(*new_booking_cell(j, window))
    j.type("n")
    entry = j.find(NEW, within=None, test=lambda n: n.roleName == "menu item",
                   timeout=journey.START_WAIT)
    j.shot("new-item-menu")
    j.click(entry)
    j.poll("the new booking stored", lambda: stored(j, NEW, -901) is not None, journey.START_WAIT)
    j.check((stored(j, NEW, -901) or "").startswith("2024-03-04"),
            "the new booking starts on the cell's day (%s)" % stored(j, NEW, -901))
    j.shot("new-item-stored")


def deleted(j, window):
    """The new booking deleted again by the key its menu shows (the bookings of the solution stay)."""
    j.click_at(*new_booking_cell(j, window), button=3)
    # The menu is no part of the accessibility tree: a moment for it to open (it shows "Odstranit Del").
    time.sleep(0.5)
    j.shot("planner-item-menu")
    # Escape closes the menu before the planner, which has the focus again, gets Delete.
    j.key("Escape", "Delete")
    dialog = j.window("Dotaz", journey.START_WAIT)
    j.check(lambda: j.exists(QUESTION, within=dialog, exact=False) is not None, "Delete in the planner asks first")
    j.shot("delete-question")
    j.click(j.find("Ano", "push button", dialog))
    j.poll("the booking deleted", lambda: j.isql("select count(*) from OBJECTS where NAME = '%s'" % NEW) == [["0"]],
           journey.START_WAIT)
    j.shot("deleted")


def item_rows(j, items, names):
    return sorted(n.name for n in j.find_all(lambda n: n.roleName == "table cell" and n.name in names, within=items))


def refreshed(j, window):
    """F5 in the planner loads the week again: a name changed meanwhile shows, and is put back."""
    j.click(j.find("Položky", "page tab", window))
    items = j.find("vstItems", within=window)
    for old, new in (("Školení", "Školení BOZP"), ("Školení BOZP", "Školení")):
        j.isql("update OBJECTS set NAME = '%s' where NAME = '%s'; commit" % (new, old))
        j.click_at(*new_booking_cell(j, window))
        j.key("F5")
        j.poll("F5 shows %r" % new, lambda: item_rows(j, items, [old, new]) == [new], journey.START_WAIT)
        if new != "Školení":
            j.shot("refreshed")


def steps(j, window):
    sheet = sheet_of_march(j, window)
    drag_to_friday(j, window, sheet)
    typed_in_place(j, window)
    deleted(j, window)
    refreshed(j, window)
