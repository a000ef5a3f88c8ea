"""The last day a date holds in the time sheet: a planner of rooms opens the time sheet from the solution's
home page, whose options write dates as d.m.yyyy, types 24.12.2023 after a click at the left end of the navigator's date box and leaves it by Tab (the box
and the calendar show that day), 03.02.2021 after Ctrl+A, 31.02.2021 (refused, the box keeps 3.2.2021), then
types 31.12.9999 into it and presses "→", then steps
on with ">" in the week view and in the sheet; the month view is December 9999, the year view 9999 with the
navigator still at that day. The client stays, with no error box, its window still on the screen; 4.3.2024
typed while the year view shows is taken, and the week of the template's bookings shows again. After a switch
to the menu interface and back, closed and opened again the window comes up on top of the home page, and
behind another window (Výběry) its tab and its entry under Okna bring it to the top, each time after that
window's tab brought the other one up.

Prepared as the time_sheet journey is: the solution package time_sheet_solution."""

import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import journey  # noqa: E402
import pyatspi  # noqa: E402
import menu_sweep_journey as sweep  # noqa: E402
import time_sheet_journey as sheet  # noqa: E402


def czech_dates(j):
    """The client's date format as a Czech clerk's options hold it (the desktop's C locale would give
    two-digit years)."""
    folder = os.path.join(j.root, "User", "Bin")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "Product.ini"), "w", encoding="utf-8") as f:
        f.write("[Kartex]\nDateFormat=d.m.yyyy\n")


def jump(j, window, day, month, year, shot):
    field = j.find("dtpGoto", within=window)
    text = "%d.%d.%d" % (day, month, year)
    # A person marks the day and types the day, month and year over it; a full day and month go on to
    # the next part by themselves.
    j.click(field)
    j.key("Home", "shift+Right", "shift+Right")
    j.type("%02d%02d%04d" % (day, month, year))
    j.poll("%r in the date box" % text,
           lambda: [int(n) for n in re.findall(r"\d+", field.text or "")] == [day, month, year])
    j.click(j.find("→", within=window, test=lambda n: n.roleName in ("push button", "tool bar button")))
    j.shot(shot)


def typed_whole(j, window):
    """A date typed after a click at the left end of the date box, or after Ctrl+A, is the date the box
    holds when Tab leaves it, and "→" opens it; a date that cannot be one is refused and the box keeps
    the former date."""
    field = j.find("dtpGoto", within=window)
    x, y, w, h = j.extents(field)
    for ways, typed, shown, day in ((["left end"], "24.12.2023", "24.12.2023", "24"),
                                    (["left end", "ctrl+a"], "03.02.2021", "3.2.2021", "3"),
                                    (["left end"], "31.02.2021", "3.2.2021", None)):
        j.click_at(x + 4, y + h // 2)
        if "ctrl+a" in ways:
            j.key("ctrl+a")
        j.type(typed)
        j.key("Tab")
        j.poll("%r in the date box after %s typed" % (shown, typed), lambda: field.text == shown)
        if not day:
            refusal = "„%s“ není platné datum." % typed
            j.check(j.exists(within=None, timeout=5, test=lambda n: refusal in (n.name or "")) is not None,
                    "the date box's tip says %s" % refusal)
        j.shot("typed-" + typed.replace(".", "-"))
        if day:
            j.click(j.find("→", within=window, test=lambda n: n.roleName in ("push button", "tool bar button")))
            j.poll("the calendar at %s" % shown, lambda: sheet.week_shown(j, window, day))


def alive(j, window, what):
    j.check(lambda: j.client_running(), "the client goes on after %s" % what)
    j.check(lambda: j.exists("Chyba", within=None, timeout=0.2,
                             test=lambda n: n.roleName in ("dialog", "frame", "alert")) is None,
            "no error box after %s" % what)
    j.check(lambda: len(sheet.sheet_windows(j)) == 1, "the time sheet window stays after %s" % what)


def view_button(j, window, name):
    return j.find(name, within=window, test=lambda n: n.roleName in ("push button", "toggle button",
                                                                   "tool bar button", "page tab"))


def shows_text(j, window, part):
    return j.exists(within=window, timeout=0.5, test=lambda n: part in (n.name or ""))


def far_views(j, window):
    """Each view shows the period that holds 31.12.9999, and the navigator keeps that day; a date typed
    while the year view shows is taken."""
    j.click(view_button(j, window, "Měsíc"))
    j.check(lambda: shows_text(j, window, "prosince 9999") is not None, "the month view is titled December 9999")
    j.shot("month-of-the-last-day")
    j.click(view_button(j, window, "Rok"))
    j.check(lambda: sheet.week_shown(j, window, "31") and shows_text(j, window, "2100") is None,
            "the year view leaves the navigator at 31 December 9999")
    j.shot("year-of-the-last-day")
    j.click(j.find("Kalendář", "page tab", window))
    jump(j, window, 4, 3, 2024, "typed-in-the-year-view")
    j.check(lambda: sheet.week_shown(j, window, "4") and shows_text(j, window, "2024") is not None,
            "a date typed while the year view shows is taken")


def step_on(j, window):
    j.click(j.find(">", within=window, test=lambda n: n.roleName in ("push button", "tool bar button")))


def topmost(j):
    """The title of the window at the top of the window manager's stack (a window without a title,
    a tip or a menu, left out)."""
    titled = [title for title, _, _ in j.x_windows() if title]
    return titled[-1] if titled else None


def click_tab(j, main, text):
    """Clicks the window tab that reads so (a tab shows a caption up to its " - ")."""
    tab = sweep.window_tab(j, main, text)
    j.check(tab is not None, "the window tab %r shows" % text)
    if tab is not None:
        j.click(tab)


def tab_selected(j, main, text):
    tab = sweep.window_tab(j, main, text)
    return tab is not None and tab.getState().contains(pyatspi.STATE_SELECTED)


def in_front(j, what):
    """The time sheet window is the top window, the one a person sees where it stands."""
    window = sheet.time_sheet_window(j)
    j.check(lambda: j.same_window(topmost(j), window.name) and j.sees(window, window.name),
            "%s brings the time sheet window to the top" % what)
    j.shot(re.sub(r"\W+", "-", what).strip("-").lower())
    return window


def raised_again(j):
    """Closed and opened again the window comes up above the home page; behind another window its
    tab and its entry under Okna bring it to the top, each time after the other window was brought
    up again."""
    window = sheet.time_sheet_window(j)
    # The windows stay above the main window over a switch of its interface and back.
    j.menu("Zobrazit", "Rozhraní nabídky")
    j.shot("menu-interface")
    j.menu("Zobrazit", "Rozhraní záložky")
    j.shot("tabs-interface")
    j.close_button(window.name)
    j.poll("the time sheet window to close", lambda: not sheet.sheet_windows(j))
    j.menu("Zobrazit", "Časový plán")
    window = in_front(j, "Zobrazit → Časový plán a second time")
    j.poll("the loading to end", lambda: j.exists("Načítám data", within=window, exact=False, timeout=0.2) is None)
    main = j.window(sweep.MAIN)
    other = sweep.open_entry(j, "Zobrazit", "Výběry", r"^Výběry")
    j.check(other is not None and j.same_window(topmost(j), other.name), "the selections window opens on top")
    if other is None:
        return
    for way in ("tab", "Okna", "tab again"):
        if way.startswith("tab"):
            click_tab(j, main, sheet.TITLE)
            j.check(lambda: sweep.active(window), "the time sheet's tab makes it the active window")
            in_front(j, "the time sheet's window tab (%s)" % way)
        else:
            j.menu("Okna", window.name)
            j.check(lambda: tab_selected(j, main, sheet.TITLE), "Okna → the time sheet selects its window tab")
            in_front(j, "Okna → the time sheet")
        click_tab(j, main, "Výběry")
        j.check(lambda: j.same_window(topmost(j), other.name), "the selections window's tab brings it up again")
    j.close_button(other.name)


def steps(j):
    j.start_server()
    czech_dates(j)
    j.start_client()
    j.login_as()
    j.make_room()
    sheet.from_home_page(j)
    window = sheet.time_sheet_window(j)
    j.click(j.find("Kalendář", "page tab", window))
    typed_whole(j, window)
    jump(j, window, 31, 12, 9999, "last-day-typed")
    j.poll("the calendar at 31 December 9999", lambda: sheet.week_shown(j, window, "31"))
    alive(j, window, "the jump to 31.12.9999")
    step_on(j, window)
    j.shot("stepped-past-the-last-day")
    alive(j, window, "a step past the last day")
    j.click(j.find("Tabulka", within=window, test=lambda n: n.roleName in ("push button", "toggle button",
                                                                           "tool bar button", "page tab")))
    step_on(j, window)
    j.shot("sheet-at-the-last-day")
    alive(j, window, "the sheet at the last day")
    far_views(j, window)
    j.click(view_button(j, window, "Týden"))
    j.poll("the week of 4 March", lambda: sheet.week_shown(j, window, "4"))
    j.shot("back-to-march")
    alive(j, window, "the jump back to 4.3.2024")
    raised_again(j)
    j.menu("Databáze", "Konec")
    j.wait_client_exit(timeout=journey.START_WAIT)


if __name__ == "__main__":
    journey.run(steps, solutions=[sheet.SOLUTION])
