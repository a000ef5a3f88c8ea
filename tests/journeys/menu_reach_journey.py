"""The main menu as the administrator uses it, in both interfaces: every entry the rights of a
4.x database give him is offered, the time sheet, filters, selections and locks open from
Zobrazit, the default home page names the entries he has; Zobrazit → Rozhraní nabídky takes the
navigation bar and its pages away while the menu keeps every entry and the tool bar's solutions
button names the solution and offers the solutions, and Zobrazit → Rozhraní
záložky brings them back without a restart."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import journey  # noqa: E402
import menu_rights  # noqa: E402
import menu_sweep_journey as sweep  # noqa: E402

LEVEL = 3
# What the navigation bar shows while it is there.
QUICK_SEARCH = "Rychlé hledání"


def navigation_shown(j, main):
    """The quick search box and the first page of the action panel show, and nothing covers them."""
    box = j.exists(QUICK_SEARCH, "text", main, timeout=0.5)
    page = j.exists("Nový", "page tab", main, timeout=0.5)
    return (menu_rights.on_screen(j, box) and menu_rights.on_screen(j, page) and j.sees(box, sweep.MAIN)
            and j.sees(page, sweep.MAIN))


def maximise(j, title):
    """A double click on the window's title bar, as a person maximises it."""
    for x_title, _, (cx, cy, cw, ch) in reversed(j.x_windows()):
        if j.same_window(x_title, title):
            j.xdotool(*j._pointer_to(cx + cw // 2, cy - 10), "click", "--repeat", 2, "--delay", 100, 1)
            return
    raise journey.JourneyFailed("no window %r on the screen" % title)


def home_page_top(j):
    for x_title, (fx, fy, fw, fh), _ in j.x_windows():
        if j.same_window(x_title, journey.HOME_PAGE):
            return fy
    return None


def solutions_tool(j, main, caption):
    return j.find(role="push button", within=main, test=lambda n: n.name == caption and menu_rights.on_screen(j, n))


def solutions_tool_button(j, main, caption):
    """The menu interface's tool bar names the active solution as the multifunction button did; its arrow
    offers the solutions of the journey's database."""
    x, y, w, h = j.extents(solutions_tool(j, main, caption))
    j.click_at(x + w - 5, y + h // 2)
    j.check(lambda: any("(localhost\\journey)" in (i.name or "") for m in j.popup_menus()
                        for i in j.find_all(lambda n: n.roleName == "menu item", within=m)),
            "the tool bar's solutions button offers the solutions of the journey's database")
    j.shot("menu-interface-solutions")
    j.key("Escape")


def switch_interfaces(j, main):
    j.check(lambda: navigation_shown(j, main), "the panel interface shows the navigation bar and its pages")
    caption = j.find(test=lambda n: "Multifunkční ovladač" in (n.description or "")).name
    j.menu("Zobrazit", "Rozhraní nabídky")
    j.check(lambda: not navigation_shown(j, main), "Zobrazit → Rozhraní nabídky takes the navigation bar away")
    j.shot("menu-interface")
    # The home page opened maximised: it fills the menu interface's work area, up to the tool bar below
    # the menu bar; where it does not, the person maximises it there.
    menu_bottom = max(sum(j.extents(menu_rights.top_menu(j, main, "Zobrazit"))[1::2]),
                      sum(j.extents(solutions_tool(j, main, caption))[1::2]))

    def fills():
        top = home_page_top(j)
        # Below the tool bar only the strip of window tabs (some 35 pixels) lies above it.
        return top is not None and top <= menu_bottom + 48
    try:
        j.poll("the maximised home page to fill the larger work area", fills, 3.0)
    except journey.JourneyFailed:
        maximise(j, journey.HOME_PAGE)
    j.check(fills, "the maximised home page fills the menu interface's work area")
    j.shot("menu-interface-maximised")
    solutions_tool_button(j, main, caption)
    # The menu interface has no panels: its menu keeps every entry but the desktop link.
    menu_rights.check_menus(j, main, "SYSDBA (menu interface)", LEVEL, panels=False)
    j.menu("Zobrazit", "Rozhraní záložky")
    j.check(lambda: navigation_shown(j, main),
            "Zobrazit → Rozhraní záložky brings the navigation bar and its pages back, the maximised home page "
            "below them")
    j.shot("panel-interface-again")
    menu_rights.check_pages(j, main, "SYSDBA (back in the panel interface)", LEVEL)


def database_home_page(j):
    """Zobrazit → Domovská stránka databáze over another window: a database without a page of its
    own brings the home page window (the program's default page) up in front of it."""
    window = sweep.open_entry(j, "Zobrazit", "Zámky", r"^Zámky")
    if window is None:
        return
    home = j.window(journey.HOME_PAGE)
    j.check(not j.sees(home, journey.HOME_PAGE), "the locks window covers the home page")
    j.menu("Zobrazit", "Domovská stránka databáze")
    j.check(lambda: j.sees(home, journey.HOME_PAGE) and menu_rights.WELCOME in j.text_of(home),
            "Zobrazit → Domovská stránka databáze brings up the database's home page")
    j.shot("database-home-page")
    # Its entry brings the locks window up again, and its title bar closes it.
    window = sweep.open_entry(j, "Zobrazit", "Zámky", r"^Zámky", "Zobrazit → Zámky (again)")
    if window is not None:
        sweep.close_by_button(j, window, "Zámky")


def plugin_manager(j):
    """Zobrazit → Správa doplňků: the manager speaks Czech and lists no helper library as a refused plug-in."""
    j.menu("Zobrazit", "Správa doplňků")
    dialog = j.window("Správa doplňků")
    j.check(lambda: j.exists("Nainstalované doplňky", within=dialog, timeout=0.5) is not None,
            "the plug-in manager's list is captioned Nainstalované doplňky")
    text = j.text_of(dialog)
    j.check("Invalid memory management" not in text, "the plug-in manager lists no library it cannot read (%r)"
            % text[:300])
    j.shot("plugin-manager")
    j.click(j.find("Zavřít", "push button", dialog))
    j.wait_gone("Správa doplňků")


def steps(j):
    sweep.install_solution(j)
    j.start_server()
    j.start_client()
    main = j.login_as("SYSDBA", j.password)
    sweep.part(j, "the administrator's home page", menu_rights.check_home_page, "SYSDBA", LEVEL)
    sweep.part(j, "the administrator's menus", menu_rights.check_menus, main, "SYSDBA", LEVEL)
    sweep.part(j, "the administrator's action panel", menu_rights.check_pages, main, "SYSDBA", LEVEL)
    sweep.part(j, "the windows only a start command opened", menu_rights.open_new_windows, "SYSDBA")
    sweep.part(j, "the other windows new on the menu", menu_rights.open_other_windows, "SYSDBA")
    sweep.part(j, "the database's home page", database_home_page)
    sweep.part(j, "the plug-in manager", plugin_manager)
    sweep.part(j, "the menu interface and back", switch_interfaces, main)
    j.menu("Databáze", "Konec")
    j.wait_client_exit(journey.START_WAIT)
    j.shot("ended")


if __name__ == "__main__":
    journey.run(steps)
