"""The other document frames as a clerk meets them, each opened in its window by the command
system.editDocument that a link or a desktop shortcut runs: a recorded call plays in the media frame, which
names its kind, size and length and whose player buttons are named; a contract in PDF shows its page; minutes written in Word and a price
table in Excel show their text, read-only. In the HTML editor the clerk inserts a table, gives it
a caption in the table dialog and saves the page with Ctrl+S: the database then holds the captioned table.

What an administrator prepares outside the client: a class with a sound, three documents and a page, and
one object with a value of each."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import journey  # noqa: E402
import document_files  # noqa: E402
from document_editors_journey import SOLUTION, edit_document, end, start, value_holds  # noqa: E402

SOL, CLASS_ID = 1, 5301
CLASS, OBJECT = "Zakázka", "Oprava střechy"
# property id, name, kind, extension, stored bytes
SOUND = (5311, "Hovor", 8, "wav", document_files.wav_bytes())
CONTRACT = (5312, "Smlouva", 10, "pdf", document_files.pdf_bytes("Smlouva o dilo 17"))
MINUTES = (5313, "Zápis", 10, "doc", document_files.doc_bytes("Zapis z porady o oprave"))
PRICES = (5314, "Ceník", 10, "xlsx", document_files.xlsx_bytes([["Taska", "35"], ["Latka", "12"]]))
PAGE = (5315, "Stránka", 10, "htm", b"<html><body><p>Rozpis praci</p></body></html>")
VALUES = (SOUND, CONTRACT, MINUTES, PRICES, PAGE)
CAPTION = "Rozpocet opravy"


def prepare_database(j):
    sql = "insert into classes (sol_id, class_id, name, fixed_name) values (%d, %d, '%s', 2);" % (SOL, CLASS_ID, CLASS)
    sql += "".join("insert into properties (property_id, name, kind) values (%d, '%s', %d);" % (p, n, k)
                   for p, n, k, _, _ in VALUES)
    sql += "".join("insert into class_props (csol_id, class_id, property_id, data) values (%d, %d, %d, '');"
                   % (SOL, CLASS_ID, p) for p, _, _, _, _ in VALUES)
    sql += ("insert into objects (object_id, csol_id, class_id, name) values (gen_id(rpl_objects_id, 1), %d, %d, '%s');"
            % (SOL, CLASS_ID, OBJECT))
    sql += ("insert into object_tree (sol_id, object_id, parent_id, order_id) select %d, object_id, 0, -1 from objects "
            "where name = '%s';" % (SOL, OBJECT))
    # The files go in as binary literals, byte for byte.
    sql += "".join("insert into object_props (object_id, property_id, data, extension, data_binary) select object_id, "
                   "%d, '%s', '%s', x'%s' from objects where name = '%s';" % (p, ext, ext, data.hex(), OBJECT)
                   for p, _, _, ext, data in VALUES)
    j.isql(sql + "commit")


def texts(j, window):
    return j.text_of(window) or ""


def open_value(j, value):
    return edit_document(j, value[0], value[1])


def close(j, window):
    title = window.name
    j.close_button(title)
    j.wait_gone(title)


def sound(j):
    window = open_value(j, SOUND)
    j.check(lambda: j.exists(role="label", within=window, timeout=0.5, test=lambda n: "0:00" in (n.name or "")),
            "the media frame names the sound's length in its panel")
    j.check(lambda: j.exists(role="slider", within=window, timeout=0.5), "the media frame shows its position bar")
    # The player's buttons by the names a person hears from a screen reader.
    for name in ("Přehrát", "Pozastavit", "Zastavit", "Předchozí stopa", "Krok zpět", "Krok vpřed", "Další stopa",
                 "Vysunout"):
        j.check(lambda: j.exists(name, "push button", window, timeout=0.5), "the player's button %r" % name)
    play = j.find("Přehrát", "push button", window)
    j.check(lambda: j.enabled(play), "the loaded sound can be played")
    j.shot("sound-window")
    close(j, window)


def contract(j):
    window = open_value(j, CONTRACT)
    j.check(lambda: j.exists(within=window, timeout=0.5, test=lambda n: "Smlouva o dilo 17" in (n.name or "")),
            "the PDF contract shows its page")
    j.shot("contract-window")
    close(j, window)


def office_text(j, value, text, shot):
    window = open_value(j, value)
    j.check(lambda: text in texts(j, window), "%s shows its text %r read-only" % (value[1], text))
    j.shot(shot)
    close(j, window)


def page_table(j):
    window = open_value(j, PAGE)
    j.check(lambda: j.exists("Tučně", within=window, timeout=1.0), "the page opens in the HTML editor")
    j.shot("page-window")
    table = j.find("Tabulka", "push button", within=window)
    x, y, w, h = j.extents(window)
    # The table button is offered once the caret stands in the page; a click made
    # while the page still comes up is made again, as a person would.
    for attempt in range(3):
        j.click_at(x + w // 2, y + h // 2)
        j.key("ctrl+End")
        try:
            j.poll("the table button offered", lambda: j.enabled(table), 5.0)
            break
        except journey.JourneyFailed:
            pass
    j.click(table)
    dialog = j.window("Tabulka")
    j.shot("table-dialog")
    caption = j.find(role="text", within=dialog)
    j.click(caption)
    j.type(CAPTION)
    j.shot("table-caption")
    j.key("Escape")
    j.wait_gone("Tabulka")
    j.key("ctrl+s")
    j.check(lambda: value_holds(j, PAGE[0], CAPTION), "Ctrl+S posts the page: the value holds the table's caption")
    j.check(value_holds(j, PAGE[0], "<caption"), "the caption stands in a table's caption element")
    j.shot("page-saved")
    close(j, window)


def steps(j):
    start(j, prepare_database)
    sound(j)
    contract(j)
    office_text(j, MINUTES, "Zapis z porady", "minutes-window")
    office_text(j, PRICES, "Taska", "prices-window")
    page_table(j)
    end(j)


if __name__ == "__main__":
    journey.run(steps, solutions=[SOLUTION])
