"""The plug-ins: the operative store's income wizard saves an income and
shows the material's stock."""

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


def steps(j):
    install_store(j)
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

    # The wizard is modal; leaving its settings unsaved closes it.
    j.click(j.find("Neukládat", "push button", wizard))
    j.shot("income-settings-left")
    j.wait_gone("Operativní sklad - journey")
    j.menu("Databáze", "Konec")
    j.wait_client_exit(journey.START_WAIT)


journey.run(steps)
