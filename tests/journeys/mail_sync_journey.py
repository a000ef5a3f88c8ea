"""The mail-client synchronisation: a store folder with one contact, a first
run of the wizard from the main window's Správa panel. The user chooses the
contacts in the range, maps the person class and its last and first name in
the settings, sees the contact offered for insertion into the database, runs
it and finds the object made from the contact, with the object's key written
back into the contact's file."""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import journey  # noqa: E402

SOLUTION_ITEM = "KARTOTEKA - Kartotéka (localhost\\%s)"
HERE = os.path.dirname(os.path.abspath(__file__))
SOLUTION = os.path.join(HERE, "..", "..", "data", "solutions", "kartoteka")
SOL, PERSON_CLASS, LAST_PROP, FIRST_PROP, LOGIN_PROP = 1, 5001, 5101, 5102, -196
ADMIN_LAST, ADMIN_FIRST = "Novák", "Jan"
ADMIN = "%s %s" % (ADMIN_LAST, ADMIN_FIRST)
FIRST, LAST = "Eva", "Malá"
CONTACT = "%s %s" % (LAST, FIRST)
UID = "eva-mala"
CARD = ("BEGIN:VCARD\r\nVERSION:4.0\r\nUID:%s\r\nFN:%s %s\r\nN:%s;%s;;;\r\nEMAIL:eva.mala@example.cz\r\nEND:VCARD\r\n"
        % (UID, FIRST, LAST, LAST, FIRST))
WIZARD = "Synchronizace s Outlookem"


def prepare_database(j):
    """What an administrator prepares outside the client: a person class with its last and first name,
    the login property, and the person object of SYSDBA whose login is the database user (the wizard
    works for exactly one such person). The class editors are not this journey's point."""
    j.isql("insert into classes (sol_id, class_id, name, fixed_name) values (%d, %d, 'Osoba', 2);"
           "insert into properties (property_id, name, kind) values (%d, 'Příjmení', 0);"
           "insert into properties (property_id, name, kind) values (%d, 'Jméno', 0);"
           "insert into properties (property_id, name, kind) values (%d, 'Login', 0);"
           % (SOL, PERSON_CLASS, LAST_PROP, FIRST_PROP, LOGIN_PROP)
           + "".join("insert into class_props (csol_id, class_id, property_id, data) values (%d, %d, %d, '');"
                     % (SOL, PERSON_CLASS, p) for p in (LAST_PROP, FIRST_PROP, LOGIN_PROP))
           + "insert into objects (object_id, csol_id, class_id, name) values (gen_id(rpl_objects_id, 1), %d, %d, '%s');"
           % (SOL, PERSON_CLASS, ADMIN)
           + "".join("insert into object_props (object_id, property_id, data) select object_id, %d, '%s' from objects "
                     "where name = '%s';" % (p, value, ADMIN)
                     for p, value in ((LOGIN_PROP, "SYSDBA"), (LAST_PROP, ADMIN_LAST), (FIRST_PROP, ADMIN_FIRST)))
           + "commit")


def write_store(j):
    """The mail client's store, as the mail client leaves it: one contact card without a key."""
    contacts = os.path.join(j.root, "User", "PimStore", "Contacts")
    os.makedirs(contacts)
    path = os.path.join(contacts, UID + ".vcf")
    with open(path, "w", encoding="utf-8", newline="") as f:
        f.write(CARD)
    return path


def cells(tree):
    return [c for c in tree.children if c.roleName == "table cell"]


def cell_row(j, tree, name, min_x=0):
    """The cells of the row whose first cell reads name."""
    found = cells(tree)
    for i, c in enumerate(found):
        if c.name == name and j.extents(c)[0] >= min_x:
            return found[i:]
    raise journey.JourneyFailed("no row %r in the tree" % name)


def click_visible(j, node, container):
    """Clicks the part of a cell that its list shows (a long cell reaches past a narrow pane)."""
    x, y, w, h = j.extents(node)
    cx, cy, cw, ch = j.extents(container)
    left, right = max(x, cx), min(x + w, cx + cw)
    j.click_at((left + right) // 2, y + h // 2)


def check_box(j, tree, name):
    """Ticks the box at the left end of a row of the ranges tree."""
    cell = j.find(name, "table cell", tree)
    x, y, w, h = j.extents(cell)
    j.click_at(x + 8, y + h // 2)
    import pyatspi
    j.check(lambda: cell.getState().contains(pyatspi.STATE_CHECKED), "the row %r is ticked" % name)


def picker(j, before):
    return j.poll("a picker to open", lambda: next(
        (w for w in j.windows() if w.name == "" and w.roleName == "filler" and w not in before), None))


def pick(j, tree, row_cell, column_x, group, name, shot):
    """Opens the editor of a settings row (a double click on its cell), its picker with Alt+Down
    (the editor's button key), and chooses the entry in the group."""
    x, y, w, h = j.extents(row_cell)
    before = j.windows()
    j.xdotool("mousemove", "--sync", column_x, y + h // 2, "click", "--repeat", 2, "--delay", 80, 1)
    j.key("alt+Down")
    chooser = picker(j, before)
    j.click(j.find(group, "list item", chooser))
    entry = j.find(name, "table cell", chooser)
    click_visible(j, entry, entry.parent)
    j.shot(shot)
    j.click(j.find("OK", "push button", chooser))
    j.poll("the picker to close", lambda: chooser not in j.windows())


def map_contact_class(j, wizard):
    """Options: the settings tree shows the contacts the range selects; the user adds a contact
    class, chooses the person class and maps its last and first name."""
    j.click(j.find("Nastavení...", "push button", wizard))
    tree = j.find(role="tree", within=wizard,
                  test=lambda n: j.exists("Třídy kontaktů", "table cell", n, timeout=0.1) is not None)
    j.click(j.find("Třídy kontaktů", "table cell", tree))
    j.shot("settings-page")
    j.click(j.find("Položka", "push button", wizard))
    add = j.popup_item("Přidat třídu kontaktů")
    j.shot("item-actions")
    j.click(add)
    class_row = j.poll("the new class row", lambda: (lambda r: r[2] if len(r) > 2 else None)(
        cell_row(j, tree, "Třídy kontaktů")))
    x, y, w, h = j.extents(class_row)
    pick(j, tree, class_row, x + 30, "Třídy", "Osoba", "class-picker")
    j.find("Příjmení", "table cell", tree)
    j.check(lambda: cell_row(j, tree, "Třídy kontaktů")[2].name == "Osoba",
                  "the class row shows the chosen class's name (it shows %r)" % cell_row(j, tree, "Třídy kontaktů")[2].name,
                  timeout=2.0)
    for caption in ("Příjmení", "Jméno"):
        row = cell_row(j, tree, caption, min_x=x)
        vx, vy, vw, vh = j.extents(row[1])
        pick(j, tree, row[0], vx + 20, "Vlastnosti", caption, "property-picker-" + caption)
        j.check(lambda: cell_row(j, tree, caption, min_x=x)[1].name == caption,
                "the field %r is mapped to the property %r" % (caption, caption))
    j.shot("settings-mapped")
    j.click(j.find("Další >", "push button", wizard))
    j.find("Synchronizovat kontakty", "table cell", wizard)
    j.check(lambda: j.find("Nastavení...", "push button", wizard) is not None, "Next on the settings returns to the ranges")


def stored_contact_classes(j):
    rows = j.isql("select replace(replace(cast(data_binary as varchar(4000)), ascii_char(13), ' '), ascii_char(10), ' ') "
                  "from conf_solution where sol_id = %d and section = 'OutlSync.Setting' and name = 'DBContact'" % SOL)
    return rows[0][0] if rows else ""


def contact_objects(j):
    return j.isql("select o.object_id, o.name from objects o where o.csol_id = %d and o.class_id = %d "
                  "and o.name = '%s' and o.state_flag = 0" % (SOL, PERSON_CLASS, CONTACT))


def object_values(j, object_id):
    return dict(j.isql("select property_id, data from object_props where object_id = %s and state_flag = 0 "
                       "and property_id in (%d, %d)" % (object_id, LAST_PROP, FIRST_PROP)))


def steps(j):
    card = write_store(j)
    prepare_database(j)
    j.start_server()
    j.start_client()
    main = j.login_as()
    j.choose_solution(SOLUTION_ITEM % j.alias)

    j.click(j.find("Správa", "page tab", main))
    j.shot("admin-page")
    j.panel_button(main, "Synchronizovat s Outlookem")
    wizard = j.window(WIZARD, journey.START_WAIT, exact=False)
    ranges = j.find(role="tree", within=wizard,
                    test=lambda n: j.exists("Synchronizovat kontakty", "table cell", n, timeout=0.1) is not None)
    j.check(lambda: ADMIN in wizard.name, "the wizard names the user's person in its title (%r)" % wizard.name)
    j.shot("ranges-page")

    # Contacts take part, and the store's contacts that no object has yet.
    check_box(j, ranges, "Synchronizovat kontakty")
    check_box(j, ranges, "Načíst všechny kontakty Outlooku")
    j.shot("ranges-ticked")
    map_contact_class(j, wizard)
    stored = stored_contact_classes(j)
    j.check("ClassKey=%d;%d" % (SOL, PERSON_CLASS) in stored,
                  "the stored setting maps the person class (%r)" % stored)
    j.check("LastName=0,%d" % LAST_PROP in stored and "FirstName=0,%d" % FIRST_PROP in stored,
            "the stored setting maps the last and first name (%r)" % stored)
    j.shot("ranges-again")

    # The records: the store's contact is offered for the database, with no object beside it.
    j.click(j.find("Další >", "push button", wizard))
    contact = j.find("%s %s" % (FIRST, LAST), "table cell", wizard, timeout=journey.START_WAIT)
    j.shot("records-page")
    outlook_list = contact.parent
    database_list = j.find(role="tree", within=wizard,
                           test=lambda n: n != outlook_list and j.extents(n)[1] == j.extents(outlook_list)[1])
    def rows(tree):
        return sorted({j.extents(c)[1] for c in cells(tree)})

    def beside():
        at = rows(outlook_list).index(j.extents(contact)[1])
        tops = rows(database_list)
        return [c.name for c in cells(database_list) if at < len(tops) and j.extents(c)[1] == tops[at]]
    j.check(lambda: beside() and not any(beside()), "the database side of the contact's pair is empty (%r)" % beside())
    j.known_fault(lambda: rows(database_list)[:2] == rows(outlook_list)[:2],
                  "the rows of a pair stand side by side (database rows at %r, store rows at %r)"
                  % (rows(database_list), rows(outlook_list)), timeout=1.0)
    j.check(lambda: j.exists("%s %s" % (ADMIN_FIRST, ADMIN_LAST), "table cell", database_list, timeout=0.5) is not None,
            "the user's own person is offered for the store")
    j.click(contact)
    j.check(lambda: j.exists("eva.mala@example.cz", "table cell", wizard, timeout=0.5) is not None,
            "the detail pane shows the contact's e-mail")
    j.shot("records-detail")

    # Next runs the pair; the finish page reports it.
    j.click(j.find("Další >", "push button", wizard))
    finish = j.find("Dokončit", "push button", wizard, timeout=journey.START_WAIT)
    report = j.find(role="text", within=wizard, test=lambda n: "Synchronizováno" in (n.text or ""))
    j.shot("finish-page")
    # Both pairs: the contact into the database, the user's person into the store.
    j.check(report.text.strip() == "Synchronizováno položek: 2.", "the finish page reports two items (%r)" % report.text)

    made = contact_objects(j)
    j.check(len(made) == 1, "one object %r of the person class is stored (%r)" % (CONTACT, made))
    if made:
        values = object_values(j, made[0][0])
        j.check(values == {str(LAST_PROP): LAST, str(FIRST_PROP): FIRST},
                "the object keeps the last and first name (%r)" % values)
        with open(card, encoding="utf-8", newline="") as f:
            text = f.read()
        j.check("X-KX-ITEMKEYSOL:%d\r\n" % SOL in text and "X-KX-ITEMKEYID:%s\r\n" % made[0][0] in text,
                "the contact's file carries the object's key (%r)" % text)

    others = [f for f in os.listdir(os.path.dirname(card)) if f != os.path.basename(card)]
    j.check(len(others) == 1, "the user's person went to the store as one more contact (%r)" % others)

    j.click(finish)
    j.wait_gone(wizard.name)
    j.shot("wizard-closed")
    j.menu("Databáze", "Konec")
    j.wait_client_exit(timeout=journey.START_WAIT)


journey.run(steps, solutions=[SOLUTION])
