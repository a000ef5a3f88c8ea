"""Template files dragged from a file manager onto the main window: before the login no panel shows;
while a database is open the upload panel shows at the top left with "Sem pretahnete soubory k
nacteni" while the files are over the window; two dropped templates (a user form and a query) are
stored one after the other in the solution and the panel hides by itself, and TEMPLATES holds both.
The same two, changed, dropped with a text file between them: the text file is red at once and is not
sent, the two are green and stored again over their rows, and the panel stays with its Close button,
which hides it."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import drag_source  # noqa: E402
import journey  # noqa: E402

MAIN = "Kartex4 4.0.3.0"
HERE = os.path.dirname(os.path.abspath(__file__))
SOLUTION = os.path.join(HERE, "..", "..", "data", "solutions", "kartoteka")
SOLUTION_ITEM = "KARTOTEKA - Kartotéka (localhost\\%s)"
DROP_HERE = "Sem pretahnete soubory k nacteni"
FILES = "Soubory k nahrání"
FORM, QUERY = "Prijemka", "Zakaznici"
# The panel's line colours as a person sees them: waiting, stored, refused.
YELLOW, GREEN, RED = (0xFF, 0xFF, 0x88), (0x88, 0xFF, 0x88), (0xFF, 0x88, 0x88)


def form_file(caption):
    definition = "object Card: TForm\r\n  Caption = '%s'\r\n  ClientHeight = 120\r\n  ClientWidth = 240\r\nend\r\n" % caption
    return ('<?xml version="1.0" encoding="UTF-8"?><FORM name="%s" location="%s" for="KARTEX" version="4.0.3">'
            '<MAIN kind="dfm" encoded="0"><![CDATA[%s]]></MAIN></FORM>' % (FORM, FORM, definition))


def query_file(condition):
    return ('<?xml version="1.0" encoding="UTF-8"?><QUERY name="%s" location="%s" for="KARTEX" version="4.0.3">'
            '<SQL><![CDATA[select NAME from OBJECTS where %s]]></SQL></QUERY>' % (QUERY, QUERY, condition))


def write(j, name, text):
    path = os.path.join(j.root, "home", name)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    return path


def stored(j, name, extension, holding=""):
    """How many TEMPLATES rows of that name and kind hold the text."""
    return int(j.isql("select count(*) from templates where name = '%s' and extension = '%s' and template "
                      "containing '%s'" % (name, extension, holding))[0][0])


def colour(j, node):
    """The colour a person sees most along the top of the control (a list line's background, above its text)."""
    Gdk = journey._gdk()
    x, y, w, h = j.extents(node)
    strip = Gdk.pixbuf_get_from_window(Gdk.get_default_root_window(), x, y + 1, w, 1)
    pixels, step = strip.get_pixels(), strip.get_n_channels()
    seen = [tuple(pixels[i:i + 3]) for i in range(0, w * step, step)]
    return max(set(seen), key=seen.count)


def panel_label(j, main):
    return j.exists(DROP_HERE, "label", main, timeout=0.2)


def over_the_panel(j, main):
    """A point of the main window inside the upload panel's place (its top left)."""
    x, y, w, h = j.extents(main)
    return x + 120, y + 90


def drag_files(j, main, files, name):
    """The files dragged from the file manager and held over the panel's place; the panel shows."""
    program, source = drag_source.start(j, files)
    j.shot(name + "-file-manager")
    drag_source.drag_over(j, source, *over_the_panel(j, main))
    j.check(lambda: panel_label(j, main), "dragged files over the main window show the upload panel")
    j.shot(name + "-dragged-over")
    drag_source.drop(j)
    return program


def without_database(j, files):
    """Before the login the main window takes no files: dragged over it, no panel shows."""
    main = j.window(MAIN)
    program, source = drag_source.start(j, files)
    drag_source.drag_over(j, source, *over_the_panel(j, main))
    # Held as long as the panel took to show in the runs below.
    j.check(lambda: panel_label(j, main) is None, "without an open database a drag shows no panel")
    j.shot("without-a-database-dragged-over")
    drag_source.drop(j)
    j.check(drag_source.dropped_as(j, program) == "None", "the main window refuses the drop")
    stop(j, program)


def lines(j, main):
    box = j.exists(FILES, within=main, timeout=0.2)
    return [] if box is None else [c for c in box.children if c.roleName == "list item"]


def first_run(j, main, form, query):
    """Two templates: stored in the order dropped, both green, the panel gone by itself."""
    program = drag_files(j, main, [form, query], "two-templates")
    j.shot("two-templates-dropped")
    # The file manager offers a copy and a move: the files are copied, and stay where they were.
    taken = drag_source.dropped_as(j, program)
    j.check(taken == "copy" and os.path.exists(form) and os.path.exists(query), "the drop is taken as a copy (%s)" % taken)
    j.check(lambda: stored(j, FORM, "ifm", "Prijem zbozi") and stored(j, QUERY, "qry", "ID > 0"),
            "TEMPLATES holds both dropped templates", journey.START_WAIT)
    j.check(j.isql("select count(*) from templates where name in ('%s', '%s') and sol_id = 1" % (FORM, QUERY))
            == [["2"]], "both are stored in the solution the user chose")
    j.check(lambda: not panel_label(j, main) and not lines(j, main), "the panel hides when both are stored")
    j.shot("two-templates-stored")
    ids = j.isql("select extension from templates where name in ('%s', '%s') order by template_id" % (FORM, QUERY))
    j.check([r[0] for r in ids] == ["ifm", "qry"], "the form was stored before the query (%r)" % ids)
    stop(j, program)


def second_run(j, main, form, text, query):
    """The two changed, with a text file between them: the text file red at once, the two stored again."""
    program = drag_files(j, main, [form, text, query], "with-a-text-file")
    box = j.find(FILES, within=main)
    # The Close button shows when the run has ended.
    close = j.find("Zavřít", "push button", box.parent, timeout=journey.START_WAIT)
    found = lines(j, main)
    j.check([n.name for n in found] == [form, text, query], "the panel lists the three files in the order dropped (%r)"
            % [n.name for n in found])
    j.shot("with-a-text-file-listed")
    seen = [colour(j, n) for n in found]
    j.check(seen == [GREEN, RED, GREEN], "the two templates are green, the text file red (%r)" % seen)
    j.check(lambda: stored(j, FORM, "ifm", "Zmeneny") and stored(j, QUERY, "qry", "ID > 5"),
            "TEMPLATES holds the changed form and query", journey.START_WAIT)
    j.check(stored(j, FORM, "ifm") == 1 and stored(j, QUERY, "qry") == 1 and not stored(j, "poznamky", "txt"),
            "each template is stored once, over its former row, and the text file not at all")
    j.click(close)
    j.check(lambda: not lines(j, main), "Close hides the panel")
    j.shot("with-a-text-file-closed")
    stop(j, program)


def stop(j, program):
    program.stopping = True
    j._stop(program)


def steps(j):
    j.start_server()
    j.start_client()
    form, query = write(j, FORM + ".ifm", form_file("Prijem zbozi")), write(j, QUERY + ".qry", query_file("ID > 0"))
    without_database(j, [form, query])
    main = j.login_as()
    j.choose_solution(SOLUTION_ITEM % j.alias)
    j.shot("logged-in")
    first_run(j, main, form, query)
    second_run(j, main, write(j, FORM + ".ifm", form_file("Zmeneny")), write(j, "poznamky.txt", "jen text\n"),
               write(j, QUERY + ".qry", query_file("ID > 5")))
    j.menu("Databáze", "Konec")
    j.wait_client_exit(timeout=journey.START_WAIT)


if __name__ == "__main__":
    journey.run(steps, solutions=[SOLUTION])
