"""Scheduled tasks as an administrator keeps them: `Kartex4 /C action.TfrmMain.acSchedTasks` (as a
desktop shortcut runs it) opens the window "Plánované úlohy"; a new task named "Faktury" with a plan
of every day at 12:00, running the filter "vse" under a condition on the filter's column chosen from
the condition menu, is saved, and the database's TEMPLATES holds it as kind 9 ("sht") with its next
run, its filter and its condition; the window's log action opens the scheduler's log with the log the server keeps. Then the
script editor runs a script (Zobrazit) that opens the plan dialog of DoSchedulePlan. Last, an object's
user form whose Celkem is Cena times Počet follows a typed count, and the posted form stores it.

Prepared as an administrator would: the solution package of tests/fixtures/calc_forms (the class
Položka with price, count and total, its user form and one item)."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import journey  # noqa: E402
from menu_sweep_journey import close_by_button, close_message  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
SOLUTION = os.path.join(HERE, "..", "fixtures", "calc_forms")
SOLUTION_ITEM = "CENIK - Ceník (localhost\\%s)"
ITEM, ITEM_ID, TOTAL_PROP = "Položka A", -8911, -893
TITLE = "Plánované úlohy"
TASK = "Faktury"
FILTER, COLUMN = "vse", "Telefon"


def tasks_window(j):
    return j.poll("the window %s" % TITLE, lambda: next(
        (w for w in j.windows() if (w.name or "").startswith(TITLE)), None), journey.START_WAIT)


def prepare_filter(j):
    """A filter of the solution with one output column, for the task to run."""
    j.isql("insert into templates (sol_id, template_id, name, caption, extension, productid, langid, template) "
           "values (389, 900, '%s', '%s', 'flt', 'KARTEX', 'CZ', "
           "'<FILTER name=\"%s\"><COLUMNS><PROPERTY key=\"-1\">%s</PROPERTY></COLUMNS></FILTER>');commit"
           % (FILTER, FILTER, FILTER, COLUMN))


def filter_edit(j, window):
    """The task's filter edit: the text field left of its picker button."""
    bx, by, bw, bh = j.extents(j.find("Vybrat filtr", "push button", window))
    return j.find(role="text", within=window, test=lambda n: abs(j.extents(n)[1] + j.extents(n)[3] // 2 - by - bh // 2)
                  < bh and j.extents(n)[0] < bx)


def drag_filter_onto_task(j, window):
    """A filter dragged from the filters window's template tree onto the task's filter edit opens the picker."""
    j.run_command("action.TfrmMain.acFilters")
    filters = j.poll("the filters window", lambda: next(
        (w for w in j.windows() if (w.name or "").startswith("Filtry")), None), journey.START_WAIT)
    # Side by side, as a person arranges them to drag from one to the other.
    wx, wy, ww, wh = j.extents(window)
    j.xdotool("search", "--name", "^Filtry", "windowsize", 460, 760, "windowmove", 0, 170)
    j.xdotool("search", "--name", "^" + TITLE, "windowsize", 780, 760, "windowmove", 480, 170)
    j.poll("the windows side by side", lambda: j.extents(filters)[2] < 600 and j.extents(window)[0] >= 400)
    j.click(j.find("Akce", "page tab", window))
    node = j.find(FILTER, within=filters, test=lambda n: n.roleName in ("table cell", "tree item", "list item"))
    j.shot("filters-beside-tasks")
    sx, sy, sw, sh = j.extents(node)
    tx, ty, tw, th = j.extents(filter_edit(j, window))
    j.xdotool("mousemove", "--sync", sx + sw // 2, sy + sh // 2, "mousedown", 1, "sleep", 0.2,
              "mousemove", "--sync", sx + sw // 2 + 12, sy + sh // 2 + 12, "sleep", 0.2,
              "mousemove", "--sync", tx + tw // 2 - 8, ty + th // 2, "sleep", 0.3,
              "mousemove", "--sync", tx + tw // 2, ty + th // 2, "sleep", 0.3, "mouseup", 1)
    picker = j.window("Výběr šablony", journey.START_WAIT)
    j.click(j.find(FILTER, within=picker, test=lambda n: n.roleName in ("table cell", "tree item", "list item")))
    j.shot("filter-dropped")
    j.click(j.find("OK", "push button", picker))
    j.wait_gone("Výběr šablony")
    j.check(lambda: j.text_of(filter_edit(j, window)) == FILTER,
            "the dropped filter is the task's (%r)" % j.text_of(filter_edit(j, window)))
    # The tasks window gets its room back, its tool bar whole.
    j.close_button(filters.name)
    j.wait_gone(filters.name)
    j.xdotool("search", "--name", "^" + TITLE, "windowsize", ww, wh)
    j.poll("the tasks window at its size", lambda: j.extents(window)[2] >= ww - 10)


def task_condition(j, window):
    """The task runs the filter; its condition takes the filter's column from the condition menu."""
    j.click(j.find("Akce", "page tab", window))
    j.click(j.find("Vybrat filtr", "push button", window))
    picker = j.window("Výběr šablony", journey.START_WAIT)
    j.click(j.find(FILTER, within=picker, test=lambda n: n.roleName in ("table cell", "tree item", "list item")))
    j.shot("filter-picker")
    j.click(j.find("OK", "push button", picker))
    j.wait_gone("Výběr šablony")
    j.click(j.find("Podmínka", "page tab", window))
    condition = j.find("Podmínka", "text", window)
    j.click(j.find("Prvky podmínky", "push button", window))
    # The menu lists the variables first: the record's text and count, then the filter's column,
    # which came with the answer of getTemplate.
    entry = j.popup_item(COLUMN)
    j.shot("condition-menu")
    j.click(entry)
    j.check(lambda: j.text_of(condition) == "$FIELD2", "the menu writes the column's variable (%r)" % j.text_of(condition))
    j.check(lambda: j.exists(role="label", within=window, test=lambda n: n.name == COLUMN) is not None,
            "the condition in words names the column")
    j.shot("task-condition")


def new_task(j, window):
    j.click(j.find("Nová naplánovaná úloha", "push button", window))
    name = j.find("Název", "text", window)
    j.fill(name, TASK)
    j.shot("new-task")
    j.click(j.find("Plán", "page tab", window))
    j.click(j.find("Days", "radio button", window))
    j.shot("task-plan")
    drag_filter_onto_task(j, window)
    task_condition(j, window)
    j.click(j.find("Uložit", "push button", window))
    rows = j.poll("the stored task", lambda: j.isql(
        "select name, extension, special from templates where extension = 'sht'") or None, journey.START_WAIT)
    j.shot("task-saved")
    j.check(rows[0][0] == TASK and rows[0][1] == "sht", "TEMPLATES holds the task as kind 9 (%s)" % rows)
    j.check(len(rows[0][2] or "") >= 10, "the stored task carries its next run (%r)" % rows[0][2])
    stored = j.isql("select position('location=\"%s\"' in template), position('$FIELD2' in template) from templates "
                    "where extension = 'sht'" % FILTER)
    j.check(stored and all(int(v) > 0 for v in stored[0]), "the stored task runs the filter under its condition (%s)"
            % stored)


def last_scheduler_line(j):
    """The last line of the newest scheduler log the server writes."""
    folder = os.path.join(j.root, "Common", "Logs")
    logs = sorted((f for f in os.listdir(folder) if f.startswith("KxSched_") and f.endswith(".log")),
                  key=lambda f: int(f[8:-4]))
    if not logs:
        return None
    with open(os.path.join(folder, logs[-1]), encoding="utf-8", errors="replace") as f:
        lines = [line.strip() for line in f if line.strip()]
    return lines[-1] if lines else None


def scheduler_log(j, window):
    j.click(j.find("Log plánovače", "push button", window))
    log = j.poll("the scheduler's log", lambda: next(
        (w for w in j.windows() if (w.name or "").startswith("Log plánovače")), None), journey.START_WAIT)
    memo = j.find("Log", "text", log)
    j.poll("the log's text", lambda: (j.text_of(memo) or "").strip() != "" or None, journey.START_WAIT)
    j.shot("scheduler-log")
    last = last_scheduler_line(j)
    j.check(last and last in j.text_of(memo),
            "the log window shows the server's scheduler log up to its last line %r (%r)" % (last, j.text_of(memo)[-200:]))
    j.click(j.find("Ok", "push button", log))
    j.wait_gone(log.name)


PLAN_SCRIPT = """// Name=plan
// Description=Plán spouštění
var C, D: string; P: TPoint;
begin
  C := 'B001WeekYear12:00';
  P.X := 0;
  P.Y := 0;
  DoSchedulePlan(C, D, 'Plán úlohy', P, 0);
end.
"""


def prepare_script(j):
    """The administrator's script in the all-users scripts folder."""
    scripts = os.path.join(j.root, "Common", "Scripts")
    os.makedirs(scripts, exist_ok=True)
    with open(os.path.join(scripts, "plan.pas"), "w", encoding="utf-8", newline="\r\n") as f:
        f.write(PLAN_SCRIPT)


def plan_dialog_from_script(j):
    """Zobrazit → Editor skriptů; the script run there opens the plan dialog with its plan."""
    j.menu("Zobrazit", "Editor skriptů")
    editor = j.poll("the script editor", lambda: next(
        (w for w in j.windows() if (w.name or "").startswith("Editor skriptů")), None), journey.START_WAIT)
    # A double-click opens the script in the editor.
    j.click(j.find("plan", within=editor, test=lambda n: n.roleName in ("table cell", "tree item", "list item")),
            double=True)
    run = j.find("Spustit", "push button", editor)
    j.poll("the script to load", lambda: run.sensitive or None)
    j.shot("script-editor")
    j.click(run)
    dialog = j.window("Plán úlohy", journey.START_WAIT)
    j.find(role="list item", within=dialog, test=lambda n: (n.name or "").startswith("každý den"))
    j.shot("plan-dialog")
    j.check(j.exists("Days", "radio button", dialog) is not None, "the plan dialog shows the plan's Days page")
    j.click(j.find("Storno", "push button", dialog))
    j.wait_gone("Plán úlohy")
    j.check(j.client_running(), "the client runs after the plan dialog closed")
    close_by_button(j, editor, "the script editor")


def stored_total(j):
    rows = j.isql("select data from object_props where object_id = %d and property_id = %d and state_flag = 0" %
                  (ITEM_ID, TOTAL_PROP))
    return rows[0][0] if rows else None


def calculated_edit(j):
    """An object's user form: Celkem is Cena times Počet, follows a typed count and is posted with it."""
    j.menu("Zobrazit", "Objekty")
    objects = j.window("Objekty")
    j.click(j.find(role="table cell", within=objects, test=lambda n: ITEM in (n.name or "")), double=True)
    form = j.window("Položka", journey.START_WAIT)
    total = j.beside("Celkem:", within=form)
    j.check(lambda: total.text == "20", "the form computes Celkem from the stored values (%r)" % total.text)
    j.fill(j.beside("Počet:", within=form), "3")
    j.check(lambda: total.text == "30", "Celkem follows the typed count (%r)" % total.text)
    j.shot("calculated-edit")
    j.key("ctrl+s")
    j.check(lambda: stored_total(j) == "30", "the posted form stores the computed Celkem (%r)" % stored_total(j),
            journey.START_WAIT)
    j.shot("calculated-posted")


def steps(j):
    j.start_server()
    prepare_script(j)
    prepare_filter(j)
    j.start_client()
    j.login_as()
    # Tasks are kept per solution.
    j.choose_solution(SOLUTION_ITEM % j.alias)
    j.make_room()
    j.run_command("action.TfrmMain.acSchedTasks")
    window = tasks_window(j)
    j.shot("tasks-window")
    new_task(j, window)
    scheduler_log(j, window)
    close_by_button(j, window, "the scheduled tasks window")
    plan_dialog_from_script(j)
    calculated_edit(j)
    j.menu("Databáze", "Konec")
    j.wait_client_exit(timeout=journey.START_WAIT)


if __name__ == "__main__":
    journey.run(steps, solutions=[SOLUTION])
