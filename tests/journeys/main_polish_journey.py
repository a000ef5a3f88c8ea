"""The main window as a new administrator sees it: the multifunction button names
the solution the login works in and the one he picks, and names the other databases of its
menu by server and alias; the options dialog names
its first page at once; the server console's side bar shows its captions whole;
the home page editor offers the administrator's buttons to him and the user's to a
user; and the language switch puts the whole main window into English and back
into Czech. The options' colours page names the windows it colours, in either language."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import journey  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
SOLUTION = os.path.join(HERE, "..", "..", "data", "solutions", "kartoteka")
MAIN = "Kartex4 4.0.3.0"
KARTOTEKA = "KARTOTEKA, Kartotéka"
# More entries of the server's list, on the same server as the journey's database.
OTHER_ALIASES = ["journey_druha", "journey_treti"]
COLOURS_CZ = ["Datová okna", "Témata", "Správa zabezpečení", "Hlavní okno", "Pozadí časového plánu"]
COLOURS_EN = ["Data windows", "Themes", "Security manager", "Main window", "Time sheet background"]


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
    other_databases(j)


def other_databases(j):
    """The databases not logged in wait in the menu's "?" submenu, each named by its server and alias."""
    j.open_solutions_menu()
    submenu = j.popup_item("?")
    j.click(submenu)
    for alias in OTHER_ALIASES:
        j.popup_item("localhost\\%s" % alias)
    j.shot("solutions-menu-other-databases")
    items = [(i.name or "").strip() for i in submenu.children if i.roleName == "menu item"]
    j.check(len(items) == len(set(items)), "each other database has a name of its own (%r)" % items)
    j.key("Escape")
    j.key("Escape")


def options(j):
    j.menu("Zobrazit", "Možnosti...")
    dialog = j.window("Možnosti")
    tree = j.find(role="tree", within=dialog)
    first = j.find(role="table cell", within=tree, test=lambda n: bool(n.name))
    j.check(lambda: j.exists(first.name, "label", dialog) is not None,
            "the options dialog names its first page %r above it at once" % first.name)
    j.shot("options-first-page")
    colours(j, dialog, "Barvy", COLOURS_CZ)
    j.key("Escape")
    j.wait_gone("Možnosti")


def colours(j, dialog, page, captions):
    """The colours page names the windows its colour pickers colour, not the pickers."""
    j.click(j.find(page, "table cell", within=j.find(role="tree", within=dialog)))
    for caption in captions:
        j.find(caption, "label", dialog)
    raw = [n.name for n in j.find_all(lambda n: n.roleName == "label" and (n.name or "").startswith(("WColor", "TSColor")),
                                      within=dialog)]
    j.check(not raw, "no colour picker is labelled with its control's name (%r)" % raw)
    j.shot("options-colours-" + page.lower())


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


def home_page_editor(j, admin):
    """The administrator opens a user's home page; a user opens one of the home page templates."""
    who, mine, other = ("administrator", "Úvodní stránka uživatele", "Otevřít") if admin else \
        ("user", "Otevřít", "Úvodní stránka uživatele")
    j.menu("Zobrazit", "Editor úvodní stránky")
    win = j.window(r"^Editor úvodní stránky", exact=False)
    j.check(lambda: j.exists(mine, "push button", win) is not None, "the %s's home page editor offers %r" % (who, mine))
    j.check(j.exists(other, "push button", win, timeout=2.0) is None,
            "the %s's home page editor does not offer %r" % (who, other))
    j.shot("home-page-editor-" + who)
    j.close_button(win.name)
    j.wait_gone(win.name)


def user_session(j):
    # A user without a role, as the security manager leaves him, under a database list entry of his own.
    j.isql("create user JOE password 'joe1'; commit; insert into SECURITY_USERS (USER_NAME, NAME) "
           "values ('JOE', 'Joe')")
    j.list_database("journey_joe", "JOE", "joe1")
    j.start_client()
    j.login_as("JOE", "joe1", alias="journey_joe")
    home_page_editor(j, admin=False)
    j.menu("Databáze", "Konec")
    j.wait_client_exit(journey.START_WAIT)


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
    for item in ("Objects", "Crossroad", "Language", "Menu interface", "Database home page", "Desktop link",
                 "Localisation check"):
        j.check(lambda: j.exists(item, "menu item", view) is not None, "the View menu offers %r in English" % item)
    j.shot("english-view-menu")
    j.key("Escape")
    j.check(lambda: solutions_button(j).name == KARTOTEKA, "the solution stays on the button in English")
    j.shot("english-main-window")
    j.menu("View", "Options...")
    dialog = j.window("Options")
    colours(j, dialog, "Colours", COLOURS_EN)
    j.key("Escape")
    j.wait_gone("Options")
    j.menu("View", "Language", "Čeština")
    j.check(lambda: j.exists("Zobrazit", "menu item", main) is not None, "the switch back puts the menu into Czech")


def desktop_item(j):
    """Before a database is logged in (a 4.x database's rights hide it) the View menu offers to save a
    window to the desktop, in the language just chosen."""
    main = j.window(MAIN)
    for switch, menu, item in ((("Zobrazit", "Jazyk", "English"), "View", "Save the window to the desktop"),
                               (("View", "Language", "Čeština"), "Zobrazit", "Uložit okno do plochy")):
        j.menu(*switch)
        top = j.find(menu, "menu item", main, test=lambda n: n.parent.roleName == "menu bar")
        j.click(top)
        j.check(lambda: j.exists(item, "menu item", top) is not None, "the %s menu offers %r" % (menu, item))
        j.shot("desktop-item-" + menu.lower())
        j.key("Escape")


def connections_beside_shortcuts(j, main):
    """The connections window stands right of the shortcut column, whose group bar stays whole, though the
    column widens after the start."""
    j.menu("Databáze", "Připojení k databázím")
    conns = j.window("Spojení", exact=False)
    x = j.extents(conns)[0]
    bars = [n for n in j.find_all(lambda n: n.name == "journey" and n.roleName != "table cell", within=main)
            if j.extents(n)[0] < x]
    j.check(bars, "the shortcut column shows the group of the database")
    right = max(j.extents(n)[0] + j.extents(n)[2] for n in bars)
    j.check(right <= x, "the connections window (at %d) leaves the column's group bar (to %d) whole" % (x, right),
            timeout=0)
    j.shot("connections-beside-shortcuts")


def steps(j):
    for alias in OTHER_ALIASES:
        j.list_database(alias, "SYSDBA", j.password)
    j.start_server()
    j.start_client()
    desktop_item(j)
    main = j.login_as()
    connections_beside_shortcuts(j, main)
    solutions(j)
    options(j)
    console(j)
    home_page_editor(j, admin=True)
    language(j, main)
    j.menu("Databáze", "Konec")
    j.wait_client_exit()
    user_session(j)


journey.run(steps, solutions=[SOLUTION])
