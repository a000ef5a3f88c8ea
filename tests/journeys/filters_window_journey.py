"""The filters window as a clerk reaches it: `Kartex4 /C system.showFilter` on the filter X of the solution
opens it without the templates list and shows the objects X finds; in the designer a click on the value of
X's condition opens the value dialog, whose "..." opens the calculator for an integer; the changed filter
runs and, saved under a new name, is a template of its own holding the new value; the filter's entry of
the navigation panel's page "Nový" opens X as it was; the window closes by its close button. On the sheet a
copied row pasted onto another from the row's menu shows the drop menu (the drop menu option on), whose
operations the window leaves greyed and whose Storno ends it; the rights of Dvořák, picked after "Kopírovat
práva z..." of the row's menu, go to the selected rows (`SECURITY_OBJECTS` read back)."""

import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import journey  # noqa: E402
from clerks_day_journey import sys_edit_grid, widen_detail  # noqa: E402

# Prepared by the administrator outside the client: solution 1 with four persons and the filter X
# ("Novákovi": the name starts with Novák), installed by schemer.
SOLUTION = os.path.join(HERE, "filters_window_solution")
MAIN = "Kartex4 4.0.3.0"
TITLE = "Filtry - Novákovi"
BUTTON = lambda n: n.roleName in ("push button", "toggle button", "check box", "radio button")  # noqa: E731


def sheet_names(j, window):
    cells = j.windows() and [c for c in window.findChildren(lambda n: n.roleName == "table cell")]
    return sorted({c.name for c in cells if c.name})


def command(j, *args):
    env = dict(j.env, QT_QPA_PLATFORM="xcb", KX_USER_DIR=os.path.join(j.root, "User"),
               KX_COMMON_DIR=os.path.join(j.root, "Common"))
    return subprocess.run([os.path.join(j.bin, "Kartex4"), "/C"] + list(args), env=env, capture_output=True,
                          text=True, timeout=journey.START_WAIT)


def expected_rows(j):
    return sorted(r[0] for r in j.isql("select name from objects where name starting with 'Novák' "
                                       "and state_flag = 0"))


def from_command(j):
    done = command(j, "system.showFilter", "tmplLocation=X;show=simple")
    j.check(done.returncode == 0, "the second start hands showFilter over and ends with 0 (%d: %s%s)" %
            (done.returncode, done.stdout, done.stderr))
    window = j.window(TITLE, journey.START_WAIT)
    expected = expected_rows(j)
    j.check(lambda: all(j.exists(name, "table cell", window) is not None for name in expected),
            "the sheet shows the rows of X's condition (%s)" % expected)
    j.check(lambda: j.sees(j.find(expected[0], "table cell", window), TITLE), "the window with the rows is in front")
    j.check(j.exists("Dvořák", "table cell", window) is None, "an object X does not find is not in the sheet")
    j.check(j.exists("Filtry", "page tab", window) is None, "the simple display shows no templates list")
    j.check(lambda: j.exists(role="label", within=window, test=lambda n: n.name.startswith("Počet záznamů: %d" % len(expected))) is not None,
            "the record count is the number of rows")
    j.shot("filter-from-command")
    return window


def row_menu(j, window, name, item, shot):
    """Right-clicks the row and chooses the item of the row's menu by its name."""
    j.click(j.find(name, "table cell", window), button=3)
    entry = j.popup_item(item)
    j.shot(shot)
    j.click(entry)


def drop_menu_option(j):
    """The options dialog's "Nabídka vazeb mezi objekty": a paste asks with the drop menu."""
    import pyatspi
    j.menu("Zobrazit", "Možnosti...")
    dialog = j.window("Možnosti")
    box = j.find("Nabídka vazeb mezi objekty", "check box", dialog)
    if not box.getState().contains(pyatspi.STATE_CHECKED):
        j.click(box)
    j.shot("options-drop-menu")
    j.click(j.find("OK", "push button", dialog))
    j.wait_gone("Možnosti")


OBJECTS = "select count(*) from objects where state_flag = 0"


def paste_and_rights(j, window):
    drop_menu_option(j)
    objects = j.isql(OBJECTS)
    j.click(j.find("Novák", "table cell", window))
    j.key("ctrl+c")
    j.click(j.find("Nováková", "table cell", window))
    row_menu(j, window, "Nováková", "Vložit", "row-menu-paste")
    # The drop menu opens where the paste lands; its operations greyed, Storno (its last item) ends it.
    cancel = j.popup_item("Storno", journey.START_WAIT)
    j.shot("drop-menu")
    j.click(cancel)
    j.shot("drop-menu-cancelled")
    j.check(lambda: all(j.exists(n, "table cell", window) is not None for n in ("Novák", "Nováková")),
            "Storno leaves the rows as they were")
    j.check(j.isql(OBJECTS) == objects, "the paste carried out no operation (%r)" % j.isql(OBJECTS))
    # The administrator gave Dvořák's rights outside the client; the user copies them to both rows.
    j.isql("insert into security_objects (user_name, object_id, r_select, r_update, r_insdel, r_move) "
           "values ('PUBLIC', 103, 1, 1, 1, 0); commit")
    j.xdotool("keydown", "ctrl")
    j.click(j.find("Novák", "table cell", window))
    j.xdotool("keyup", "ctrl")
    row_menu(j, window, "Nováková", "Kopírovat práva z...", "row-menu-rights")
    picker = j.window("Výběr záznamu", journey.START_WAIT)
    j.shot("rights-picker")
    j.click(j.find("Dvořák", "table cell", picker))
    j.click(j.find("OK", "push button", picker))
    j.wait_gone("Výběr záznamu")
    done = j.window("Informace", journey.START_WAIT)
    j.check(lambda: j.exists("Práva byla zkopírována.", "label", done) is not None, "the client says the rights were copied")
    j.shot("rights-copied")
    j.click(j.find("OK", "push button", done))
    j.wait_gone("Informace")
    copied = "select cast(list(object_id) as varchar(100)) from (select object_id from security_objects where user_name = 'PUBLIC' " \
             "and r_move = 0 order by object_id)"
    j.check(lambda: j.isql(copied) == [["101,102,103"]], "Dvořák's rights are the selected rows' rights too (%r)" %
            j.isql(copied))


def open_last_link(j, view, text):
    """Opens the last link of the condition view from the keyboard: a click into the view below its
    rows, Shift+Tab to the link, Enter. (Qt's accessible text gives every row of a table the first
    row's height, so a link below the first row cannot be aimed at by its character extents.)"""
    content = j.text_of(view)
    j.check(content.rstrip("\ufdd0\ufdd1 ").endswith(text), "the condition ends with %r (%r)" % (text, content))
    x, y, w, h = j.extents(view)
    j.click_at(x + w // 2, y + h - 20)
    j.key("shift+Tab", "Return")


def value_dialog(j):
    return j.poll("the value dialog", lambda: next((w for w in j.windows() if w.name == "Hodnota podmínky"
                                                     and j.exists("Celé číslo", "radio button", w) is not None), None))


def edit_value(j, window):
    j.click(j.find("Návrh filtru", "page tab", window))
    view = j.find("Podmínka", "label", window)
    j.shot("designer-condition")
    open_last_link(j, view, "Novák")
    dialog = value_dialog(j)
    edit = j.find("Hodnota podmínky", "text", dialog)
    j.check(lambda: j.text_of(edit) == "Novák", "the dialog shows the condition's value")
    j.shot("value-dialog")
    # An integer is worked out on the calculator of the "..." button.
    j.click(j.find("Celé číslo", "radio button", dialog))
    j.fill(edit, "12")
    j.click(j.find("...", "push button", dialog))
    calculator = j.poll("the calculator", lambda: next((w for w in j.windows() if j.exists("=", "push button", w) is not None), None))
    j.shot("calculator")
    for key in ("+", "3", "4", "="):
        j.click(j.find(key, "push button", calculator))
    j.check(lambda: "46" in j.text_of(calculator), "12 + 34 = shows 46")
    j.shot("calculator-46")
    # "=" without an operation takes the display as the result.
    j.click(j.find("=", "push button", calculator))
    j.check(lambda: j.text_of(edit) == "46", "the calculator's result is the dialog's value")
    j.shot("value-from-calculator")
    # The name is a text: back to Normal with the new value.
    j.click(j.find("Text", "radio button", dialog))
    j.fill(edit, "Nováková")
    j.click(j.find("OK", "push button", dialog))
    j.wait_gone("Hodnota podmínky")
    j.check(lambda: "Nováková" in j.text_of(view), "the condition shows the new value")
    j.shot("condition-changed")
    j.key("F5")
    j.check(lambda: j.exists("Novák", "table cell", window) is None and
            j.exists("Nováková", "table cell", window) is not None, "the changed filter finds Nováková alone")
    j.shot("changed-filter-run")


def save_as_new(j, window):
    j.click(j.find("Návrh filtru", "page tab", window))
    j.check(j.exists("Diagnostika", within=window, test=BUTTON) is None, "the diagnostics page shows only after a diagnostic run")
    j.click(j.find("Hlavička", within=window, test=BUTTON))
    name = j.find("Název", "text", window)
    j.fill(name, "Novákovi kopie")
    j.shot("designer-header")
    j.click(j.find("Uložit jako nový filtr", within=window, test=BUTTON))
    j.check(lambda: j.isql("select count(*) from templates where name = 'Novákovi kopie' and extension = 'flt'")[0][0] == "1",
            "the filter saved under the new name is a template")
    j.check(j.isql("select count(*) from templates where name = 'X'")[0][0] == "1", "X stays as it was")
    # The designer writes its filters in windows-1250.
    j.check(int(j.isql("select position('<INPUT stored-as=\"0\">Nováková</INPUT>' in cast(template as blob sub_type text "
                       "character set win1250)) from templates where name = 'Novákovi kopie'")[0][0]) > 0,
            "the saved filter holds the value entered in the dialog")
    j.shot("saved-as-new")


def from_panel(j, main):
    j.close_button("Filtry - Novákovi kopie")
    j.wait_gone("Filtry - Novákovi kopie")
    j.click(j.find("Nový", "page tab", main))
    entry = j.find("Novákovi", within=main, test=lambda n: n.roleName in ("push button", "menu item", "table cell", "list item"),
                   timeout=journey.START_WAIT)
    x, y, w, h = j.extents(entry)
    # The panel gives the entry its whole button: a click on its right end runs it too.
    j.check(w >= 100 and x + w <= j.extents(entry.parent)[0] + j.extents(entry.parent)[2],
            "the panel's entry shows whole (%d px wide)" % w)
    j.shot("panel-entry")
    j.click_at(x + w - 6, y + h // 2)
    window = j.window(TITLE, journey.START_WAIT)
    j.check(lambda: j.exists("Nováková", "table cell", window) is not None, "the panel's entry opens X with its rows")
    j.check(lambda: j.sees(j.find("Nováková", "table cell", window), TITLE), "the window with the rows is in front")
    j.shot("filter-from-panel")
    j.close_button(TITLE)
    j.wait_gone(TITLE)


def age(j):
    rows = j.isql("select data from object_props where object_id = 101 and property_id = -11 and state_flag = 0")
    return rows[0][0] if rows else None


def calculator_in_grid(j):
    """The objects window's system edit grid: the "..." of an integer value opens the calculator, whose
    result the grid saves."""
    j.menu("Zobrazit", "Objekty")
    objects = j.window("Objekty")
    widen_detail(j, objects)
    j.click(j.find("Nováková", "table cell", objects))
    grid = sys_edit_grid(j, objects)
    value = j.find("30", "table cell", grid)
    x, y, w, h = j.extents(value)
    j.xdotool("mousemove", "--sync", x + min(20, w // 2), y + h // 2, "click", 1)
    j.shot("grid-editor")
    # Alt+Down is the key of the editor's "..." button.
    j.key("alt+Down")
    calculator = j.poll("the calculator", lambda: next((w for w in j.windows() if j.exists("=", "push button", w) is not None), None))
    j.check(lambda: "30" in j.text_of(calculator), "the calculator starts at the grid's value")
    j.shot("grid-calculator")
    for key in ("+", "1", "2", "=", "="):
        j.click(j.find(key, "push button", calculator))
    j.key("ctrl+s")
    j.check(lambda: age(j) == "42", "30 + 12 from the calculator is saved as the value (%r)" % age(j))
    j.shot("grid-calculator-saved")


def steps(j):
    j.start_server()
    j.start_client()
    main = j.login_as()
    j.window("Domovská stránka", journey.START_WAIT)
    j.make_room()
    window = from_command(j)
    paste_and_rights(j, window)
    edit_value(j, window)
    save_as_new(j, window)
    from_panel(j, main)
    calculator_in_grid(j)
    j.menu("Databáze", "Konec")
    j.wait_client_exit()


journey.run(steps, solutions=[SOLUTION])
