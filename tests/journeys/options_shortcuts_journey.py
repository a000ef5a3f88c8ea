"""The options as a user changes them: Zobrazit → Možnosti... takes an automatic
refresh every three minutes into Product.ini with one connection kept; the
client started with /C system.showOptions opens the same dialog, and Cancel
there leaves the options as they were. Shortcut files a client update left in
the common updates folder merge at start: the good one is deleted and its group
is in the user's shortcut list after closing, the broken one stays and is
reported. A database registered with "Vytvořit zástupce" gets its login shortcut.
The shortcut column shows by its button; a shortcut clicked twice at once runs
its statement once (the database's counter reads 1), a later click again; the
column's menu "Úprava zástupců" opens the shortcuts window, whose new group,
taken by OK, shows in the column and is in the user's list after closing; the
desktop file keeps the shown column's settings and its visibility texts."""

import base64
import glob
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import journey  # noqa: E402


def product_ini(j):
    found = glob.glob(os.path.join(j.root, "User", "**", "Product.ini"), recursive=True)
    if not found:
        return {}
    values = {}
    with open(found[0], errors="replace") as f:
        for line in f:
            if "=" in line:
                key, value = line.strip().split("=", 1)
                values.setdefault(key, value)
    return values


def system_page(j, dialog):
    j.click(j.find("Systém", "table cell", within=j.find(role="tree", within=dialog)))
    return j.find("Automaticky znovunačíst data po", "check box", dialog)


def options_from_menu(j):
    j.menu("Zobrazit", "Možnosti...")
    dialog = j.window("Možnosti")
    refresh = system_page(j, dialog)
    if not refresh.checked:
        j.click(refresh)
    j.fill(j.beside("minutách", role="spin button", within=dialog), "3")
    j.shot("options-refresh-every-three-minutes")
    j.click(j.find("OK", "push button", dialog))
    j.wait_gone("Možnosti")
    j.check(lambda: product_ini(j).get("AutoRefreshInterval") == "180000",
            "OK writes the three minutes into Product.ini (it holds %r)" % product_ini(j).get("AutoRefreshInterval"))
    j.check(lambda: product_ini(j).get("AutoRefresh") == "1", "OK writes the automatic refresh as on")
    j.check(lambda: product_ini(j).get("OneConnection") == "1", "OK keeps one connection")
    j.shot("options-taken")


def options_from_command(j):
    j.start_client("/C", "system.showOptions")
    dialog = j.window("Možnosti", timeout=journey.START_WAIT)
    system_page(j, dialog)
    j.fill(j.beside("minutách", role="spin button", within=dialog), "7")
    j.shot("options-by-command-changed")
    j.click(j.find("Storno", "push button", dialog))
    j.wait_gone("Možnosti")
    j.shot("options-cancelled")


COUNT_SQL = ("UPDATE CONF_USERSOL SET DATA = CAST(DATA AS INTEGER) + 1 "
             "WHERE USER_NAME = 'SYSDBA' AND SECTION = 'JOURNEY' AND NAME = 'CLICKS'")

UPDATE = """<?xml version="1.0" encoding="utf-8"?>
<SHORTCUTS langid="CZ"><GROUP caption="Aktualizace" hint="" color="0">
<SHORTCUT caption="Možnosti" hint="" agent="0" command="system.showOptions"/>
<SHORTCUT caption="Počítadlo" hint="" agent="0" command="system.sql"><EXTRA><![CDATA[%s]]></EXTRA></SHORTCUT>
</GROUP></SHORTCUTS>
""" % base64.b64encode(COUNT_SQL.encode()).decode()


def leave_updates(j):
    folder = os.path.join(j.root, "Common", "Updates", "Client")
    os.makedirs(folder, exist_ok=True)
    os.chmod(folder, 0o755)
    files = {}
    for name, text in (("update.sml", UPDATE), ("broken.sml", "<SHORTCUTS><GROUP")):
        files[name] = os.path.join(folder, name)
        with open(files[name], "w", encoding="utf-8") as f:
            f.write(text)
        os.chmod(files[name], 0o644)
    return files


def updates_merged(j, files):
    box = j.find(test=lambda n: "Chyba načtení zástupců" in (n.name or ""), timeout=journey.START_WAIT)
    j.shot("broken-shortcut-file-reported")
    j.check(lambda: "broken.sml" in box.name, "the warning names the broken file (%r)" % box.name)
    j.key("Return")
    j.check(lambda: not os.path.exists(files["update.sml"]), "the merged update file is deleted")
    j.check(os.path.exists(files["broken.sml"]), "the broken update file stays")
    os.remove(files["broken.sml"])  # looked at: the next start has nothing to report


def shortcut_list(j, xpath):
    found = glob.glob(os.path.join(j.root, "User", "**", "Shortcuts_*.sml"), recursive=True)
    if not found:
        return ""
    run = subprocess.run(["xmllint", "--xpath", xpath, found[0]], capture_output=True, text=True)
    return run.stdout.strip()


def shortcut_list_groups(j):
    return shortcut_list(j, "string(/SHORTCUTS/GROUP/@caption)")


def login_shortcut(j):
    return shortcut_list(j, "string(//SHORTCUT[@caption='%s']/@command)" % j.alias)


def register_with_shortcut(j):
    conns = j.connect_server()
    register = j.window("Registrace databází")
    j.click(j.find(j.alias, "table cell", register))
    create = j.find("Vytvořit zástupce", "check box", register)
    if not create.checked:
        j.click(create)
    j.shot("register-with-shortcut")
    j.click(j.find("OK", "push button", register))
    j.wait_gone("Registrace databází")
    j.find(j.alias, "table cell", conns)


def clicks(j):
    rows = j.isql("SELECT DATA FROM CONF_USERSOL WHERE USER_NAME = 'SYSDBA' AND SECTION = 'JOURNEY'")
    return int(rows[0][0]) if rows and rows[0] and rows[0][0].isdigit() else -1


def answer_sql_box(j):
    box = j.exists("Informace", timeout=1.0)
    if box is not None:
        j.key("Return")


def shortcut_column(j):
    j.login_as()
    j.isql("INSERT INTO CONF_USERSOL (USER_NAME, SOL_ID, SECTION, NAME, DATA) "
           "VALUES ('SYSDBA', 0, 'JOURNEY', 'CLICKS', '0');\nCOMMIT")
    main = j.window("Kartex4 4.0.3.0")
    button = j.find("Zástupci", "check box", main)
    if button.checked:  # shown by the desktop's settings: hidden and shown again by the button
        j.click(button)
        j.check(lambda: j.exists("Aktualizace", "push button", main, timeout=0.5) is None,
                "the button hides the shortcut column")
    j.click(button)
    j.find("Aktualizace", "push button", main)
    j.check(lambda: button.checked, "the button is down while the column shows")
    j.shot("shortcut-column-shown")
    counter = j.find("Počítadlo", "push button", main)
    j.click(counter, double=True)  # the second click comes well within the guard's 150 ms
    j.check(lambda: clicks(j) == 1, "the first click runs the shortcut's statement (the counter reads 1)")
    answer_sql_box(j)
    j.shot("shortcut-clicked-twice-ran-once")
    j.check(clicks(j) == 1, "the second click within the guard ran nothing (the counter reads %d)" % clicks(j))
    j.check(lambda: counter.sensitive, "the column takes clicks again once the statement is done")
    j.click(counter)
    j.check(lambda: clicks(j) == 2, "a later click runs it again (the counter reads 2)")
    answer_sql_box(j)


def shortcuts_window(j):
    main = j.window("Kartex4 4.0.3.0")
    j.click(j.find("Aktualizace", "push button", main), button=3)
    entry = j.popup_item("Úprava zástupců")
    j.shot("shortcut-column-menu")
    j.click(entry)
    window = j.window("Úprava zástupců")
    j.find("Aktualizace", "table cell", window)
    j.shot("shortcuts-window")
    j.click(j.find("Nová skupina", "push button", window))
    j.find("Nová skupina", "table cell", window)
    j.shot("shortcuts-window-new-group")
    j.click(j.find("OK", "push button", window))
    j.wait_gone("Úprava zástupců")
    j.find("Nová skupina", "push button", main)
    j.shot("new-group-in-the-column")


def desktop_shortcuts(j):
    """The [Special.Shortcuts] keys of the desktop files the client wrote."""
    keys = {}
    for name in glob.glob(os.path.join(j.root, "User", "**", "*.dsk"), recursive=True):
        section = None
        with open(name, encoding="utf-8", errors="replace") as f:
            for line in f:
                line = line.strip()
                if line.startswith("["):
                    section = line
                elif section == "[Special.Shortcuts]" and "=" in line:
                    key, value = line.split("=", 1)
                    keys[key] = value
    return keys


def steps(j):
    j.start_server()
    files = leave_updates(j)
    j.start_client()
    j.window("^Kartex4", exact=False)
    updates_merged(j, files)
    register_with_shortcut(j)
    shortcut_column(j)
    shortcuts_window(j)
    options_from_menu(j)
    j.menu("Databáze", "Konec")
    j.wait_client_exit()
    j.check(shortcut_list_groups(j) == "Aktualizace",
            "the user's shortcut list holds the merged group (xmllint reads %r)" % shortcut_list_groups(j))
    j.check(login_shortcut(j) == "system.loginDatabase",
            "the registered database has its login shortcut (xmllint reads %r)" % login_shortcut(j))
    j.check(shortcut_list(j, "count(/SHORTCUTS/GROUP[@caption='Nová skupina'])") == "1",
            "the shortcuts window's new group is in the user's list")
    kept = desktop_shortcuts(j)
    j.check(kept.get("ShortcutsStyle") == "2" and kept.get("ShowShortcuts") == "1" and "ItemsShow" in kept,
            "the desktop keeps the shown column's settings and its visibility (%r)" % kept)
    options_from_command(j)
    j.menu("Databáze", "Konec")
    j.wait_client_exit()
    j.check(product_ini(j).get("AutoRefreshInterval") == "180000",
            "Cancel leaves the interval at three minutes (Product.ini holds %r)" % product_ini(j).get("AutoRefreshInterval"))


journey.run(steps)
