"""The form designer as a designer keeps the database's user forms: in the solution "Kartotéka", Zobrazit → Návrhář formulářů and
`Kartex4 /C system.showFormEditor` bring up one window "Návrhář formulářů" listing the database's forms;
a form opened from the list (a double click) is edited on the design surface (its edit moved with the
arrow key, the page's caption gains "*", then copied and pasted with Ctrl+C and Ctrl+V) and saved with Ctrl+S (the "*" goes), and the database's
TEMPLATES holds it as kind 7 ("ifm") with the moved edit and its copy."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import journey  # noqa: E402

TITLE = "Návrhář formulářů"
# Windows of a 4.x database work in a solution: the forms are the solution's.
HERE = os.path.dirname(os.path.abspath(__file__))
SOLUTION = os.path.join(HERE, "..", "..", "data", "solutions", "kartoteka")
SOLUTION_ITEM = "KARTOTEKA - Kartotéka (localhost\\%s)"
FORM = "Objednavka"
DEFINITION = ("object Card: TForm\r\n  Caption = 'Objednávka'\r\n  ClientHeight = 200\r\n  ClientWidth = 300\r\n"
              "  object edtName: TEdit\r\n    Left = 8\r\n    Top = 8\r\n    Width = 120\r\n    Height = 21\r\n"
              "  end\r\nend\r\n")
TEMPLATE = ('<?xml version="1.0" encoding="UTF-8"?><FORM name="%s" for="KARTEX"><MAIN kind="dfm" encoded="0">'
            '<![CDATA[%s]]></MAIN></FORM>' % (FORM, DEFINITION))


def prepare_form(j):
    j.isql("insert into templates (sol_id, template_id, name, caption, extension, productid, langid, template) "
           "values (1, 900, '%s', '%s', 'ifm', 'KARTEX', 'CZ', '%s');commit" % (FORM, FORM, TEMPLATE.replace("'", "''")))


def designer_windows(j):
    return [w for w in j.windows() if (w.name or "").startswith(TITLE)]


def designer_window(j):
    return j.poll("the window %s" % TITLE, lambda: (designer_windows(j) or [None])[0], journey.START_WAIT)


def form_item(j, window):
    return j.find(FORM, within=window, test=lambda n: n.roleName in ("table cell", "tree item", "list item"),
                  timeout=journey.START_WAIT)


def stored(j, what):
    rows = j.isql("select %s from templates where name = '%s' and extension = 'ifm'" % (what, FORM))
    return rows[0][0] if rows else None


def edit_and_save(j, window):
    """The form opened from the list; its edit moved one grid step right and the form saved."""
    j.click(form_item(j, window), double=True)
    tab = j.find(FORM, "page tab", window, timeout=journey.START_WAIT)
    j.shot("form-opened")
    surface = j.find("scbForm", within=window)
    x, y, w, h = j.extents(surface)
    j.click_at(x + 30, y + 18)  # the edit, 8 pixels from the form's corner
    j.shot("edit-selected")
    j.key("Right")
    j.check(lambda: tab.name == FORM + "*", "the moved edit marks the form changed (%r)" % tab.name)
    j.shot("edit-moved")
    # Copied and pasted on the surface, the edit is there twice.
    j.key("ctrl+c")
    j.key("ctrl+v")
    # The copy takes a name of its class: "Edit".
    j.check(lambda: j.exists("Edit", within=window, test=lambda n: n.roleName in ("table cell", "tree item")),
            "the pasted edit shows in the component tree")
    j.shot("edit-pasted")
    j.key("ctrl+s")
    j.check(lambda: tab.name == FORM, "the saved form is no longer marked (%r)" % tab.name, journey.START_WAIT)
    j.shot("form-saved")


def steps(j):
    j.start_server()
    prepare_form(j)
    j.start_client()
    j.login_as()
    j.choose_solution(SOLUTION_ITEM % j.alias)
    j.menu("Zobrazit", TITLE)
    window = designer_window(j)
    form_item(j, window)
    j.shot("designer-from-menu")
    j.run_command("system.showFormEditor")
    j.check(lambda: len(designer_windows(j)) == 1, "the command shows the one designer window (%d)"
            % len(designer_windows(j)))
    j.shot("designer-from-command")
    edit_and_save(j, window)
    definition = stored(j, "cast(substring(template from 1 for 4000) as varchar(4000))") or ""
    j.check("Left = 12" in definition and definition.count(": TEdit") == 2 and "ifm" == stored(j, "extension"),
            "TEMPLATES holds the form of kind 7 with the moved edit (%r)" % definition[:400])
    j.menu("Databáze", "Konec")
    j.wait_client_exit(timeout=journey.START_WAIT)


if __name__ == "__main__":
    journey.run(steps, solutions=[SOLUTION])
