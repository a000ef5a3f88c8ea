"""The time sheet's items as a person changes them: the stored time sheet opened again from the window's
list of time sheets, in the sheet view of March 2024; the booking Porada dragged from its day to Friday 8 March keeps its time of
day (isql-fb reads the new start and end); another clerk moves Porada to Thursday meanwhile, and the drag of
the Porada the sheet still shows on Friday is refused with a message in Czech, the database keeps his move
and the sheet, read again, shows it; in the week view a letter typed into an empty cell offers the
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


CHANGED_MEANWHILE = "Položku mezitím změnil jiný uživatel"


def day_header(j, window, day):
    headers = j.find("vstHSheet", within=window)
    return j.find(within=headers, test=lambda n: n.roleName in ("table cell", "tree item") and
                  (n.name or "").endswith(" %d" % day))


def drag_to_day(j, window, sheet, day):
    """Porada dragged with the mouse from its cell to the row of that day of March."""
    source = cell(j, sheet, "Porada")
    target = day_header(j, window, day)
    sx, sy, sw, sh = j.extents(source)
    ty = j.extents(target)[1] + j.extents(target)[3] // 2
    x = sx + sw // 2
    path = []
    for k in range(1, 7):
        path += ["mousemove", "--sync", x, sy + sh // 2 + (ty - sy - sh // 2) * k // 6, "sleep", 0.1]
    j.xdotool("mousemove", "--sync", x, sy + sh // 2, "mousedown", 1, "sleep", 0.2,
              "mousemove", "--sync", x + 2, sy + sh // 2 + 6, "sleep", 0.1, *path,
              "mousemove", "--sync", x + 1, ty + 1, "sleep", 0.3, "mousemove", "--sync", x, ty, "sleep", 0.5, "mouseup", 1)


def drag_to_friday(j, window, sheet):
    drag_to_day(j, window, sheet, 8)
    j.poll("the booking moved to 8 March", lambda: stored(j, "Porada", -901) == "2024-03-08 09:00:00",
           journey.START_WAIT)
    j.check(stored(j, "Porada", -902) == "2024-03-08 11:00:00", "the booking keeps its time of day and length")
    j.shot("dragged-to-friday")


def in_row_of(j, window, sheet, day):
    """Whether the sheet shows Porada in the row of that day."""
    x, y, w, h = j.extents(cell(j, sheet, "Porada"))
    hx, hy, hw, hh = j.extents(day_header(j, window, day))
    return hy <= y + h // 2 < hy + hh


def drag_of_stale_item(j, window, sheet):
    """Another clerk moves Porada to Thursday 7 March (his own client's write, straight to the database)
    while this sheet still shows it on Friday: the drag to Wednesday is refused, the user reads why in
    Czech, and the sheet, read again, shows Porada where the other clerk put it."""
    for prop, time_of_day in ((-901, "09:00:00"), (-902, "11:00:00")):
        j.isql("update OBJECT_PROPS set DATA = '2024-03-07 %s' where PROPERTY_ID = %d and OBJECT_ID = "
               "(select OBJECT_ID from OBJECTS where NAME = 'Porada'); commit" % (time_of_day, prop))
    j.check(in_row_of(j, window, sheet, 8), "the sheet still shows Porada on Friday")
    drag_to_day(j, window, sheet, 6)
    box = j.poll("the message that another user changed Porada",
                 lambda: next((w for w in j.windows()
                               if j.exists(CHANGED_MEANWHILE, within=w, exact=False, timeout=0.2)), None),
                 journey.START_WAIT)
    j.shot("changed-meanwhile")
    j.check(stored(j, "Porada", -901) == "2024-03-07 09:00:00" and stored(j, "Porada", -902) == "2024-03-07 11:00:00",
            "the database keeps the other clerk's move (%s, %s)" % (stored(j, "Porada", -901),
                                                                    stored(j, "Porada", -902)))
    j.key("Return")
    j.wait_gone(box.name)
    j.poll("the sheet to show Porada on Thursday", lambda: in_row_of(j, window, sheet, 7), journey.START_WAIT)
    j.shot("read-again")
    # Read again, the sheet stands on its first day: Porada chosen again, the week view shows its week.
    j.click(cell(j, sheet, "Porada"))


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
    shown = item_time_shown(j, window)
    # Escape closes the menu before the planner, which has the focus again, gets Delete.
    j.key("Escape", "Delete")
    dialog = j.window("Dotaz", journey.START_WAIT)
    j.check(lambda: j.exists(QUESTION, within=dialog, exact=False) is not None, "Delete in the planner asks first")
    j.shot("delete-question")
    j.click(j.find("Ano", "push button", dialog))
    j.poll("the booking deleted", lambda: j.isql("select count(*) from OBJECTS where NAME = '%s'" % NEW) == [["0"]],
           journey.START_WAIT)
    j.check(lambda: not set(item_time_shown(j, window)) & set(shown),
            "the status bar no longer shows the deleted booking's time %s" % shown)
    j.shot("deleted")


def item_time_shown(j, window):
    """The status bar's texts of an item's or a range's time ("... 9:30 - 10:00, 0:30 hod.")."""
    return [n.name for n in j.find_all(lambda n: n.roleName == "label" and " - " in (n.name or "") and
                                       (n.name or "").endswith("hod.") and not n.name.startswith("Položek"),
                                       within=window)]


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
    drag_of_stale_item(j, window, sheet)
    typed_in_place(j, window)
    deleted(j, window)
    refreshed(j, window)
