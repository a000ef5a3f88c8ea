"""A clerk's day, first half: the administrator makes two properties and a class
of them, a user makes an object of the class and types its values in the
system edit grid; after a restart of the client the values are still there,
in the grid and in the database; digits that cannot be a date typed into the
grid's date editor are refused in Czech and the date kept; the search window
finds the object."""

import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import journey  # noqa: E402

SOLUTION_ITEM = "KARTOTEKA - Kartotéka (localhost\\%s)"
HERE = os.path.dirname(os.path.abspath(__file__))
SOLUTION = os.path.join(HERE, "..", "..", "data", "solutions", "kartoteka")
MAIN = "Kartex4 4.0.3.0"
CLASS = "Kůň"
TEXT_PROP, DATE_PROP = "Přezdívka", "Narozen"
NICKNAME = "Žluťoučký kůň"
BORN_TYPED, BORN_US, BORN_STORED = "15.03.1990", "03/15/90", "1990-03-15"
IMPOSSIBLE = "031590"
ALWAYS_THERE = ("Spojení", MAIN, "Domovská stránka")


def x_window_id(j, title):
    """The X window id of the window of that title."""
    for xid in j.run(["xdotool", "search", "--onlyvisible", "--name", "."]).split():
        name = subprocess.run(["xdotool", "getwindowname", xid], env=j.env, capture_output=True, text=True).stdout
        if j.same_window(name.strip(), title):
            return xid
    return None


def frames(j, title):
    return next(((f, c) for t, f, c in j.x_windows() if j.same_window(t, title)), None)


def into_view(j, title):
    """A window that opens partly off the screen is moved into it, as a person drags it."""
    (fx, fy, fw, fh), (cx, cy, cw, ch) = j.poll("the window %r on the screen" % title, lambda: frames(j, title))
    # The frame's border may stand a pixel outside.
    if fx >= -2 and fy >= -2 and fx + fw <= 1282 and fy + fh <= 1026:
        return
    print("NOTE: the window %r opened partly off the screen, its frame at %s" % (title, (fx, fy, fw, fh)), flush=True)
    left, top = max(0, min(fx, 1280 - fw)), max(0, min(fy, 1024 - fh))
    j.xdotool("windowmove", j.poll("the X window of %r" % title, lambda: x_window_id(j, title)),
              left + (cx - fx), top + (cy - fy))
    j.poll("the window %r inside the screen" % title,
           lambda: (lambda f: f[0][1] >= 0 and f[0][1] + f[0][3] <= 1024)(frames(j, title)))


def new_window(j, before):
    """The client window that was not there before."""
    def look():
        names = set(before)
        fresh = [w for w in j.windows() if w.name not in names and w.roleName != "popup menu"]
        return fresh[0] if fresh else None
    return j.poll("a new window", look)


def popup(j, before):
    """A pop-up window (a picker) of the client that opened now."""
    return j.poll("a picker to open", lambda: next(
        (w for w in j.windows() if w.name == "" and w.roleName == "filler" and j.extents(w)[2] < 1000
         and w not in before), None))


def open_view(j, item, title=None):
    before = [w.name for w in j.windows()]
    j.menu("Zobrazit", item)
    w = j.window(title) if title else new_window(j, before)
    return w


def cell_value(j, grid, label):
    """The value cell right of the row label in the system edit grid."""
    cells = [c for c in grid.children if c.roleName == "table cell"]
    for i, c in enumerate(cells):
        if c.name == label:
            return cells[i + 1]
    raise journey.JourneyFailed("no row %r in the system edit grid" % label)


def edit_cell(j, grid, label):
    """A double click on a value cell opens its editor; wide cells reach beyond the pane, so near their left edge."""
    x, y, w, h = j.settled_extents(lambda: cell_value(j, grid, label), "the value cell of " + label)
    j.xdotool("mousemove", "--sync", x + min(20, w // 2), y + h // 2, "click", "--repeat", 2, "--delay", 80, 1)


def widen_detail(j, objects):
    """The detail pane starts narrow: its splitter is dragged to the left, as a person makes room."""
    split = j.find(role="frame", within=objects, test=lambda n: j.extents(n)[2] == 4)
    x, y, w, h = j.extents(split)
    j.xdotool("mousemove", "--sync", x + 2, y + h // 2, "mousedown", 1, "mousemove", "--sync", 420, y + h // 2,
              "mouseup", 1)
    j.poll("the detail pane wider", lambda: j.extents(split)[0] < 500)


def sys_edit_grid(j, objects):
    j.click(j.find("Systémová editace", "page tab", objects))
    return j.find(role="tree", within=objects, test=lambda n: any(
        c.name == "Třída" for c in n.children if c.roleName == "table cell"))


def make_properties(j):
    props = open_view(j, "Vlastnosti", "Vlastnosti")
    for name, kind in ((TEXT_PROP, "řetězec"), (DATE_PROP, "datum")):
        j.click(j.find("Nový", "push button", props))
        editor = j.window("Vlastnost")
        j.fill(j.find("Název:", "text", editor), name)
        j.click(j.find(kind, "table cell", editor))
        into_view(j, "Vlastnost " + name)
        j.shot("property-" + name)
        j.click(j.find("Uložit", "push button", editor))
        j.wait_gone("Vlastnost " + name)
        j.check(lambda: j.exists(name, "table cell", props), "the property list shows the new property %r" % name)
    def rows():
        return j.isql("select name, kind from properties where name in ('%s', '%s') order by name" % (DATE_PROP, TEXT_PROP))
    j.check(lambda: rows() == [[DATE_PROP, "3"], [TEXT_PROP, "0"]], "both properties are stored with their kinds (%r)" % rows())
    j.shot("properties")


def make_class(j):
    classes = open_view(j, "Třídy", "Třídy")
    j.click(j.find("Nový", "push button", classes))
    editor = j.window("Třída")
    j.fill(j.find("Název:", "text", editor), CLASS)
    editor = j.window("Třída " + CLASS)
    j.click(j.find("Vlastnosti", "page tab", editor))
    for name in (TEXT_PROP, DATE_PROP):
        j.click(j.find(role="tree", within=editor))
        before = j.windows()
        j.key("Insert")
        picker = popup(j, before)
        j.click(j.find("Vlastnosti", "list item", picker))
        j.click(j.find(name, "table cell", picker))
        j.shot("picker-" + name)
        j.click(j.find("OK", "push button", picker))
        j.find(name, "table cell", editor)
    into_view(j, "Třída " + CLASS)
    j.shot("class-editor")
    j.click(j.find("Uložit", "push button", editor))
    j.wait_gone("Třída " + CLASS)
    j.check(lambda: j.exists(CLASS, "table cell", classes), "the class tree shows the new class")
    def rows():
        return j.isql("select p.name from classes c join class_props cp on cp.csol_id = c.sol_id and "
                      "cp.class_id = c.class_id join properties p on p.property_id = cp.property_id "
                      "where c.name = '%s' and c.sol_id = (select sol_id from solutions where shortname = 'KARTOTEKA') "
                      "order by p.name" % CLASS)
    j.check(lambda: rows() == [[DATE_PROP], [TEXT_PROP]],
            "the class is stored in the solution with both properties (%r)" % rows())
    j.shot("class-saved")


def make_object(j):
    objects = open_view(j, "Objekty")
    j.check(objects.name == "Objekty", "the objects window is named in its title (it is %r)" % objects.name)
    j.click(j.find("localhost\\" + j.alias, "table cell", objects))
    before = j.windows()
    j.click(j.find("Nový", "push button", objects))
    picker = popup(j, before)
    j.click(j.find(CLASS, "table cell", picker))
    j.shot("new-object-class")
    j.click(j.find("OK", "push button", picker))
    node = j.find(role="table cell", within=objects, test=lambda n: CLASS in n.name and n.name != CLASS)
    def rows():
        return j.isql("select o.name from objects o join classes c on c.sol_id = o.csol_id and c.class_id = o.class_id "
                      "where c.name = '%s' and o.state_flag = 0" % CLASS)
    j.check(lambda: len(rows()) == 1, "one object of the class is stored (%r)" % rows())
    j.shot("object-made")
    return objects, node


def type_values(j, objects):
    widen_detail(j, objects)
    grid = sys_edit_grid(j, objects)
    for label, text in ((TEXT_PROP, NICKNAME), (DATE_PROP, BORN_TYPED)):
        if label == DATE_PROP and "/" in (cell_value(j, grid, "Umístěno").name or ""):
            # The client's date format follows the desktop's locale: month first there.
            text = BORN_US
        for attempt in range(2):
            # The grid may still add rows of the object's reply under the
            # pointer; a person who sees no editor open clicks the cell again.
            edit_cell(j, grid, label)
            j.type(text)
            j.shot("typed-" + label)
            j.key("Return")
            if attempt or j._holds(lambda: cell_value(j, grid, label).name not in ("", None), "the typed " + label, 3):
                break
            print("the typing did not reach the cell of %s; once more" % label, flush=True)
        j.check(lambda: cell_value(j, grid, label).name not in ("", None),
                "the grid shows the typed %s (%r)" % (label, cell_value(j, grid, label).name))
    j.shot("values-typed")
    post = j.find("Uložit", "push button", objects)
    j.check(lambda: j.enabled(post), "Uložit is offered after the typing")
    j.click(post)
    j.poll("the post to end", lambda: not j.enabled(post))
    j.shot("values-posted")


def refused_date(j, objects):
    """Digits that cannot be a date (month 15) typed into the grid's date editor and Return: a Czech
    tip says so, the cell keeps its date and nothing else is stored."""
    grid = sys_edit_grid(j, objects)
    shown = cell_value(j, grid, DATE_PROP).name
    if "/" in (shown or ""):
        return  # month first: 031590 is a date there
    edit_cell(j, grid, DATE_PROP)
    j.type(IMPOSSIBLE)
    j.shot("typed-impossible-date")
    j.key("Return")
    tip = j.exists(within=None, timeout=5, test=lambda n: "„%s“ není platné datum." % IMPOSSIBLE in (n.name or ""))
    j.shot("impossible-date-refused")
    j.check(tip is not None, "the grid's date editor refuses %s with a Czech tip" % IMPOSSIBLE)
    j.check(lambda: cell_value(j, grid, DATE_PROP).name == shown,
            "the cell keeps its date %r after %s (%r)" % (shown, IMPOSSIBLE, cell_value(j, grid, DATE_PROP).name))
    j.check(lambda: (stored_values(j).get(DATE_PROP) or "").startswith(BORN_STORED),
            "the stored date stays %s (%r)" % (BORN_STORED, stored_values(j).get(DATE_PROP)))


def stored_values(j):
    return dict(j.isql("select p.name, op.data from object_props op join properties p on p.property_id = op.property_id "
                       "join objects o on o.object_id = op.object_id join classes c on c.sol_id = o.csol_id and "
                       "c.class_id = o.class_id where c.name = '%s' and op.state_flag = 0" % CLASS))


def object_state(j):
    return j.isql("select o.state_flag from objects o join classes c on c.sol_id = o.csol_id and c.class_id = o.class_id "
                  "where c.name = '%s'" % CLASS)


def delete_and_restore(j):
    """The object goes to the recycle bin from the objects window and comes back from Koš."""
    objects = j.window("Objekty")
    j.menu("Okna", "Objekty")
    j.click(j.find(role="table cell", within=objects, test=lambda n: CLASS in n.name and n.name != CLASS))
    j.click(j.find("Smazat", "push button", objects))
    question = j.window("Dotaz")
    j.find("Smazat vybrané záznamy?", "label", question)
    j.shot("delete-question")
    j.click(j.find("Ano", "push button", question))
    j.wait_gone("Dotaz")
    j.check(lambda: object_state(j) == [["1"]], "the deleted object is in the recycle bin (%r)" % object_state(j))
    recycle = open_view(j, "Koš")
    row = j.find("Nový objekt", "table cell", recycle)
    j.shot("recycle-bin")
    j.click(row)
    j.click(j.find("Obnovit záznamy", "push button", recycle))
    j.check(lambda: object_state(j) == [["0"]], "the restored object is live again (%r)" % object_state(j))
    j.check(lambda: not j.exists("Nový objekt", "table cell", recycle, timeout=0.2), "Koš no longer lists it")
    values = stored_values(j)
    j.check(values.get(TEXT_PROP) == NICKNAME, "the restored object keeps its values (%r)" % values)
    j.shot("restored")


def steps(j):
    j.start_server()
    j.start_client()
    j.login_as()
    j.choose_solution(SOLUTION_ITEM % j.alias)
    make_properties(j)
    make_class(j)
    objects, _ = make_object(j)
    type_values(j, objects)
    values = j.poll("the posted values in the database", lambda: (lambda v: v if v.get(TEXT_PROP) not in
                                                                 (None, "<null>") else None)(stored_values(j)))
    print("stored values: %r" % values, flush=True)
    j.check(values.get(TEXT_PROP) == NICKNAME, "the text typed is stored (%r)" % values.get(TEXT_PROP))
    j.check((values.get(DATE_PROP) or "").startswith(BORN_STORED),
            "the date typed is stored as %s (%r)" % (BORN_STORED, values.get(DATE_PROP)))

    # The client closes and starts again with the same folders.
    j.menu("Databáze", "Konec")
    j.wait_client_exit(timeout=journey.START_WAIT)
    j._app = None
    j.start_client()
    j.login_as()
    j.choose_solution(SOLUTION_ITEM % j.alias)
    objects = open_view(j, "Objekty")
    node = j.find(role="table cell", within=objects, test=lambda n: CLASS in n.name and n.name != CLASS)
    j.click(node)
    widen_detail(j, objects)
    grid = sys_edit_grid(j, objects)
    j.check(lambda: cell_value(j, grid, TEXT_PROP).name == NICKNAME, "after the restart the grid shows the text")
    j.check(lambda: cell_value(j, grid, DATE_PROP).name not in ("", None),
            "after the restart the grid shows the date (%r)" % cell_value(j, grid, DATE_PROP).name)
    j.shot("after-restart")
    refused_date(j, objects)

    # The search window finds the object by its text.
    search = open_view(j, "Hledat")
    j.shot("search-window")
    field = j.find(role="text", within=search)
    j.fill(field, "Žluťoučký")
    j.key("Return")
    j.check(lambda: j.exists(role="table cell", within=search, timeout=0.5) and any(
        CLASS in (c.name or "") for c in search.findChildren(lambda n: n.roleName == "table cell" and j._showing(n))),
        "the search window finds the object")
    j.shot("search-found")
    delete_and_restore(j)

    j.menu("Databáze", "Konec")
    j.wait_client_exit(timeout=journey.START_WAIT)


if __name__ == "__main__":
    journey.run(steps, solutions=[SOLUTION])
