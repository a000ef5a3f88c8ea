"""A Czech clerk on a desktop set to the C locale (LANG=C.UTF-8): the time sheet "Rozvrh místností" shows its
week in Czech, its navigator's calendar names "březen" and its days "po", "út", ..., its date box writes
d.M.yyyy; the planner's print button opens the print dialog "Tisk" with Czech words; a horse's user form shows
its birth date as 20.4.2001 and its calendar "duben 2001", "po", "út", ... Switched to English (Zobrazit → Jazyk),
the form's print dialog (Ctrl+P) reads "Print" and "Cancel" and its calendar "April", "Mon", ...

Prepared as an administrator would: the solution packages time_sheet_solution (rooms, bookings, the time
sheet rozvrh and its home page) and clerk_forms (horses and their user form)."""

import os
import re
import shutil
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import journey  # noqa: E402
import time_sheet_journey as sheet  # noqa: E402

FORMS = os.path.join(HERE, "..", "fixtures", "clerk_forms")
SHEETS_ITEM = "ROZVRHY - Rozvrhy (localhost\\%s)"
FORMS_ITEM = "STAJ - Stáj (localhost\\%s)"
HORSE, FORM_TITLE = "Hnědák", "Kůň - Hnědák"
BUTTON_ROLES = ("push button", "tool bar button")


def named(j, name, within):
    return j.exists(within=within, timeout=0.5, test=lambda n: n.name == name)


def environment(j):
    j.check(j.env.get("LANG") == "C.UTF-8" and not any(k.startswith("LC_") for k in j.env),
            "the desktop's locale is C (LANG=%r)" % j.env.get("LANG"))


def time_sheet(j):
    """The week of the time sheet in Czech: its navigator's calendar names the month and the days, its date box
    writes d.M.yyyy."""
    j.choose_solution(SHEETS_ITEM % j.alias)
    bring_up(j, "Domov.htm")
    sheet.from_home_page(j)
    window = sheet.time_sheet_window(j)
    j.click(j.find("Kalendář", "page tab", window))
    for name in ("březen", "po", "út"):
        j.check(lambda: named(j, name, window) is not None, "the navigator's calendar names %r" % name)
    field = j.find("dtpGoto", within=window)
    j.check(lambda: re.fullmatch(r"\d{1,2}\.\d{1,2}\.\d{4}", field.text or ""),
            "the date box writes d.M.yyyy (%r)" % field.text)
    j.shot("time-sheet-week")
    return window


def print_dialog(j, title, words, cancel, shot):
    """The print dialog that came up speaks the client's language."""
    dialog = j.window(title, journey.START_WAIT)
    for word in words + (cancel,):
        j.check(lambda: j.exists(word, within=dialog, exact=False, timeout=0.5) is not None,
                "the print dialog reads %r" % word)
    j.shot(shot)
    j.click(j.find(cancel, "push button", dialog))
    j.wait_gone(title)


def print_time_sheet(j, window):
    """The time sheet's print button."""
    j.click(j.find("Tisk", within=window, test=lambda n: n.roleName in BUTTON_ROLES))
    print_dialog(j, "Tisk", ("Tiskárna",), "Zrušit", "print-dialog")


def open_form(j):
    j.choose_solution(FORMS_ITEM % j.alias)
    j.menu("Zobrazit", "Objekty")
    objects = j.window("Objekty")
    j.click(j.find(role="table cell", within=objects, test=lambda n: HORSE in (n.name or "")), double=True)
    return j.window(FORM_TITLE, journey.START_WAIT)


def form_calendar(j, form, shot):
    """The birth date as d.M.yyyy; its calendar opened by the field's arrow (the screenshot shows its
    names: the popup is not in the accessibility tree)."""
    born = j.beside("Narozen:", "spin button", within=form)
    j.check(lambda: re.match(r"20\.4\.2001\b", born.text or ""), "the date field shows 20.4.2001 (%r)" % born.text)
    x, y, w, h = j.extents(born)
    j.click_at(x + w - 8, y + h // 2)
    j.shot(shot)
    j.key("Escape")


def bring_up(j, title):
    """The main window's tab of a window brings it to the front."""
    j.click(j.find(role="page tab", test=lambda n: (n.name or "").startswith(title)))


def english(j):
    """Zobrazit → Jazyk → English: the form's print dialog (Ctrl+P) and its calendar are English."""
    j.menu("Zobrazit", "Jazyk", "English")
    bring_up(j, FORM_TITLE)
    form = j.window(FORM_TITLE)
    j.click(j.beside("Přezdívka:", within=form))
    j.key("ctrl+p")
    print_dialog(j, "Print", ("Printer",), "Cancel", "print-dialog-english")
    form_calendar(j, form, "form-calendar-english")


def steps(j):
    environment(j)
    j.start_server()
    j.start_client()
    j.login_as()
    j.make_room()
    form_calendar(j, open_form(j), "form-calendar")
    window = time_sheet(j)
    print_time_sheet(j, window)
    english(j)
    j.menu("Databases", "Exit")
    j.wait_client_exit(timeout=journey.START_WAIT)


if __name__ == "__main__":
    # schemer takes packages from one parent folder: copies of both side by side.
    with tempfile.TemporaryDirectory() as packages:
        both = [shutil.copytree(p, os.path.join(packages, os.path.basename(os.path.normpath(p))))
                for p in (sheet.SOLUTION, FORMS)]
        journey.run(steps, solutions=both)
