"""Scripts as a clerk meets them. A script of the scripts folder, started by a
script command (Kartex4 /C script.probe.Run) while the client runs, turns a
delimited text of the clerk's into a dBase table that another program reads.
Then a sample's user form, whose save script sets an OnCheckValues handler
that refuses a note starting with a small letter, shows that error on Ctrl+S
(the shortcut of the form's menu item Uložit) and posts nothing. Its button
Naplnit runs a script that fills a grid with check boxes and a tree (its
top node a taller row) and gives the month calendar a click handler; the
clerk ticks a grid check box, picks a tree node, renames it in place in the
editor that the button Přejmenovat opens through a string edit link, and
clicks a day; the handler writes what he chose into the note, and Ctrl+S
stores that note.

Prepared beside the programs, as an administrator would: the script
probe.pas in the all-users scripts folder, the clerk's text file in his home
folder, and the solution package of tests/fixtures/script_forms (the class
Vzorek with a note property, its user form and one sample)."""

import json
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import journey  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
SOLUTION = os.path.join(HERE, "..", "fixtures", "script_forms")
DBF_READ = os.path.join(HERE, "..", "support", "dbf_read.py")
SOLUTION_ITEM = "VZORKY - Vzorky (localhost\\%s)"
SAMPLE, SAMPLE_ID, NOTE_PROP = "Vzorek A", -8811, -881
STORED_NOTE = "Původní poznámka"
FORM_TITLE = "Vzorek A"
ERROR_TEXT = "Poznámka musí začínat velkým písmenem."
CHOSEN_NOTE = "Den 2024-03-15: Jablka v Regál C"

PROBE = """// Name=probe
// Description=Převod seznamu lidí do tabulky dBase
procedure Run;
var A: TArrayOfArrayOfString; E: string;
begin
  if not ReadTxtFileIntoArray('%(text)s', A, E, False, '"', ';', '') then
    RaiseException(erCustomError, 'Čtení: ' + E);
  if not WriteDbfTableFromArray('%(table)s', A, E, '') then
    RaiseException(erCustomError, 'Zápis: ' + E);
end;

begin
end.
"""


def prepare_files(j):
    """The administrator's script and the clerk's text (windows-1250, as exported from elsewhere)."""
    home = os.path.join(j.root, "home")
    text, table = os.path.join(home, "lide.csv"), os.path.join(home, "lide.dbf")
    scripts = os.path.join(j.root, "Common", "Scripts")
    os.makedirs(scripts, exist_ok=True)
    with open(os.path.join(scripts, "probe.pas"), "w", encoding="utf-8", newline="\r\n") as f:
        f.write(PROBE % {"text": text, "table": table})
    with open(text, "wb") as f:
        f.write("JMENO;MESTO\r\nNovák;Brno\r\n\"Šťastná; Jana\";Olomouc\r\nDvořák;Plzeň".encode("cp1250"))
    return table


def run_script_command(j, table):
    """Kartex4 /C script.probe.Run: the running client takes the command and the second start ends."""
    env = dict(j.env, QT_QPA_PLATFORM="xcb", KX_USER_DIR=os.path.join(j.root, "User"),
               KX_COMMON_DIR=os.path.join(j.root, "Common"))
    done = subprocess.run([os.path.join(j.bin, "Kartex4"), "/C", "script.probe.Run"], env=env,
                          capture_output=True, text=True, timeout=journey.START_WAIT)
    j.check(done.returncode == 0, "the second start hands the command over and ends with 0 (%d: %s%s)" %
            (done.returncode, done.stdout, done.stderr))
    j.check(lambda: os.path.exists(table), "the script writes the table %s" % table, journey.START_WAIT)
    j.shot("script-ran")
    read = j.poll("the table read by another program", lambda: subprocess.run(
        ["python3", DBF_READ, table], capture_output=True, text=True).stdout or None)
    data = json.loads(read)
    print("table read by python: %r" % data, flush=True)
    j.check(data["fields"][:2] == [["JMENO", "C", 255, 0], ["MESTO", "C", 255, 0]],
            "the table's columns are the text's first row, characters of 255 (%r)" % data["fields"])
    j.check(data["records"] == [["Novák", "Brno"], ["Šťastná; Jana", "Olomouc"], ["Dvořák", "Plzeň"]],
            "the table holds the text's three rows, the quoted one whole (%r)" % data["records"])


def note_in_database(j):
    rows = j.isql("select data from object_props where object_id = %d and property_id = %d and state_flag = 0" %
                  (SAMPLE_ID, NOTE_PROP))
    return rows[0][0] if rows else None


def refused_save(j):
    j.menu("Zobrazit", "Objekty")
    objects = j.window("Objekty")
    j.click(j.find(role="table cell", within=objects, test=lambda n: SAMPLE in (n.name or "")), double=True)
    form = j.window(FORM_TITLE, journey.START_WAIT)
    note = j.beside("Poznámka:", within=form)
    j.check(lambda: note.text == STORED_NOTE, "the form shows the stored note (%r)" % note.text)
    j.fill(note, "malé písmeno na začátku")
    j.shot("note-typed")
    before = j.windows()
    new_window = lambda: next((w for w in j.windows() if w not in before), None)  # noqa: E731
    # The form's menu item Uložit carries the shortcut Ctrl+S; the form shows no menu bar of its own.
    j.key("ctrl+s")
    j.check(lambda: new_window() is not None, "Ctrl+S runs the user form's save item", journey.START_WAIT)
    box = j.poll("the message of the refused values", new_window, 1.0)
    j.shot("values-refused")
    texts = " ".join((n.name or "") + " " + (n.text or "") for n in box.findChildren(lambda n: True))
    print("message box: %r / %r" % (box.name, texts), flush=True)
    details = j.exists(role="push button", within=box, test=lambda n: "odrob" in (n.name or "").lower())
    if details is not None and ERROR_TEXT not in texts:
        j.click(details)
        j.shot("values-refused-details")
        texts = " ".join((n.name or "") + " " + (n.text or "") for n in box.findChildren(lambda n: True))
    j.check(ERROR_TEXT in texts, "the message names the error the form's script added (%r)" % texts)
    j.click(j.find("OK", "push button", box))
    j.check(note_in_database(j) == STORED_NOTE, "nothing is posted: the stored note stays (%r)" % note_in_database(j))
    j.check(j.exists(FORM_TITLE, timeout=2.0) is not None, "the form stays open with the refused values")
    j.shot("form-kept")


def cell(j, name, within):
    return j.find(name, within=within, test=lambda n: n.roleName in ("table cell", "tree item", "list item"))


def rename_in_place(j, form):
    """The node the script made taller shows so; the clerk renames the chosen one in its own editor."""
    top, shelf = j.extents(cell(j, "Sklad", form))[3], j.extents(cell(j, "Regál B", form))[3]
    j.check(top >= 34 and shelf < 34, "the script's node height shows: Sklad %d px high, Regál B %d px" % (top, shelf))
    tree = cell(j, "Regál B", form).parent
    j.click(j.find("Přejmenovat", "push button", form))
    editor = j.find(role="text", within=tree)
    j.shot("shelf-editing")
    j.check(lambda: editor.text == "Regál B", "the editor over the row holds its name (%r)" % editor.text)
    j.key("ctrl+a")
    j.type("Regál C")
    j.key("Return")
    j.check(lambda: j.exists("Regál C", within=form) is not None, "Enter stores the typed name in the tree")
    j.check(j.exists("Regál B", within=form, timeout=0.5) is None, "the old name is gone")
    j.shot("shelf-renamed")


def chosen_by_hand(j):
    """The form's own controls driven by its script: a grid check box, a tree node and a day."""
    form = j.window(FORM_TITLE)
    j.click(j.find("Naplnit", "push button", form))
    apples = cell(j, "Jablka", form)
    j.shot("controls-filled")
    x, y, w, h = j.extents(apples)
    # The check box stands at the left of its cell.
    j.click_at(x + 12, y + h // 2)
    j.shot("apples-ticked")
    j.click(cell(j, "Regál B", form))
    j.shot("shelf-chosen")
    rename_in_place(j, form)
    j.click(cell(j, "15", form))
    note = j.beside("Poznámka:", within=form)
    j.check(lambda: note.text == CHOSEN_NOTE, "the calendar's click handler writes the choice into the note (%r)" % note.text)
    j.shot("day-clicked")
    j.key("ctrl+s")
    j.check(lambda: note_in_database(j) == CHOSEN_NOTE, "Ctrl+S stores the note the script wrote (%r)" % note_in_database(j),
            journey.START_WAIT)
    j.shot("note-stored")


def steps(j):
    table = prepare_files(j)
    j.start_server()
    j.start_client()
    j.login_as()
    run_script_command(j, table)
    j.choose_solution(SOLUTION_ITEM % j.alias)
    refused_save(j)
    chosen_by_hand(j)
    j.menu("Databáze", "Konec")
    j.wait_client_exit(timeout=journey.START_WAIT)


journey.run(steps, solutions=[SOLUTION])
