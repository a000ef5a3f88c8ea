"""The universal import: a windows-1250 CSV file of three rows brought into a
class through the import wizard, reached from the main window's Správa panel."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import journey  # noqa: E402

NAMES = ("Žluťoučký kůň", "Příliš úžasný čáp", "Šťastná ředkev")
CLASS_ID = 5001
SOL = 384
HERE = os.path.dirname(os.path.abspath(__file__))


def steps(j):
    csv = os.path.join(j.root, "home", "zvirata.csv")
    with open(csv, "w", encoding="cp1250", newline="") as f:
        f.write("Název;Poznámka\r\n" + "".join("%s;řádek %d\r\n" % (n, i + 1) for i, n in enumerate(NAMES)))
    # A 4.x window works within a solution: the operative store's package gives the database one. The
    # class the rows go into is made with isql: the class editors are not this journey's point.
    j.run([os.path.join(j.bin, "schemer"), "--log", os.path.join(j.root, "Logs"), "--solution",
           os.path.join(HERE, "..", "fixtures", "stockpad"), j.db], dict(j.env, ISC_PASSWORD=j.password),
          timeout=90)
    j.isql("insert into classes (sol_id, class_id, name) values (%d, %d, 'Zvirata'); commit" % (SOL, CLASS_ID))
    j.start_server()
    j.start_client()
    main = j.login_as("SYSDBA", j.password)

    # The Správa page of the navigation pages offers the import.
    j.click(j.find("Správa", "page tab", main))
    button = j.find("Import dat", "push button", main)
    j.shot("admin-page")
    j.click(button)
    chooser = j.window("Import dat", journey.START_WAIT)
    j.shot("import-chooser")
    j.click(j.find("Další >", "push button", chooser))
    row = j.find("Univerzální import", "table cell", chooser)
    j.shot("import-modules")
    j.click(row)
    j.shot("universal-chosen")
    j.click(j.find("Další >", "push button", chooser))
    wizard = j.window("Univerzální import", journey.START_WAIT)
    j.find("Schéma a zdroj dat", "label", wizard)
    j.shot("import-wizard")
    # A new scheme; the source file's field is the one beside the "..." button.
    j.click(j.find("<Nové schéma>", "list item", wizard))
    browse = j.find("...", "push button", wizard)
    bx, by, bw, bh = j.extents(browse)
    field = j.find(role="text", within=wizard, test=lambda n: abs(j.extents(n)[1] - by) < 4)
    j.fill(field, csv)
    j.shot("import-source")
    j.click(j.find("Další >", "push button", wizard))

    # The source: the first line names the columns, the records follow; the code page windows-1250.
    j.find("Načtení zdroje dat", "label", wizard)
    code = j.find(role="combo box", within=wizard, test=lambda n: n.name != "Objekty")
    j.click(code)
    item = j.find("windows-1250", "list item", timeout=journey.WAIT)
    j.click(item)
    j.check(lambda: code.name == "windows-1250", "the code page windows-1250 is chosen")
    j.fill(j.find("Řádek s názvy sloupců", "spin button", wizard), "1")
    j.fill(j.find("První záznam", "spin button", wizard), "2")
    j.check(lambda: j.exists("Žluťoučký kůň", "table cell", wizard), "the preview shows the Czech letters")
    j.shot("import-source-read")
    j.click(j.find("Další >", "push button", wizard))

    # The mapping: the first column is the object's name, the second its note.
    j.find("Mapování sloupců", "label", wizard)
    grid = j.find("1. Název", "table cell", wizard).parent
    choose_option(j, grid, "1. Název", "Název")
    choose_option(j, grid, "2. Poznámka", "Poznámka")
    # The class is a constant: its path, the option Třída and the path's kind.
    j.click(j.find("Přidat konstantu", "push button", wizard))
    j.find("3. ?", "table cell", grid)
    j.key("ctrl+a")
    j.type("Zvirata")
    j.key("Return")
    j.find("3. Zvirata", "table cell", grid)
    choose_option(j, grid, "3. Zvirata", "Třída")
    extra = cell_right_of(j, option_cell(j, grid, "3. Zvirata"))
    j.click(extra)
    j.click(extra, double=True)
    j.type("Cest")
    j.key("Return")
    j.check(lambda: cell_right_of(j, option_cell(j, grid, "3. Zvirata")).name == "Cesta (oddělená \\)",
            "the class is given by its path")
    j.shot("import-mapping")
    j.click(j.find("Další >", "push button", wizard))
    j.find("Připraveno k importu", "label", wizard)
    j.shot("import-ready")
    j.check("3 záznamů" in j.text_of(j.find("Připraveno k importu", "label", wizard).parent.parent),
            "the wizard is ready to import 3 records")
    j.click(j.find("Další >", "push button", wizard))
    j.find("Dokončení importu", "label", wizard, timeout=journey.START_WAIT)
    j.shot("import-done")
    confirm = j.find("Potvrdit import", "radio button", wizard)
    j.click(confirm)
    j.shot("import-confirm")
    j.click(j.find("Další >", "push button", wizard))
    j.wait_gone("Univerzální import", journey.START_WAIT)
    # The chooser's last page reports the import; it offers no finish button, Storno closes it.
    j.check(lambda: "úspěšně dokončen" in j.text_of(chooser), "the chooser reports the import done")
    j.shot("import-finished")
    j.click(j.find("Storno", "push button", chooser))
    j.wait_gone("Import dat")

    rows = j.isql("select o.name, cast(o.note as varchar(100)) from objects o where o.csol_id = %d and o.class_id = %d order by o.name" % (SOL, CLASS_ID))
    print("imported:", rows, flush=True)
    j.check(sorted(r[0] for r in rows) == sorted(NAMES), "the three rows are objects of the class, Czech letters kept")

    # The objects window shows them.
    j.menu("Zobrazit", "Objekty")
    objects = j.window("Objekty", journey.START_WAIT, exact=False)
    j.shot("objects-window")
    for name in NAMES:
        j.check(lambda: j.exists(".*" + name, "table cell", objects, exact=False),
                "the objects window shows %s" % name)


def option_cell(j, wizard, row):
    first = j.find(row, "table cell", wizard)
    y = j.extents(first)[1]
    return j.find(role="table cell", within=first.parent,
                  test=lambda n: n.name in OPTIONS and j.extents(n)[1] == y)


OPTIONS = ("Neimportovat", "Třída", "Název", "Poznámka")


def cell_right_of(j, cell):
    x, y, w, h = j.extents(cell)
    return j.find(role="table cell", within=cell.parent, test=lambda n: j.extents(n)[:2] == (x + w, y))


def choose_option(j, wizard, row, option):
    """Opens the in-place list of the row's "Import do" cell and picks the option by keys, as listed."""
    cell = option_cell(j, wizard, row)
    j.click(cell)
    j.click(cell, double=True)
    # In the in-place list the first letters choose the option; the tree does not offer its editor
    # to screen readers.
    j.type(option[:4])
    j.key("Return")
    j.check(lambda: option_cell(j, wizard, row).name == option, "%s is imported as %s" % (row, option))


journey.run(steps)
