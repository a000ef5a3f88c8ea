"""The objects window as a clerk uses it, looked at closely: a click on a value
of the system edit grid opens its editor and Ctrl+S saves what was typed
(Ctrl+U drops it), the history page names its columns and shows its times
with seconds, a bookmark carries the object's name, a new object of a class
without user forms shows its values at once, the user form's title names the
object, its labels show their whole captions and a date shows as a date, and
the reminders manager reloads and marks messages read however Přečteno is
pressed. A note with Czech letters typed into the grid and saved is what the
database holds (isql-fb) and what the grid shows again.

The solution package of tests/fixtures/objects_polish is what an administrator
installs beside the database (schemer --solution): the class Kůň with a text
and a date property and its user form (labels without widths of their own),
the class Sedlo without any form, and two horses; no preview template, so the
preview page says plainly that there is none, for each horse, and shows no error."""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import journey  # noqa: E402
from clerks_day_journey import sys_edit_grid, widen_detail  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
SOLUTION = os.path.join(HERE, "..", "fixtures", "objects_polish")
SOLUTION_ITEM = "DVUR - Dvůr (localhost\\%s)"
HORSE, HORSE_ID, NICK_PROP = "Hnědák", -8711, -871
OTHER_HORSE = "Vraník"
NO_PREVIEW = "Pro tento záznam není k dispozici žádná šablona náhledu."
STORED_NICK, SAVED_NICK, DROPPED_NICK = "Ryzák", "Ryzáček", "Zahozený"
FORM_TITLE, NO_FORM_CLASS = "Kůň", "Sedlo"
NEW_NAME = "Nový objekt"
CZECH_NOTE = "Příliš žluťoučký kůň úpěl ďábelské ódy"
TIME_WITH_SECONDS = re.compile(r"\d{1,2}:\d{2}:\d{2}$")


def nickname(j):
    rows = j.isql("select data from object_props where object_id = %d and property_id = %d and state_flag = 0"
                  % (HORSE_ID, NICK_PROP))
    return rows[0][0] if rows else None


def cells(grid):
    return [c for c in grid.children if c.roleName == "table cell"]


def cell_value(j, grid, label):
    """The value cell right of the row label in the system edit grid."""
    row = cells(grid)
    for i, c in enumerate(row):
        if c.name == label:
            return row[i + 1]
    raise journey.JourneyFailed("no row %r in the system edit grid" % label)


def click_once(j, cell):
    """One click near the left edge of a value cell (wide cells reach beyond the pane)."""
    x, y, w, h = j.extents(cell)
    j.xdotool("mousemove", "--sync", x + min(20, w // 2), y + h // 2, "click", 1)


def object_node(j, objects, name):
    """The tree's node of an object: the tree names it with its class."""
    return j.find(role="table cell", within=objects, test=lambda n: (n.name or "").endswith(" " + name))


def edit_in_grid(j, objects):
    """A click opens the value's editor; Ctrl+S saves what was typed, Ctrl+U drops it."""
    widen_detail(j, objects)
    j.click(object_node(j, objects, HORSE))
    grid = sys_edit_grid(j, objects)
    j.check(lambda: cell_value(j, grid, "Přezdívka").name == STORED_NICK, "the grid shows the stored nickname")
    post = j.find("Uložit", "push button", objects)
    cancel = j.find("Zrušit", "push button", objects)
    j.check(not j.enabled(post) and not j.enabled(cancel), "Uložit and Zrušit wait for a change")
    # One click opens the value's editor: what is typed then goes into it.
    click_once(j, cell_value(j, grid, "Přezdívka"))
    j.key("ctrl+a")
    j.type(SAVED_NICK)
    j.shot("sysedit-typed")
    # Straight from the editor, as a person saves.
    j.key("ctrl+s")
    j.check(lambda: nickname(j) == SAVED_NICK,
            "a click, the typing and Ctrl+S save the typed nickname (%r)" % nickname(j))
    j.check(lambda: not j.enabled(post), "after the save Uložit waits for the next change")
    grid = sys_edit_grid(j, objects)
    j.check(lambda: cell_value(j, grid, "Přezdívka").name == SAVED_NICK, "the grid shows the saved nickname")
    j.shot("sysedit-saved")

    click_once(j, cell_value(j, grid, "Přezdívka"))
    j.key("ctrl+a")
    j.type(DROPPED_NICK)
    j.key("Return")
    j.check(lambda: cell_value(j, grid, "Přezdívka").name == DROPPED_NICK,
            "a click opens the editor again: the grid shows what was typed")
    j.check(lambda: j.enabled(post) and j.enabled(cancel), "with a change in the grid Uložit and Zrušit are offered")
    j.shot("sysedit-changed")
    j.key("ctrl+u")
    j.check(lambda: not j.enabled(cancel), "Ctrl+U drops the change")
    grid = sys_edit_grid(j, objects)
    j.check(lambda: cell_value(j, grid, "Přezdívka").name == SAVED_NICK, "the grid shows the stored nickname again")
    j.check(nickname(j) == SAVED_NICK, "nothing dropped reaches the database (%r)" % nickname(j))
    return grid


def stored_note(j):
    rows = j.isql("select cast(note as varchar(200)) from objects where object_id = %d" % HORSE_ID)
    return rows[0][0] if rows else None


def note_with_czech_letters(j, objects):
    """The note goes to the server in the code page of its documents: the database holds its letters."""
    grid = sys_edit_grid(j, objects)
    click_once(j, cell_value(j, grid, "Poznámka"))
    j.key("ctrl+a")
    j.type(CZECH_NOTE)
    j.shot("note-typed")
    j.key("ctrl+s")
    j.check(lambda: stored_note(j) == CZECH_NOTE, "the saved note keeps its Czech letters (%r)" % stored_note(j))
    grid = sys_edit_grid(j, objects)
    j.check(lambda: cell_value(j, grid, "Poznámka").name == CZECH_NOTE,
            "the grid shows the note read back from the server (%r)" % cell_value(j, grid, "Poznámka").name)
    j.shot("note-saved")
    return grid


def look_at_history(j, objects, grid):
    # The grid's name column keeps its third of the widened pane.
    label = next(c for c in cells(grid) if c.name == "Třída")
    j.check(j.extents(label)[2] >= j.extents(grid)[2] // 3 - 20,
            "the grid's name column takes a third of the pane (%d of %d px)" % (j.extents(label)[2], j.extents(grid)[2]))
    node = object_node(j, objects, HORSE)
    tree = node.parent
    j.check(j.extents(node)[2] >= j.extents(tree)[2] - 30,
            "the tree's names take the tree's width (%d of %d px)" % (j.extents(node)[2], j.extents(tree)[2]))
    j.click(j.find("Historie", "page tab", objects))
    history = j.find(role="tree", within=objects, test=lambda n: any(
        c.roleName == "table column header" and c.name == "Událost" for c in n.children))
    headers = [c for c in history.children if c.roleName == "table column header"]
    names = [h.name for h in headers]
    print("history header: %r" % names, flush=True)
    j.check(names[:2] == ["Čas", "Událost"] and not any("TfrmObjects4" in (n or "") for n in names),
            "the history's header shows its captions, the captionless columns blank (%r)" % names)
    if len(headers) > 3:
        j.check(j.extents(headers[3])[2] > 100, "the old and new values' column has room (%d px)" %
                j.extents(headers[3])[2])
    times = lambda: [c.name for c in history.children if c.roleName == "table cell" and
                     TIME_WITH_SECONDS.search(c.name or "")]
    j.check(lambda: times(), "the history's times show their seconds (%r)" %
            [c.name for c in history.children if c.roleName == "table cell"][:5])
    j.shot("history")


def preview_without_templates(j, objects):
    """The solution has no preview template: the preview page says so plainly for every row, with no error."""
    j.click(j.find("Náhled", "page tab", objects))
    for number, name in enumerate((HORSE, OTHER_HORSE), 1):
        j.click(object_node(j, objects, name))
        j.check(lambda: NO_PREVIEW in j.text_of(objects),
                "the preview of %s notes that there is no preview template" % name)
        shown = j.text_of(objects)
        j.check("Šablona nenalezena" not in shown and "Chyba" not in shown,
                "the preview of %s shows no error (%r)" % (name, shown[-300:]))
        j.shot("preview-without-template-%d" % number)


def bookmark(j, objects):
    j.click(object_node(j, objects, HORSE))
    j.key("ctrl+shift+b")
    before = [w.name for w in j.windows()]
    j.menu("Zobrazit", "Záložky")
    marks = j.poll("the bookmarks window", lambda: next(
        (w for w in j.windows() if w.name not in before and "Záložky" in (w.name or "")), None))
    j.check(lambda: j.exists(role="table cell", within=marks, test=lambda n: HORSE in (n.name or "")),
            "the bookmarks window lists the horse by its name")
    j.check(not j.exists("", "table cell", marks, timeout=0.2), "no bookmark row is blank")
    j.shot("bookmarks")
    return marks


def new_object_without_form(j, objects):
    j.menu("Okna", "Objekty")
    # The system edit page is shown before: a click on its tab would load it anew.
    grid = sys_edit_grid(j, objects)
    j.click(object_node(j, objects, HORSE))
    before = j.windows()
    j.click(j.find("Nový", "push button", objects))
    picker = j.poll("a picker to open", lambda: next(
        (w for w in j.windows() if w.name == "" and w.roleName == "filler" and j.extents(w)[2] < 1000
         and w not in before), None))
    j.click(j.find(NO_FORM_CLASS, "table cell", picker))
    j.click(j.find("OK", "push button", picker))
    j.find(role="table cell", within=objects, test=lambda n: NEW_NAME in (n.name or ""))
    # A class without forms opens none; the session says so.
    for w in j.windows():
        if w.roleName in ("dialog", "alert") and j.exists("OK", "push button", w, timeout=0.5):
            print("message after the new object: %r" % j.text_of(w), flush=True)
            j.shot("new-object-message")
            j.click(j.find("OK", "push button", w))
    def shown(label):
        row = cells(grid)
        return next((row[i + 1].name for i, c in enumerate(row[:-1]) if c.name == label), None)
    j.check(lambda: NEW_NAME in (shown("Název") or ""),
            "the system edit page shows the new object at once, without a click elsewhere and back")
    j.check(lambda: shown("Třída") == NO_FORM_CLASS, "with its class (%r)" % shown("Třída"))
    j.shot("new-object")


def user_form(j, objects):
    j.menu("Okna", "Objekty")
    j.click(object_node(j, objects, HORSE), double=True)
    title = "%s - %s" % (FORM_TITLE, HORSE)
    form = j.window("^" + FORM_TITLE, journey.START_WAIT, exact=False)
    j.check(lambda: form.name == title, "the user form's title names the object (%r)" % form.name)
    for caption in ("Název:", "Přezdívka koně:", "Narozen:"):
        lab = j.find(caption, "label", form)
        control = j.beside(caption, "spin button" if caption == "Narozen:" else "text", within=form)
        lx, ly, lw, lh = j.extents(lab)
        j.check(lw >= 4 * len(caption), "the label %r is as wide as its text (%d px)" % (caption, lw))
        j.check(lx + lw <= j.extents(control)[0], "the label %r ends before its field" % caption)
    born = j.beside("Narozen:", "spin button", within=form)
    j.check(lambda: re.fullmatch(r"20\.0?4\.2001", born.text or ""),
            "the date control shows the stored date as a date (%r)" % born.text)
    j.shot("user-form")
    title = form.name
    j.close_button(title)
    j.wait_gone(title)


def reminders(j):
    # A message from another user to the clerk, as the server keeps them.
    j.isql("insert into messages (message_id, subject, user_name_from, user_name_to, sent, priority) "
           "values (-1, 'Porada', 'anna', 'SYSDBA', '2024-05-01 10:00:00', 2)")
    j.menu("Zobrazit", "Připomenutí a zprávy")
    manager = j.window("^Připomenutí", exact=False)
    refresh = j.find("Obnovit", "push button", manager)
    j.check(lambda: j.enabled(refresh), "Obnovit is offered once the list is in")
    j.click(refresh)
    row = j.find(role="table cell", within=manager, test=lambda n: (n.name or "") == "Porada")
    j.click(row)
    read = j.find("Přečteno", within=manager, test=lambda n: n.roleName in ("push button", "toggle button", "check box"))
    j.check(lambda: j.enabled(read), "Přečteno is offered for the incoming message")
    # Pressed through the accessibility interface, as a screen reader presses it.
    action = read.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    print("Přečteno's actions: %r" % names, flush=True)
    action.doAction(0)
    received = lambda: j.isql("select count(*) from messages where message_id = -1 and received is not null")
    j.check(lambda: received() == [["1"]], "Přečteno pressed through the accessibility interface marks it read")
    j.shot("reminders-read")
    j.click(read)
    j.check(lambda: received() == [["0"]], "a mouse click on Přečteno marks it unread again")
    j.check(lambda: j.enabled(refresh), "Obnovit is offered after the changes")


def steps(j):
    j.start_server()
    j.start_client()
    j.login_as()
    # The objects window's tree and its value pages want the width between the column and the crossroad.
    j.make_room()
    j.choose_solution(SOLUTION_ITEM % j.alias)
    j.menu("Zobrazit", "Objekty")
    objects = j.window("Objekty")
    edit_in_grid(j, objects)
    grid = note_with_czech_letters(j, objects)
    look_at_history(j, objects, grid)
    preview_without_templates(j, objects)
    bookmark(j, objects)
    new_object_without_form(j, objects)
    user_form(j, objects)
    reminders(j)
    j.menu("Databáze", "Konec")
    j.wait_client_exit(timeout=journey.START_WAIT)


journey.run(steps, solutions=[SOLUTION])
