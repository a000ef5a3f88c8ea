"""The plug-ins: the operative store's income wizard takes its settings (the
package's report, the folder for the documents, a number series), saves an
income of the package's supplier's material into its main store and shows it;
document, item and stock read back with isql."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import journey  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))


def make(j, parent, class_id, name):
    return j.isql("select object_id from make_new_object(384, %s, 384, %d, '%s', null); commit" %
                  (parent, class_id, name))[0][0]


def install_store(j):
    # The operative store's classes, as the store's own tests install them, and a store, a supplier
    # and a material in it.
    j.run([os.path.join(j.bin, "schemer"), "--log", os.path.join(j.root, "Logs"), "--solution",
           os.path.join(HERE, "..", "fixtures", "stockpad"), j.db], dict(j.env, ISC_PASSWORD=j.password),
          timeout=90)
    ids = {"docs": make(j, "0", -1000, "Doklady"), "supplier": make(j, "0", -10, "Dodavatel A"),
           "store": make(j, "0", -6, "Sklad 1")}
    ids["material"] = make(j, ids["store"], -106, "Šroub M6")
    j.isql("update object_props set data='10' where object_id=%s and property_id=-17; "
           "update object_props set data='3' where object_id=%s and property_id=-19; commit" %
           (ids["material"], ids["material"]))
    gen = make(j, "0", -208, "Příjmy")
    j.isql("update object_props set data='P', data_to='/2', extension='7' where object_id=%s and property_id=-86; "
           "commit" % gen)
    return ids


def choose_from_menu(j, wizard, button, place, choice, shot):
    b = j.find(button, "push button", wizard)
    j.click(b)
    j.shot(shot)
    j.key(*(["Down"] * place + ["Return"]))
    j.check(lambda: j.exists(choice, "push button", wizard), "%s is chosen" % choice)


def steps(j):
    ids = install_store(j)
    j.start_server()
    j.start_client()
    j.login_as("SYSDBA", j.password)

    # Operativní sklad → Příjem na sklad opens the store's wizard on the database.
    j.menu("Operativní sklad", "Příjem na sklad")
    wizard = j.window("Operativní sklad - journey", journey.START_WAIT)
    j.shot("income-wizard")
    # A first start has no settings yet: the wizard asks for them before the income.
    j.find("Nastavení", "label", wizard, timeout=journey.START_WAIT)
    j.find("Číselná řada:", "label", wizard)
    j.shot("income-settings")
    j.check(j.exists("Uložit nastavení", "push button", wizard), "the settings page offers to save the settings")
    # The report and the series are chosen from the buttons' menus by keys: the menus' items are not
    # offered to screen readers.
    choose_from_menu(j, wizard, "Sestava", 1, "Příjemka", "report-menu")
    choose_from_menu(j, wizard, "Číselná řada", 3, "Příjmy", "series-menu")
    j.click(j.find("...", "push button", wizard))
    picker = j.window("Výběr záznamu", journey.START_WAIT)
    j.shot("location-picker")
    j.click(j.find("Složka Doklady", "table cell", picker))
    j.shot("location-picked")
    j.click(j.find("OK", "push button", picker))
    j.wait_gone("Výběr záznamu")
    j.check(lambda: "Doklady" in j.text_of(wizard), "the documents' place is the folder Doklady")
    j.shot("settings-filled")
    j.click(j.find("Uložit nastavení", "push button", wizard))

    # The income: from the supplier into the store, the material chosen, then added as an item.
    supplier = j.find("Železářství Novák", "table cell", wizard, timeout=journey.START_WAIT)
    j.shot("income-selecting")
    j.click(supplier)
    j.click(j.find("Hlavní sklad", "table cell", wizard))
    j.shot("income-supplier")
    j.click(j.find("Spojovací materiál Šroub", "table cell", wizard))
    j.shot("income-chosen")
    j.click(j.find("Přidat", "push button", wizard))
    editor = j.window("Pohyb materiálu", journey.START_WAIT)
    # The quantity's field opens for typing; the price is the next row.
    j.key("ctrl+a")
    j.type("4")
    j.key("Return")
    price = j.find(".*Kč", "table cell", editor, exact=False)
    j.click(price, double=True)
    j.key("ctrl+a")
    j.type("5")
    j.key("Return")
    j.check(lambda: j.exists("5,00 Kč", "table cell", editor), "the price is 5 Kč, with the Czech decimal comma")
    j.shot("movement-filled")
    j.click(j.find("OK", "push button", editor))
    j.wait_gone("Pohyb materiálu")
    # The item shows the stock it adds to.
    j.check(lambda: j.exists("Pohyb Spojovací materiál Šroub", "table cell", wizard) and
            j.exists("10,00 + 4,00 ks", "table cell", wizard), "the item of 4 to the 10 in store is listed")
    j.shot("income-item")
    j.click(j.find("Uložit data", "push button", wizard))
    j.check(lambda: j.exists("Pokračovat", "push button", wizard),
            "the wizard shows the saved income", timeout=journey.START_WAIT)
    j.shot("income-saved")

    doc = j.isql("select o.object_id, o.name, p.data from objects o join object_props p on p.object_id=o.object_id "
                 "and p.property_id=-2 where o.class_id=-354 and o.state_flag=0 and o.object_id>0")
    print("document:", doc, flush=True)
    j.check(len(doc) == 1 and doc[0][2] == "P8/2", "one income P8/2 is stored")
    doc_id = doc[0][0]
    j.check(j.isql("select parent_id from object_tree where object_id=%s" % doc_id)[0][0] == ids["docs"],
            "the income is in the folder Doklady")
    rels = j.isql("select relation_id, object_id_to from object_rels where object_id_from=%s and object_id_to is "
                  "not null order by relation_id" % doc_id)
    print("relations:", rels, flush=True)
    j.check(["-5", "-1001"] in [list(r) for r in rels] and ["-4", "-1021"] in [list(r) for r in rels],
            "the income's supplier is Železářství Novák, its store Hlavní sklad")
    items = j.isql("select o.object_id, q.data, c.data from object_tree t join objects o on o.object_id=t.object_id "
                   "and o.class_id=-358 left join object_props q on q.object_id=o.object_id and q.property_id=-17 "
                   "left join object_props c on c.object_id=o.object_id and c.property_id=-19 where t.parent_id=%s"
                   % doc_id)
    print("items:", items, flush=True)
    j.check(len(items) == 1 and items[0][1] == "4" and items[0][2] == "5", "one item of 4 at 5 Kč")
    stock = j.isql("select o.object_id, q.data from objects o join object_tree t on t.object_id=o.object_id and "
                   "t.parent_id=-1001 join object_props q on q.object_id=o.object_id and q.property_id=-17 "
                   "where o.class_id=-106 and o.name='Šroub'")
    print("stock:", stock, flush=True)
    j.check(any(r[1] == "14" for r in stock), "Hlavní sklad holds 14 of Šroub")
    j.click(j.find("Ukončit", "push button", wizard))
    j.wait_gone("Operativní sklad - journey")
    j.menu("Databáze", "Konec")
    j.wait_client_exit(journey.START_WAIT)

journey.run(steps)
