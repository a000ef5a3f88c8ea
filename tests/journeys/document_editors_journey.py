"""Document editors as a clerk uses them: in the objects window the clerk opens
an object's plain-text document in its window (the command
system.editDocument that a link or a desktop shortcut runs, handed to the
running client), types a line and saves it with Ctrl+S; the database then
holds the typed text. The object's RTF letter opens in its window in the RTF
frame with its formatting buttons; the object's HTML page opens in its window
in the HTML editor, the clerk types a line into the page and saves it with
Ctrl+S, and the database then holds the page with the typed line. The date row's preview in the objects window shows the calendar, whose
click changes the row's value.

What an administrator prepares outside the client: a class with a text
document, an RTF document, an HTML page and a date property, and one object with a value
of each (the class editors are not this journey's point)."""

import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import journey  # noqa: E402
from clerks_day_journey import sys_edit_grid, widen_detail  # noqa: E402

SOLUTION_ITEM = "KARTOTEKA - Kartotéka (localhost\\%s)"
HERE = os.path.dirname(os.path.abspath(__file__))
SOLUTION = os.path.join(HERE, "..", "..", "data", "solutions", "kartoteka")
SOL, CLASS_ID, NOTE_PROP, LETTER_PROP, DATE_PROP, PAGE_PROP = 1, 5201, 5211, 5212, 5213, 5214
CLASS, OBJECT = "Spis", "Žádost o dotaci"
NOTE, LETTER, FILED, PAGE = "Poznámka", "Dopis", "Podáno", "Stránka"
STORED_NOTE = "Puvodni text\r\n"
TYPED = "Vyrizeno dne 17. kvetna"
PAGE_HTML = "<html><body><p>Puvodni stranka</p></body></html>"
PAGE_TYPED = "Schvaleno radou"
RTF = r"{\rtf1\ansi\deff0{\fonttbl{\f0 Arial;}}\f0\fs20 Vazeny pane,\par \b dekujeme\b0 .\par}"


def prepare_database(j):
    j.isql("insert into classes (sol_id, class_id, name, fixed_name) values (%d, %d, '%s', 2);" % (SOL, CLASS_ID, CLASS)
           + "".join("insert into properties (property_id, name, kind) values (%d, '%s', %d);" % (p, n, k)
                     for p, n, k in ((NOTE_PROP, NOTE, 10), (LETTER_PROP, LETTER, 10), (DATE_PROP, FILED, 3),
                                     (PAGE_PROP, PAGE, 10)))
           + "".join("insert into class_props (csol_id, class_id, property_id, data) values (%d, %d, %d, '');"
                     % (SOL, CLASS_ID, p) for p in (NOTE_PROP, LETTER_PROP, DATE_PROP, PAGE_PROP))
           + "insert into objects (object_id, csol_id, class_id, name) values (gen_id(rpl_objects_id, 1), %d, %d, '%s');"
           % (SOL, CLASS_ID, OBJECT)
           + "insert into object_tree (sol_id, object_id, parent_id, order_id) select %d, object_id, 0, -1 from objects "
             "where name = '%s';" % (SOL, OBJECT)
           + "insert into object_props (object_id, property_id, data, extension, data_binary) select object_id, %d, "
             "'poznamka', 'txt', '%s' from objects where name = '%s';" % (NOTE_PROP, STORED_NOTE, OBJECT)
           + "insert into object_props (object_id, property_id, data, extension, data_binary) select object_id, %d, "
             "'dopis', 'rtf', '%s' from objects where name = '%s';" % (LETTER_PROP, RTF, OBJECT)
           + "insert into object_props (object_id, property_id, data, extension, data_binary) select object_id, %d, "
             "'stranka', 'htm', '%s' from objects where name = '%s';" % (PAGE_PROP, PAGE_HTML, OBJECT)
           + "insert into object_props (object_id, property_id, data) select object_id, %d, '2024-05-17' "
             "from objects where name = '%s';" % (DATE_PROP, OBJECT)
           + "commit")


def value_id(j, prop):
    return j.isql("select oprop_id from object_props where property_id = %d" % prop)[0][0]


def value_holds(j, prop, text):
    rows = j.isql("select position('%s' in data_binary) from object_props where property_id = %d" % (text, prop))
    return bool(rows) and rows[0][0] not in ("0", "<null>")


def note_holds(j, text):
    return value_holds(j, NOTE_PROP, text)


def edit_document(j, prop, caption):
    """The running client gets the command from a second start with /C, as a shortcut runs it."""
    env = dict(j.env, KX_USER_DIR=os.path.join(j.root, "User"), KX_COMMON_DIR=os.path.join(j.root, "Common"),
               QT_QPA_PLATFORM="xcb")
    before = [w.name for w in j.windows()]
    r = subprocess.run([os.path.join(j.bin, "Kartex4"), "/C", "system.editDocument", "akey=0,%s" % value_id(j, prop)],
                       env=env, capture_output=True, text=True, timeout=journey.START_WAIT)
    j.check(r.returncode == 0, "the running client takes the command (exit %d: %s%s)" % (r.returncode, r.stdout, r.stderr))
    return j.poll("the document window of %s" % caption, lambda: next(
        (w for w in j.windows() if w.name not in before and caption in (w.name or "")), None), journey.START_WAIT)


def type_note(j):
    window = edit_document(j, NOTE_PROP, NOTE)
    editor = j.find(role=None, within=window, test=lambda n: n.name == "seDocument" or
                    (n.roleName in ("text", "paragraph", "terminal") and j.extents(n)[2] > 200))
    j.shot("note-window")
    x, y, w, h = j.extents(editor)
    j.click_at(x + 40, y + 40)
    j.key("ctrl+End")
    j.type(TYPED)
    j.shot("note-typed")
    j.key("ctrl+s")
    j.check(lambda: note_holds(j, TYPED), "Ctrl+S posts the typed text: the value holds it")
    j.check(note_holds(j, "Puvodni text"), "the stored text before it is kept")
    j.shot("note-saved")
    title = window.name
    j.close_button(title)
    j.wait_gone(title)


def open_letter(j):
    window = edit_document(j, LETTER_PROP, LETTER)
    j.shot("letter-window")
    j.check(lambda: j.exists(role=None, within=window, timeout=2.0,
                             test=lambda n: n.roleName in ("text", "paragraph", "document text") and
                             "dekujeme" in (j.text_of(n) or "")),
            "the RTF letter shows its text in the RTF frame")
    j.check(lambda: j.exists("Tučně", within=window, timeout=0.5) and j.exists("Číslování", within=window, timeout=0.5),
            "the RTF frame offers its formatting buttons")
    title = window.name
    j.close_button(title)
    j.wait_gone(title)


def edit_page(j):
    """The page's editor is the web engine, which offers no text to the accessibility tree: the clerk clicks into
    the page below the tool bars and types."""
    window = edit_document(j, PAGE_PROP, PAGE)
    j.check(lambda: j.exists("Tučně", within=window, timeout=2.0) and j.exists("Tabulka", "push button",
                                                                               within=window, timeout=0.5),
            "the HTML page opens in the HTML editor with its tool bars")
    j.shot("page-window")
    x, y, w, h = j.extents(window)
    j.click_at(x + w // 2, y + h // 2)
    j.key("ctrl+End")
    j.key("Return")
    j.type(PAGE_TYPED)
    j.shot("page-typed")
    j.key("ctrl+s")
    j.check(lambda: value_holds(j, PAGE_PROP, PAGE_TYPED), "Ctrl+S posts the typed line: the page value holds it")
    j.check(value_holds(j, PAGE_PROP, "Puvodni stranka"), "the page's text before it is kept")
    j.check(j.isql("select extension from object_props where property_id = %d" % PAGE_PROP) == [["htm"]],
            "the page stays an htm value")
    j.shot("page-saved")
    title = window.name
    j.close_button(title)
    j.wait_gone(title)


def date_preview(j):
    objects = j.window("Objekty")
    grid = sys_edit_grid(j, objects)
    cells = [c for c in grid.children if c.roleName == "table cell"]
    row = next(c for c in cells if c.name == FILED)
    j.click(row)
    j.check(lambda: j.exists(role="table", within=objects, timeout=0.5) or
            j.exists("květen 2024", within=objects, timeout=0.5, exact=False),
            "the date row's preview shows the calendar")
    j.shot("date-preview")


def open_objects(j):
    before = [w.name for w in j.windows()]
    j.menu("Zobrazit", "Objekty")
    objects = j.window("Objekty")
    widen_detail(j, objects)
    node = j.find(role="table cell", within=objects, test=lambda n: (n.name or "") == OBJECT or (n.name or "").endswith(" " + OBJECT))
    j.click(node)
    sys_edit_grid(j, objects)
    j.shot("objects")
    return objects


def start(j, prepare):
    """The server with the prepared database, the client logged in to it in the solution."""
    j.start_server()
    prepare(j)
    j.start_client()
    j.login_as()
    # The RTF frame's two tool bars want the width between the shortcut column and the crossroad.
    j.make_room()
    j.choose_solution(SOLUTION_ITEM % j.alias)


def end(j):
    j.menu("Databáze", "Konec")
    j.wait_client_exit(timeout=journey.START_WAIT)


def steps(j):
    start(j, prepare_database)
    open_objects(j)
    type_note(j)
    open_letter(j)
    edit_page(j)
    date_preview(j)
    end(j)


if __name__ == "__main__":
    journey.run(steps, solutions=[SOLUTION])
