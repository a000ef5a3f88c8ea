"""The main window as a new administrator sees it: the multifunction button names
the solution the login works in and the one he picks; the options dialog names
its first page at once; the server console's side bar shows its captions whole;
the home page editor offers only the administrator's buttons; and the language
switch puts the whole main window into English and back into Czech."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import journey  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
SOLUTION = os.path.join(HERE, "..", "..", "data", "solutions", "kartoteka")
MAIN = "Kartex4 4.0.3.0"
KARTOTEKA = "KARTOTEKA, Kartotéka"


def solutions_button(j):
    return j.find(role="filler", test=lambda n: "Multifunkční ovladač" in (n.description or "")
                  or "Multi-function controller" in (n.description or ""))


def solutions(j):
    button = solutions_button(j)
    j.check(lambda: button.name == KARTOTEKA,
            "after the login the multifunction button names the active solution %r (it reads %r)"
            % (KARTOTEKA, button.name))
    j.choose_solution("KARTOTEKA - Kartotéka (localhost\\%s)" % j.alias)
    j.check(lambda: solutions_button(j).name == KARTOTEKA,
            "the chosen solution stays on the button (it reads %r)" % solutions_button(j).name)
    j.shot("solutions-button")


def options(j):
    j.menu("Zobrazit", "Možnosti...")
    dialog = j.window("Možnosti")
    tree = j.find(role="tree", within=dialog)
    first = j.find(role="table cell", within=tree, test=lambda n: bool(n.name))
    j.check(lambda: j.exists(first.name, "label", dialog) is not None,
            "the options dialog names its first page %r above it at once" % first.name)
    j.shot("options-first-page")
    j.key("Escape")
    j.wait_gone("Možnosti")


def console(j):
    j.menu("Zobrazit", "Konzole serveru")
    win = j.window(r"^Konzole serveru - ", exact=False)
    j.shot("server-console")
    header = j.find("Obecné", "push button", win)
    # The side bar's visible part: its group's holder's view port.
    view = header.parent.parent.parent
    vx, vy, vw, vh = j.extents(view)
    for caption in ("Obecné", "Provést", "Datový režim"):
        # The side bar's entry, not the tool bar's button of the same action.
        button = j.find(caption, within=view, test=lambda n: n.roleName in ("push button", "check box"))
        x, y, w, h = j.extents(button)
        j.check(x + w <= vx + vw, "the console's side bar shows %r whole (the entry ends at %d, the bar at %d)"
                % (caption, x + w, vx + vw))
    j.close_button(win.name)
    j.wait_gone(win.name)


def home_page_editor(j):
    j.menu("Zobrazit", "Editor úvodní stránky")
    win = j.window(r"^Editor úvodní stránky", exact=False)
    j.find("Úvodní stránka uživatele", "push button", win)
    j.check(j.exists("Otevřít", "push button", win, timeout=2.0) is None,
            "the administrator's home page editor offers no Open (of the user mode)")
    j.shot("home-page-editor-administrator")
    j.close_button(win.name)
    j.wait_gone(win.name)


def language(j, main):
    j.menu("Zobrazit", "Jazyk", "English")
    english = ["Databases", "View", "Windows", "Help"]
    bar = j.find(role="menu bar", within=main)
    j.check(lambda: all(name in [m.name for m in bar.children] for name in english),
            "after the switch to English the menu bar reads %s (it reads %s)"
            % (english, [m.name for m in bar.children]))
    j.check(lambda: j.exists("New", "page tab", main) is not None, "the navigation pages are English")
    for entry in ("Crossroad", "Window tabs"):
        j.check(lambda: j.exists(entry, within=main, test=lambda n: n.roleName in ("push button", "check box",
                                                                                   "toggle button")) is not None,
                "the settings panel offers %r in English" % entry)
    j.click(j.find("View", "menu item", main, test=lambda n: n.parent.roleName == "menu bar"))
    view = j.find("View", "menu item", main, test=lambda n: n.parent.roleName == "menu bar")
    for item in ("Objects", "Crossroad", "Language", "Menu interface"):
        j.check(lambda: j.exists(item, "menu item", view) is not None, "the View menu offers %r in English" % item)
    j.shot("english-view-menu")
    j.key("Escape")
    j.check(lambda: solutions_button(j).name == KARTOTEKA, "the solution stays on the button in English")
    j.shot("english-main-window")
    j.menu("View", "Language", "Čeština")
    j.check(lambda: j.exists("Zobrazit", "menu item", main) is not None, "the switch back puts the menu into Czech")


def steps(j):
    j.start_server()
    j.start_client()
    main = j.login_as()
    solutions(j)
    options(j)
    console(j)
    home_page_editor(j)
    language(j, main)
    j.menu("Databáze", "Konec")
    j.wait_client_exit()


journey.run(steps, solutions=[SOLUTION])
