"""The form designer as a designer keeps the database's user forms: in the solution "Kartotéka", Zobrazit → Návrhář formulářů and
`Kartex4 /C system.showFormEditor` bring up one window "Návrhář formulářů" listing the database's forms;
the form dragged from that list onto a group of the shortcut column becomes a shortcut that opens it;
a form opened from the list (a double click) is edited on the design surface (its edit moved with the
arrow key, the page's caption gains "*", then copied and pasted with Ctrl+C and Ctrl+V) and saved with Ctrl+S (the "*" goes), and the database's
TEMPLATES holds it as kind 7 ("ifm") with the moved edit and its copy. A double click on the edit opens its
calculation in the code editor, typing marks it changed, Ctrl+S there commits it and saves the form (the
stored form holds it in the edit's hint); F12 goes back to the surface, whose context menu is the design menu.
The button's click is set in the events grid to a plug-in function whose name is typed there, and the saved
form holds both. On the Codes page the code list's "Přidat" adds an SQL select, typed and saved with Ctrl+S,
which TEMPLATES then holds. Zobrazit → Správce typů objektů: a class's context menu, opened with the context menu key,
gives Nový formulář, whose style dialog makes a generated page in the designer; saved, TEMPLATES holds it;
changed once more and saved again, the same row of TEMPLATES takes the change and no error shows."""

import glob
import os
import subprocess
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
              "  end\r\n  object btnOrder: TButton\r\n    Left = 8\r\n    Top = 120\r\n    Width = 75\r\n"
              "    Height = 25\r\n    Caption = 'Objednat'\r\n  end\r\nend\r\n")
TEMPLATE = ('<?xml version="1.0" encoding="UTF-8"?><FORM name="%s" for="KARTEX"><MAIN kind="dfm" encoded="0">'
            '<![CDATA[%s]]></MAIN></FORM>' % (FORM, DEFINITION))


GROUP = "Formuláře"
# The shortcut group a client update leaves, so that the column has a bar to drop on.
GROUP_FILE = ('<?xml version="1.0" encoding="utf-8"?>\n<SHORTCUTS langid="CZ"><GROUP caption="%s" hint="" color="0">'
              '<SHORTCUT caption="Možnosti" hint="" agent="0" command="system.showOptions"/></GROUP></SHORTCUTS>\n'
              % GROUP)
CALCULATION = "$EDTNAME*2"
# The plug-in function the button's click runs, typed into the events grid.
HANDLER = "stockpad.NewOrder"
# The statement of the select the code list's bar adds.
SELECT = "select count(*) from RDB$DATABASE"
# The name the select gets in the code tree.
SELECT_NAME = "Pocet"
CLASS, CLASS_ID = "Zakazka", 5401


def leave_group(j):
    folder = os.path.join(j.root, "Common", "Updates", "Client")
    os.makedirs(folder, exist_ok=True)
    os.chmod(folder, 0o755)
    path = os.path.join(folder, "forms.sml")
    with open(path, "w", encoding="utf-8") as f:
        f.write(GROUP_FILE)
    os.chmod(path, 0o644)


def shortcut_list(j, xpath):
    found = glob.glob(os.path.join(j.root, "User", "**", "Shortcuts_*.sml"), recursive=True)
    if not found:
        return ""
    return subprocess.run(["xmllint", "--xpath", xpath, found[0]], capture_output=True, text=True).stdout.strip()


def show_column(j):
    main = j.window("Kartex4 4.0.3.0")
    button = j.find("Zástupci", "check box", main)
    if not button.checked:
        j.click(button)
    return j.find(GROUP, "push button", main)


def drag_form_to_column(j, window):
    """The form dragged from the designer's list onto the group's bar: a shortcut that opens it."""
    bar = show_column(j)
    # The designer beside the column, as a person moves it to drag from one to the other.
    j.xdotool("search", "--name", "^" + TITLE, "windowsize", 900, 700, "windowmove", 360, 120)
    j.poll("the designer right of the column", lambda: j.extents(window)[0] >= 300)
    item = form_item(j, window)
    j.shot("designer-beside-the-shortcut-column")
    sx, sy, sw, sh = j.extents(item)
    tx, ty, tw, th = j.extents(bar)
    # On the bar's body below its caption, left of the windows that cover the column's right part.
    px, py = tx + min(40, tw // 2), ty + th + 12
    path = []
    for k in range(1, 9):
        path += ["mousemove", "--sync", sx + sw // 2 + (px - sx - sw // 2) * k // 8,
                 sy + sh // 2 + (py - sy - sh // 2) * k // 8, "sleep", 0.1]
    j.xdotool("mousemove", "--sync", sx + sw // 2, sy + sh // 2, "mousedown", 1, "sleep", 0.2,
              "mousemove", "--sync", sx + sw // 2 + 6, sy + sh // 2 + 2, "sleep", 0.1,
              "mousemove", "--sync", sx + sw // 2 + 16, sy + sh // 2 + 4, "sleep", 0.2,
              *path, "mousemove", "--sync", px + 2, py, "sleep", 0.3, "mousemove", "--sync", px + 4, py + 2,
              "sleep", 0.3, "mousemove", "--sync", px + 2, py + 1, "sleep", 1.0, "mouseup", 1)
    main = j.window("Kartex4 4.0.3.0")
    column = bar.parent
    j.check(lambda: j.exists(FORM, "push button", column) is not None, "the dropped form is a shortcut of the group")
    j.shot("form-dropped-on-the-column")


def edit_calculation(j, window):
    """The edit's calculation opened by a double click, typed and committed with Ctrl+S (which saves the form)."""
    tab = j.find(FORM, "page tab", window)
    surface = j.find("scbForm", within=window)
    x, y, w, h = j.extents(surface)
    # The edit (or its pasted copy over it) double-clicked.
    j.xdotool(*j._pointer_to(x + 34, y + 18), "click", "--repeat", 2, "--delay", 80, 1)
    j.find("seEditor", within=window)
    j.shot("calculation-opened")
    j.type(CALCULATION)
    j.check(lambda: j.exists("Změněno", "label", window) is not None, "typing marks the calculation changed")
    j.check(lambda: tab.name == FORM + "*", "the changed calculation marks the form (%r)" % tab.name)
    j.shot("calculation-typed")
    j.key("ctrl+s")
    j.check(lambda: tab.name == FORM, "Ctrl+S commits the calculation and saves the form (%r)" % tab.name,
            journey.START_WAIT)
    j.shot("calculation-committed-and-saved")
    j.check(lambda: j.exists("scbForm", within=window, timeout=0.2) is None, "the code page hides the surface")
    j.key("F12")
    j.check(lambda: j.exists("scbForm", within=window, timeout=0.2) is not None, "F12 goes back to the surface")
    j.click_at(x + 34, y + 18, button=3)
    j.popup_menu()
    j.shot("design-menu")
    j.key("Escape")


def save_page(j, window, tab, name):
    """Ctrl+S saves the designer's page: its caption loses the "*" and nothing is left to save."""
    j.key("ctrl+s")
    j.check(lambda: tab.name == name, "the page %s is saved (%r)" % (name, tab.name), journey.START_WAIT)
    save = j.find("Uložit formulář", within=window)
    j.check(lambda: not save.sensitive, "nothing is left to save on the page %s" % name)


def events_grid(j, window):
    """The button's click: the plug-in function picked in the events grid, its name typed, the form saved."""
    tab = j.find(FORM, "page tab", window)
    # The designer made large, so that the grids beside the surface have room.
    j.xdotool("search", "--name", "^" + TITLE, "windowsize", 1270, 960, "windowmove", 0, 30)
    j.poll("the designer made large", lambda: j.extents(window)[2] >= 1200)
    surface = j.find("scbForm", within=window)
    x, y, w, h = j.extents(surface)
    j.click_at(x + 40, y + 132)  # the button
    # From the component tree F11 goes on to the mapping, the properties and the events.
    j.click(j.find("btnOrder", within=window, test=lambda n: n.roleName in ("table cell", "tree item")))
    j.key("F11", "F11", "F11")
    # Each row's caption labels its editor, right of it.
    j.click(j.beside("Při kliknutí", "combo box", window))
    j.click(j.find("Funkce plug-inu", within=window, test=lambda n: n.roleName in ("list item", "menu item")))
    field = j.beside("Funkce plug-inu", "text", window)
    j.shot("events-plug-in-function")
    j.fill(field, HANDLER)
    j.key("Return")
    j.check(lambda: tab.name == FORM + "*", "the click action marks the form changed (%r)" % tab.name)
    j.shot("events-handler-typed")
    j.click_at(x + 200, y + 180)  # the form itself, so that Ctrl+S is the form's
    save_page(j, window, tab, FORM)
    j.shot("events-saved")


def code_list(j, window):
    """On the Codes page the code list's bar adds an SQL select under "SQL selekty"; its statement typed and
    Ctrl+S commit it and save the form."""
    tab = j.find(FORM, "page tab", window)
    j.click(j.find("Codes", "page tab", window))
    j.click(j.find("SQL selekty", within=window, test=lambda n: n.roleName in ("table cell", "tree item")))
    j.shot("code-list")
    j.click(j.find("Přidat", "push button", window))
    j.find("SELECT_0", within=window, test=lambda n: n.roleName in ("table cell", "tree item"))
    j.find("seEditor", within=window)
    j.type(SELECT)
    j.check(lambda: tab.name == FORM + "*", "the new select marks the form changed (%r)" % tab.name)
    j.shot("code-list-select-added")
    j.key("ctrl+s")
    j.check(lambda: tab.name == FORM, "Ctrl+S commits the select and saves the form (%r)" % tab.name,
            journey.START_WAIT)
    j.shot("code-list-saved")


def rename_select(j, window):
    """F2 on the select's node edits its name in place; Enter takes it and Ctrl+S saves the form."""
    tab = j.find(FORM, "page tab", window)
    j.click(j.find("SELECT_0", within=window, test=lambda n: n.roleName in ("table cell", "tree item")))
    j.key("F2")
    j.key("ctrl+a")
    j.type(SELECT_NAME)
    j.shot("code-list-select-renamed")
    j.key("Return")
    j.find(SELECT_NAME, within=window, test=lambda n: n.roleName in ("table cell", "tree item"))
    j.check(lambda: tab.name == FORM + "*", "the new name marks the form changed (%r)" % tab.name)
    j.key("ctrl+s")
    j.check(lambda: tab.name == FORM, "Ctrl+S saves the renamed select (%r)" % tab.name, journey.START_WAIT)
    j.shot("code-list-rename-saved")


def style_dialog(j):
    """The classes manager's context menu by the keyboard: Nový formulář, the style dialog, a generated page
    saved with Ctrl+S."""
    uncover_main_menu(j)
    j.menu("Zobrazit", "Správce typů objektů")
    manager = j.window("Správce typů objektů")
    # The class is in the database's first group, opened with the Right key.
    j.click(j.find("Skupina typů 1", within=manager, test=lambda n: n.roleName in ("table cell", "tree item"),
                   timeout=journey.START_WAIT))
    j.key("Right")
    j.click(j.find(CLASS, within=manager, test=lambda n: n.roleName in ("table cell", "tree item")))
    # Shift+F10, as a keyboard without a Menu key has it, opens the tree's menu at its current row.
    j.key("shift+F10")
    entry = j.popup_item("Nový formulář")
    j.shot("classes-context-menu")
    j.click(entry)
    dialog = j.window("Styl formuláře - " + CLASS, exact=False)
    j.shot("style-dialog")
    j.click(j.find("Elegantní se záložkami", within=dialog, test=lambda n: n.roleName in ("list item", "table cell")))
    j.click(j.find("OK", "push button", dialog))
    window = designer_window(j)
    tab = j.find(CLASS + "*", "page tab", window, timeout=journey.START_WAIT)
    j.shot("generated-form")
    save_page(j, window, tab, CLASS)
    j.shot("generated-form-saved")
    return window, tab


def save_generated_again(j, window, tab):
    """One more change on the saved generated page and Ctrl+S again: the same row of TEMPLATES takes it, with
    no error."""
    first = stored(j, "template_id", CLASS)
    before = stored(j, "cast(substring(template from 1 for 8000) as varchar(8000))", CLASS) or ""
    surface = j.find("scbForm", within=window)
    x, y, w, h = j.extents(surface)
    j.click_at(x + 80, y + 19)  # the label of the generated top panel
    j.key("Down")
    j.check(lambda: tab.name == CLASS + "*", "the moved label marks the saved form changed (%r)" % tab.name)
    j.shot("generated-form-changed-again")
    save_page(j, window, tab, CLASS)
    j.check(lambda: not [w for w in j.windows() if (w.name or "") in ("Chyby", "Chyba")],
            "the second save shows no error")
    j.check(lambda: j.exists("pnlTop", within=window, test=lambda n: n.roleName in ("table cell", "tree item"),
                             timeout=0.5) is not None, "the saved page stays in front")
    j.shot("generated-form-saved-again")
    rows = j.isql("select template_id from templates where name = '%s' and extension = 'ifm'" % CLASS)
    after = stored(j, "cast(substring(template from 1 for 8000) as varchar(8000))", CLASS) or ""
    j.check(len(rows) == 1 and rows[0][0] == first and after != before,
            "the second save updated the row the first made (%r, %r)" % (first, rows))


def uncover_main_menu(j):
    """The large designer stays above the main window: moved down, it leaves the main window's menu bar free."""
    j.xdotool("search", "--name", "^" + TITLE, "windowmove", 0, 160)
    j.poll("the designer below the main menu bar", lambda: j.extents(designer_window(j))[1] >= 150)


def prepare_form(j):
    j.isql("insert into classes (sol_id, class_id, name, fixed_name) values (1, %d, '%s', 2);commit" % (CLASS_ID, CLASS))
    j.isql("insert into templates (sol_id, template_id, name, caption, extension, productid, langid, template) "
           "values (1, 900, '%s', '%s', 'ifm', 'KARTEX', 'CZ', '%s');commit" % (FORM, FORM, TEMPLATE.replace("'", "''")))


def designer_windows(j):
    return [w for w in j.windows() if (w.name or "").startswith(TITLE)]


def designer_window(j):
    return j.poll("the window %s" % TITLE, lambda: (designer_windows(j) or [None])[0], journey.START_WAIT)


def form_item(j, window):
    return j.find(FORM, within=window, test=lambda n: n.roleName in ("table cell", "tree item", "list item"),
                  timeout=journey.START_WAIT)


def stored(j, what, name=FORM):
    rows = j.isql("select %s from templates where name = '%s' and extension = 'ifm'" % (what, name))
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
    leave_group(j)
    j.start_client()
    j.login_as()
    # After the login: the server has its engine ready, which isql shares.
    prepare_form(j)
    # The main window in front again of the connections window, which covers its menu bar.
    j.xdotool("search", "--name", "^Kartex4 4.0.3.0", "windowactivate", "--sync")
    j.choose_solution(SOLUTION_ITEM % j.alias)
    j.menu("Zobrazit", TITLE)
    window = designer_window(j)
    form_item(j, window)
    j.shot("designer-from-menu")
    j.run_command("system.showFormEditor")
    j.check(lambda: len(designer_windows(j)) == 1, "the command shows the one designer window (%d)"
            % len(designer_windows(j)))
    j.shot("designer-from-command")
    drag_form_to_column(j, window)
    edit_and_save(j, window)
    definition = stored(j, "cast(substring(template from 1 for 4000) as varchar(4000))") or ""
    j.check("Left = 12" in definition and definition.count(": TEdit") == 2 and "ifm" == stored(j, "extension"),
            "TEMPLATES holds the form of kind 7 with the moved edit (%r)" % definition[:400])
    edit_calculation(j, window)
    definition = stored(j, "cast(substring(template from 1 for 4000) as varchar(4000))") or ""
    j.check("Hint = '%s'" % CALCULATION in definition,
            "TEMPLATES holds the calculation in the edit's hint (%r)" % definition[:600])
    events_grid(j, window)
    definition = stored(j, "cast(substring(template from 1 for 8000) as varchar(8000))") or ""
    j.check("OnClick = PlugInFunction" in definition and 'command="%s"' % HANDLER in definition,
            "TEMPLATES holds the button's click and its plug-in function (%r)" % definition[-700:])
    code_list(j, window)
    definition = stored(j, "cast(substring(template from 1 for 8000) as varchar(8000))") or ""
    j.check('<SELECT_SQL name="SELECT_0"' in definition and SELECT in definition,
            "TEMPLATES holds the select added from the code list (%r)" % definition[:700])
    rename_select(j, window)
    definition = stored(j, "cast(substring(template from 1 for 8000) as varchar(8000))") or ""
    j.check('<SELECT_SQL name="%s"' % SELECT_NAME in definition and "SELECT_0" not in definition,
            "TEMPLATES holds the select under its new name (%r)" % definition[:700])
    generated_page = style_dialog(j)
    generated = stored(j, "cast(substring(template from 1 for 8000) as varchar(8000))", CLASS) or ""
    j.check('special="OBJFORM_CZ_1_%d"' % CLASS_ID in generated and "pcPages: TPageControl" in generated
            and 'source="OBJECT.NAME"' in generated,
            "TEMPLATES holds the class's generated elegant form of kind 7 (%r)" % generated[:600])
    save_generated_again(j, *generated_page)
    uncover_main_menu(j)
    j.menu("Databáze", "Konec")
    j.wait_client_exit(timeout=journey.START_WAIT)
    j.check(shortcut_list(j, "string(//SHORTCUT[@caption='%s']/@command)" % FORM) == "system.showUserForm",
            "the user's shortcut list holds the form's shortcut (xmllint reads %r)"
            % shortcut_list(j, "string(//SHORTCUT[@caption='%s']/@command)" % FORM))


if __name__ == "__main__":
    journey.run(steps, solutions=[SOLUTION])
