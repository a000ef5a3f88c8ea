"""The objects window's preview of values that are no stored documents, as a clerk meets it: a link to a
catalogue page shows the page read-only; a barcode shows its picture and its code in two edits, and the add-on the clerk
types goes into the row; a unit chosen from a code list by its check box goes into the row too, and both
are stored by Uložit (read back from the database); a file link shows the linked text file read-only. A stored
RTF letter and a sound show their frames whole in the preview: tool bars, editor, player and position bar.

What an administrator prepares outside the client: a class with a link, a barcode, a code-list value and a
file link, the code list of units, and one object with a value of each."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import journey  # noqa: E402
from clerks_day_journey import cell_value, sys_edit_grid, widen_detail  # noqa: E402
from document_editors_journey import SOLUTION, end, start  # noqa: E402

SOL, CLASS_ID, UNITS = 1, 5401, 54
CLASS, OBJECT = "Zboží", "Střešní taška"
PAGE, CODE, UNIT, MANUAL = (5411, "Katalog"), (5412, "Kód"), (5413, "Jednotka"), (5414, "Návod")
LETTER, SOUND = (5415, "Dopis"), (5416, "Znělka")
RTF = r"{\rtf1\ansi\deff0{\fonttbl{\f0 Arial;}}\f0\fs20 Vazeny pane,\par dekujeme za objednavku.\par}"
PAGE_HTML = "<html><body><h1>Katalogovy list</h1><p>Taska bobrovka</p></body></html>"
STORED_CODE, ADD_ON = "123456789012-12", "34"
MANUAL_TEXT = "Navod k pokladce tasek\n"


def prepare_database(j):
    manual, page = os.path.join(j.root, "navod.txt"), os.path.join(j.root, "katalog.html")
    for name, text in ((manual, MANUAL_TEXT), (page, PAGE_HTML)):
        with open(name, "w") as f:
            f.write(text)
    sql = "insert into classes (sol_id, class_id, name, fixed_name) values (%d, %d, '%s', 2);" % (SOL, CLASS_ID, CLASS)
    sql += "insert into reg_types (type_id, name) values (%d, 'Jednotky');" % UNITS
    sql += "".join("insert into reg_list (list_id, type_id, list_parent_id, list_level, name_short, name, name_long) "
                   "values (%d, %d, null, 0, '%s', '%s', '%s');" % (i, UNITS, short, name, name)
                   for i, short, name in ((5401, "ks", "kus"), (5402, "kg", "kilogram")))
    for (prop, name), kind, special in ((PAGE, 11, 0), (CODE, 13, 0), (UNIT, 0, 4), (MANUAL, 12, 0), (LETTER, 10, 0),
                                        (SOUND, 8, 0)):
        sql += ("insert into properties (property_id, name, kind, special_kind, reg_type_id) values (%d, '%s', %d, %d, %s);"
                % (prop, name, kind, special, UNITS if special == 4 else "null"))
        sql += "insert into class_props (csol_id, class_id, property_id, data) values (%d, %d, %d, '');" % (
            SOL, CLASS_ID, prop)
    sql += ("insert into objects (object_id, csol_id, class_id, name) values (gen_id(rpl_objects_id, 1), %d, %d, '%s');"
            % (SOL, CLASS_ID, OBJECT))
    sql += ("insert into object_tree (sol_id, object_id, parent_id, order_id) select %d, object_id, 0, -1 from objects "
            "where name = '%s';" % (SOL, OBJECT))
    values = ((PAGE[0], page, "", "null", "null", "null"),
              (CODE[0], STORED_CODE, "EAN_13", "null", "null", "null"),
              (UNIT[0], "kus", "", "'ks'", "null", "5401"),
              (MANUAL[0], manual, "", "null", "null", "null"))
    sql += "".join("insert into object_props (object_id, property_id, data, extension, data_to, data_binary, "
                   "reg_list_id) select object_id, %d, '%s', '%s', %s, %s, %s from objects where name = '%s';"
                   % (p, data, ext, to, blob, reg, OBJECT) for p, data, ext, to, blob, reg in values)
    sql += ("insert into object_props (object_id, property_id, data, extension, data_binary) select object_id, %d, "
            "'dopis', 'rtf', '%s' from objects where name = '%s';" % (LETTER[0], RTF, OBJECT))
    sql += ("insert into object_props (object_id, property_id, data, extension, data_binary) select object_id, %d, "
            "'znelka', 'wav', x'%s' from objects where name = '%s';" % (SOUND[0], silence_wav().hex(), OBJECT))
    j.isql(sql + "commit")


def silence_wav(samples=800):
    """A tenth of a second of silence: 8 kHz, 16 bits, one channel."""
    data = b"\0\0" * samples
    fmt = (b"fmt " + (16).to_bytes(4, "little") + (1).to_bytes(2, "little") + (1).to_bytes(2, "little")
           + (8000).to_bytes(4, "little") + (16000).to_bytes(4, "little") + (2).to_bytes(2, "little")
           + (16).to_bytes(2, "little"))
    body = b"WAVE" + fmt + b"data" + len(data).to_bytes(4, "little") + data
    return b"RIFF" + len(body).to_bytes(4, "little") + body


def stored(j, prop, column):
    return j.isql("select %s from object_props where property_id = %d" % (column, prop))[0][0]


def show_row(j, objects, label):
    """A click on the row's label shows its value in the preview. A click on the value
    itself would open the row's editor a moment later (once no double click can follow),
    which then takes the focus from the preview the journey goes on in."""
    grid = sys_edit_grid(j, objects)
    j.click(j.find(label, "table cell", grid))
    return grid


def page_preview(j, objects):
    show_row(j, objects, PAGE[1])
    j.check(lambda: "Taska bobrovka" in (j.text_of(objects) or ""), "the link row's preview shows the linked page")
    j.shot("page-preview")


def barcode_preview(j, objects):
    grid = show_row(j, objects, CODE[1])
    label = j.find("Hodnota:", "label", objects)
    lx, ly, lw, lh = j.extents(label)

    def edits():
        # The text fields right of the label on its row, from the left.
        found = j.find_all(lambda n: n.roleName == "text" and j.extents(n)[0] > lx and
                           abs(j.extents(n)[1] + j.extents(n)[3] // 2 - (ly + lh // 2)) < lh, within=label.parent)
        return sorted(found, key=lambda n: j.extents(n)[0]) if len(found) == 2 else None
    fields = j.poll("the barcode's two edits", edits)
    j.check(len(fields) == 2 and fields[0].text == "123456789012" and fields[1].text == "12",
            "the barcode's code and add-on stand in two edits (%r)" % [f.text for f in fields])
    above_buttons(j, objects, j.find("Tisk...", "push button", objects), "the barcode's print button")
    j.shot("barcode-preview")
    j.fill(fields[1], ADD_ON)
    j.check(lambda: (cell_value(j, grid, CODE[1]).name or "").endswith("-" + ADD_ON),
            "the typed add-on goes into the row")
    j.shot("barcode-typed")


def above_buttons(j, objects, node, what, least=16):
    """The node stands whole in the preview, at least least pixels high: above the system edit's Uložit and Zrušit."""
    post = j.find("Zrušit", "push button", objects)
    x, y, w, h = j.extents(node)
    j.check(h >= least and y + h <= j.extents(post)[1], "%s stands whole in the preview (%d+%d above %d)"
            % (what, y, h, j.extents(post)[1]))


def letter_preview(j, objects):
    show_row(j, objects, LETTER[1])
    j.check(lambda: "Vazeny pane" in (j.text_of(objects) or ""), "the letter's preview shows its text")
    for caption in ("Zarovnat vlevo", "Tučně"):
        above_buttons(j, objects, j.find(caption, within=objects, exact=True,
                                         test=lambda n: n.roleName in ("push button", "toggle button", "check box")),
                      "the RTF tool button " + caption)
    editor = j.find(within=objects, test=lambda n: n.roleName in ("text", "document text", "paragraph") and
                    "Vazeny pane" in (j.text_of(n) or ""))
    j.check(j.extents(editor)[3] >= 40, "the RTF editor has room for its lines (%d px)" % j.extents(editor)[3])
    above_buttons(j, objects, editor, "the RTF editor")
    j.shot("letter-preview")


def sound_preview(j, objects):
    show_row(j, objects, SOUND[1])
    fit = j.find("Přizpůsobit", within=objects)
    above_buttons(j, objects, fit, "the player's fit button")
    position = j.find(role="slider", within=objects)
    above_buttons(j, objects, position, "the position bar", least=10)
    info = j.find(within=objects, test=lambda n: n.roleName == "label" and "Délka" in (n.name or ""))
    j.check(j.extents(info)[1] + j.extents(info)[3] <= j.extents(position)[1],
            "the sound's kind, size and length stand above the position bar")
    j.shot("sound-preview")


def unit_preview(j, objects):
    grid = show_row(j, objects, UNIT[1])
    kilogram = j.find("kilogram", "table cell", objects)
    j.click(kilogram)
    j.key("space")
    j.check(lambda: cell_value(j, grid, UNIT[1]).name == "kilogram", "the checked unit goes into the row")
    j.shot("unit-checked")


def manual_preview(j, objects):
    show_row(j, objects, MANUAL[1])
    j.check(lambda: "Navod k pokladce" in (j.text_of(objects) or ""), "the file link's preview shows the linked text")
    j.shot("manual-preview")


def post(j, objects):
    button = j.find("Uložit", "push button", objects)
    j.click(button)
    j.poll("the post to end", lambda: not j.enabled(button))
    # The rows are written one by one while the button is already off.
    j.check(lambda: stored(j, CODE[0], "data") == "123456789012-" + ADD_ON,
            "the database holds the barcode with the new add-on")
    j.check(lambda: stored(j, UNIT[0], "reg_list_id") == "5402" and stored(j, UNIT[0], "data") == "kilogram",
            "the database holds the chosen unit")
    j.shot("posted")


def open_objects(j):
    j.menu("Zobrazit", "Objekty")
    objects = j.window("Objekty")
    widen_detail(j, objects)
    j.click(j.find(role="table cell", within=objects, test=lambda n: (n.name or "").endswith(OBJECT)))
    sys_edit_grid(j, objects)
    return objects


def steps(j):
    start(j, prepare_database)
    objects = open_objects(j)
    page_preview(j, objects)
    barcode_preview(j, objects)
    letter_preview(j, objects)
    sound_preview(j, objects)
    unit_preview(j, objects)
    manual_preview(j, objects)
    post(j, objects)
    end(j)


if __name__ == "__main__":
    journey.run(steps, solutions=[SOLUTION])
