"""A clerk's day, second half: the clerk finds a horse in the objects window,
opens it in its user form, which shows the stored values (the chip's code
also as a barcode), chooses an attachment through the form's button, whose
script opens the file dialog, types a new nickname, a birth date and a chip number,
which the barcode follows; the empty vaccination date (a date control with a
check box) shows empty, and a date typed after a click near its left end, or
after a click in its middle and Home, is the date it shows; the clerk saves
the form; the database holds what was typed and the barcode's new code. Then a report over the horses runs in the reports window, shows the
new nickname, and is exported to a text file that names the horse.

The solution package of tests/fixtures/clerk_forms is what an administrator
installs beside the database (schemer --solution): the class Kůň with text,
date and barcode properties, its user form (the barcode calculated from the
chip's edit), the report Koně with its query, and two
horses. Before the new birth date is typed, the date control's own menu
empties it."""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import journey  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
SOLUTION = os.path.join(HERE, "..", "fixtures", "clerk_forms")
SOLUTION_ITEM = "STAJ - Stáj (localhost\\%s)"
HORSE, HORSE_ID = "Hnědák", -8611
NICK_PROP, BORN_PROP, CHIP_PROP, CODE_PROP, VACC_PROP = -861, -862, -863, -864, -865
STORED_CHIP, NEW_CHIP = "859012345678", "859876543210"
STORED_NICK, STORED_BORN = "Ryzák", "2001-04-20"
NICKNAME = "Žluťoučký kůň"
BORN_TYPED, BORN_STORED = "15.03.1990", "1990-03-15"
VACC_FIRST = "01.06.2022"
VACC_TYPED, VACC_STORED = "24.12.2023", "2023-12-24"
# The form window names its form and the object.
FORM_TITLE = "Kůň - Hnědák"
REPORT = "Koně"


def horse_values(j):
    """The horse's live property values in the database: {property id: data}."""
    rows = j.isql("select property_id, data from object_props where object_id = %d and state_flag = 0" % HORSE_ID)
    return {int(r[0]): r[1] for r in rows}


def barcode(j, form, code):
    """The form's barcode, which names the code it draws."""
    return j.exists(within=form, test=lambda n: n.name == code and n.roleName in ("label", "image"))


def open_user_form(j):
    """Zobrazit → Objekty, the horse found in the list and opened by a double click."""
    j.menu("Zobrazit", "Objekty")
    objects = j.window("Objekty")
    node = j.find(role="table cell", within=objects, test=lambda n: HORSE in (n.name or ""))
    j.shot("objects")
    j.click(node, double=True)
    form = j.window(FORM_TITLE, journey.START_WAIT)
    name = j.beside("Název:", within=form)
    j.check(lambda: name.text == HORSE, "the user form shows the object's name (%r)" % name.text)
    nick = j.beside("Přezdívka:", within=form)
    j.check(lambda: nick.text == STORED_NICK, "the user form shows the stored nickname (%r)" % nick.text)
    born = j.beside("Narozen:", "spin button", within=form)
    j.check(lambda: re.search(r"\b20\.0?4\.2001\b", born.text or ""),
            "the date control shows the stored date 20.4.2001 (%r)" % born.text)
    j.check(lambda: barcode(j, form, STORED_CHIP), "the barcode shows the stored chip code %s" % STORED_CHIP)
    j.shot("user-form")
    return form, nick


def attach_file(j, form):
    """The form's button "Příloha..." runs its script's SelectFile: the open dialog shows, and the file
    typed into it is the one the form's label then names."""
    path = os.path.join(j.root, "smlouva.pdf")
    with open(path, "wb") as f:
        f.write(b"%PDF-1.4\n%%EOF\n")
    j.click(j.find("Příloha...", "push button", form))
    j.window("Otevřít", journey.START_WAIT)
    j.shot("select-file-dialog")
    j.type(path)
    j.key("Return")
    j.wait_gone("Otevřít")
    j.check(lambda: j.exists("smlouva.pdf", "label", form) is not None,
            "the form's label names the file chosen in its script's file dialog")
    j.shot("select-file-chosen")


def empty_date(j, form):
    """The date control's own menu empties it (its one entry, "Prázdná hodnota")."""
    born = j.beside("Narozen:", "spin button", within=form)
    j.click(born, button=3)
    entry = j.popup_item("Prázdná hodnota")
    j.shot("date-menu")
    j.click(entry)
    j.check(lambda: "2001" not in (born.text or ""), "the date control's menu empties it (it shows %r)" % born.text)
    j.shot("date-emptied")


def vaccination_date(j, form):
    """The vaccination date has a check box in the form's text, drawn as none: its empty value shows
    empty, not today's date. A click near the left end of the field, a date typed and Tab: the field
    shows the date typed, day included. Then a click in the middle of the field, Home, another date
    typed whole and Tab: that date is the one shown (and, saved, stored), not a mix of the two."""
    vacc = j.beside("Očkován:", "spin button", within=form)
    j.check(lambda: (vacc.text or "").strip() == "",
            "the empty vaccination date shows empty, not today's date (it shows %r)" % vacc.text)
    j.shot("vaccination-empty")
    x, y, w, h = j.extents(vacc)
    j.click_at(x + 6, y + h // 2)
    j.type(VACC_FIRST)
    j.key("Tab")
    j.check(lambda: re.search(r"\b0?1\.0?6\.2022\b", vacc.text or ""),
            "the vaccination date shows the date typed after the click, %s (it shows %r)" % (VACC_FIRST, vacc.text))
    j.shot("vaccination-typed")
    j.click_at(x + w // 3, y + h // 2)
    j.key("Home")
    j.type(VACC_TYPED)
    j.key("Tab")
    j.check(lambda: re.search(r"\b24\.12\.2023\b", vacc.text or ""),
            "the vaccination date shows the date typed after a click and Home, %s (it shows %r)" %
            (VACC_TYPED, vacc.text))
    j.shot("vaccination-typed-after-home")


def change_and_save(j, form, nick):
    import pyatspi
    empty_date(j, form)
    j.fill(nick, NICKNAME)
    # Tab goes on to the date control, its day selected; the date is typed as a person types it.
    j.key("Tab")
    j.type(BORN_TYPED)
    born = j.beside("Narozen:", "spin button", within=form)
    j.check(lambda: re.search(r"\b15\.0?3\.1990\b", born.text or ""),
            "the date control shows the date typed into it, %s (it shows %r)" % (BORN_TYPED, born.text))
    # One click on the chip's edit moves the focus there from the date control; the number is typed over
    # the stored one.
    chip = j.beside("Čip:", within=form)
    j.shot("date-typed")
    j.click(chip)
    j.check(lambda: chip.getState().contains(pyatspi.STATE_FOCUSED),
            "the first click on the chip's edit takes the focus from the date control")
    j.key("ctrl+a")
    j.type(NEW_CHIP)
    j.check(lambda: chip.text == NEW_CHIP, "the chip's edit shows the typed number (%r)" % chip.text)
    j.check(lambda: barcode(j, form, NEW_CHIP), "the barcode follows the typed chip number %s" % NEW_CHIP)
    vaccination_date(j, form)
    j.shot("form-typed")
    j.click(j.find("Uložit", "push button", form))
    j.wait_gone(FORM_TITLE, journey.START_WAIT)
    j.shot("form-saved")
    values = j.poll("the posted nickname in the database",
                    lambda: (lambda v: v if v.get(NICK_PROP) != STORED_NICK else None)(horse_values(j)))
    print("stored values: %r" % values, flush=True)
    j.check(values.get(NICK_PROP) == NICKNAME, "the nickname typed in the user form is stored (%r)" % values)
    j.check((values.get(BORN_PROP) or "").startswith(BORN_STORED),
            "the date typed in the user form (%s) is posted and stored as %s (%r)" %
            (BORN_TYPED, BORN_STORED, values.get(BORN_PROP)))
    j.check((values.get(VACC_PROP) or "").startswith(VACC_STORED),
            "the vaccination date typed after a click and Home (%s) is stored as %s (%r)" %
            (VACC_TYPED, VACC_STORED, values.get(VACC_PROP)))
    j.check(lambda: horse_values(j).get(CODE_PROP) == NEW_CHIP,
            "the barcode's new code is stored in its property (%r)" % horse_values(j).get(CODE_PROP))


def browser_shows(j, reports, text):
    return any(text in (n.name or "") for n in reports.findChildren(
        lambda n: n.roleName == "label" and j._showing(n)))


def run_report(j):
    # Between the shortcut column and the crossroad the reports window is too narrow for its
    # whole tool bar (Exportovat would be in the bar's » menu).
    j.make_room()
    j.menu("Zobrazit", "Sestavy")
    reports = j.window("^Přehled sestav", exact=False)
    template = j.find(REPORT, "table cell", reports)
    j.shot("reports-window")
    j.click(template)
    j.click_enabled(j.find("Zobrazit sestavu", "push button", reports))
    j.check(lambda: browser_shows(j, reports, NICKNAME), "the report shows the new nickname", journey.START_WAIT)
    j.check(browser_shows(j, reports, HORSE), "the report names the horse")
    # The address bar names the query result the run wrote into the user's Reports folder.
    address = j.exists(role="text", within=reports, test=lambda n: (n.text or "").endswith("/Reports/Kone.xml"))
    j.check(address is not None and os.path.isfile(address.text) and address.text.startswith(j.root),
            "the address bar shows the report's file in the user's Reports folder (%r)" %
            (address.text if address else None))
    j.shot("report-shown")
    return reports


def export_to_text(j, reports):
    """Exportovat: the save dialog takes the file's path, typed as a person types it."""
    target = os.path.join(j.root, "home", "kone.csv")
    before = j.windows()
    j.click(j.find("Exportovat", "push button", reports))
    dialog = j.poll("the export dialog", lambda: next((w for w in j.windows() if w not in before), None))
    j.shot("export-dialog")
    j.key("ctrl+a")
    j.type(target)
    j.key("Return")
    j.wait_gone(dialog.name)
    j.check(lambda: os.path.exists(target), "the export writes the text file %s" % target)
    text = ""
    if os.path.exists(target):
        raw = open(target, "rb").read()
        try:
            text = raw.decode("utf-8")
        except UnicodeDecodeError:
            text = raw.decode("cp1250", errors="replace")
    print("exported text: %r" % text, flush=True)
    lines = text.split("\r\n")
    j.check(lines[:2] == ["KONE", "NAME;PREZDIVKA;NAROZEN"],
            "the text starts with the dataset's name and its columns (%r)" % lines[:2])
    j.check(any(l.startswith('"%s";"%s";' % (HORSE, NICKNAME)) for l in lines),
            "the text has the horse's row with the new nickname (%r)" % lines)
    j.shot("exported")


def steps(j):
    j.start_server()
    j.start_client()
    j.login_as()
    j.choose_solution(SOLUTION_ITEM % j.alias)
    form, nick = open_user_form(j)
    attach_file(j, form)
    change_and_save(j, form, nick)
    reports = run_report(j)
    export_to_text(j, reports)
    j.menu("Databáze", "Konec")
    j.wait_client_exit(timeout=journey.START_WAIT)


journey.run(steps, solutions=[SOLUTION])
