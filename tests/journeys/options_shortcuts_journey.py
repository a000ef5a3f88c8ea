"""The options as a user changes them: Zobrazit → Možnosti... takes an automatic
refresh every three minutes into Product.ini with one connection kept; the
client started with /C system.showOptions opens the same dialog, and Cancel
there leaves the options as they were."""

import glob
import os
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


def steps(j):
    j.start_server()
    j.start_client()
    j.window("^Kartex4", exact=False)
    options_from_menu(j)
    j.menu("Databáze", "Konec")
    j.wait_client_exit()
    options_from_command(j)
    j.menu("Databáze", "Konec")
    j.wait_client_exit()
    j.check(product_ini(j).get("AutoRefreshInterval") == "180000",
            "Cancel leaves the interval at three minutes (Product.ini holds %r)" % product_ini(j).get("AutoRefreshInterval"))


journey.run(steps)
