"""What the main menu offers on a 4.x database at each security level, and the checks the journeys
of the administrator, a clerk and a user without a role make of it: the entries of the menus and
the action panel's pages the user may see are there, the others are not; the windows that only a
start command opened once open from Zobrazit; the default home page names only entries the user
has."""

import re

import journey

ALL = 0      # every user
ABOVE_0 = 1  # users above level 0
ADMIN = 3    # administrators only
NEVER = None

# (menu, entry, the lowest level that sees it) for every action the rights of a 4.x database name.
ENTRIES = [
    ("Nápověda", "O programu", ALL),
    ("Databáze", "Konec", ALL),
    ("Nápověda", "Obsah nápovědy", ALL),
    ("Nápověda", "Stránky produktu", ALL),
    ("Nápověda", "Stránky výrobce", ALL),
    ("Nápověda", "Nápověda v rozcestníku", ALL),
    ("Zobrazit", "Možnosti...", ALL),
    ("Databáze", "Připojení k databázím", ALL),
    ("Okna", "Zavřít všechna okna", ALL),
    ("Zobrazit", "Sestavy", ALL),
    ("Zobrazit", "Časový plán", ALL),
    ("Zobrazit", "Hledat", ALL),
    ("Zobrazit", "Záložky", ALL),
    ("Zobrazit", "Správa doplňků", ALL),
    ("Zobrazit", "Rozcestník", ALL),
    ("Zobrazit", "Filtry", ALL),
    ("Zobrazit", "Výběry", ALL),
    ("Zobrazit", "Koš", ALL),
    ("Zobrazit", "Přejít na objekt...", ALL),
    ("Zobrazit", "Připomenutí a zprávy", ALL),
    ("Zobrazit", "Synchronizovat s Outlookem", ALL),
    ("Zobrazit", "Glimpet", ALL),
    ("Zobrazit", "Domů", ALL),
    ("Zobrazit", "Konzole zpráv", ALL),
    ("Zobrazit", "Domovská stránka databáze", ALL),
    ("Zobrazit", "Přihlásit", ALL),
    ("Zobrazit", "Odhlásit", ALL),
    ("Zobrazit", "Databáze", ALL),
    ("Zobrazit", "Nastavení akcí", ALL),
    ("Zobrazit", "Uložit plochu jako...", NEVER),
    ("Zobrazit", "Smazat plochu", NEVER),
    ("Zobrazit", "Uložit okno do plochy", NEVER),
    ("Zobrazit", "Konzole serveru", ABOVE_0),
    ("Zobrazit", "Ikony", ABOVE_0),
    ("Zobrazit", "Vlastnosti", ABOVE_0),
    ("Zobrazit", "Vazby", ABOVE_0),
    ("Zobrazit", "Třídy", ABOVE_0),
    ("Zobrazit", "Objekty", ABOVE_0),
    ("Zobrazit", "Návrhář formulářů", ABOVE_0),
    ("Zobrazit", "Správce typů objektů", ABOVE_0),
    ("Zobrazit", "Nahrát šablony", ABOVE_0),
    ("Zobrazit", "Knihovna řešení", ABOVE_0),
    ("Zobrazit", "Import dat", ABOVE_0),
    ("Zobrazit", "Export dat", ABOVE_0),
    ("Zobrazit", "Editor skriptů", ABOVE_0),
    ("Zobrazit", "Plánované úlohy", ABOVE_0),
    ("Zobrazit", "Kontrola lokalizace", ABOVE_0),
    ("Zobrazit", "Správa zabezpečení", ADMIN),
    ("Zobrazit", "KxMngr4", ADMIN),
    ("Zobrazit", "Zástupce plochy", ALL),
    # Not named by the rights: every user has it.
    ("Zobrazit", "Zámky", ALL),
    # The saved desktops: left off while there is none (the journeys save none).
    ("Zobrazit", "Plochy", NEVER),
]
# Offered in the panel interface only.
PANEL_ONLY = {"Zástupce plochy"}
# The action panel's pages and the lowest level that shows each.
PAGES = {"Nový": ALL, "Návrh": 2, "Správa": ADMIN}

# The windows that only a start command opened: entry, the title of its window.
NEW_WINDOWS = [
    ("Časový plán", r"^Časový plán"),
    ("Filtry", r"^Filtry"),
    ("Výběry", r"^Výběry"),
    ("Zámky", r"^Zámky"),
]

# The other entries the menu offers now, each opening a window or a box of its own (the
# companion programs and the desktop link are left alone: they start programs or need a saved
# desktop).
OTHER_WINDOWS = ["Přejít na objekt...", "Konzole zpráv", "Správa doplňků", "Plánované úlohy", "Import dat",
                 "Export dat", "Nahrát šablony", "Kontrola lokalizace", "Synchronizovat s Outlookem"]
# Entries that show a page in the crossroad panel: the page's tab, a control that page shows and
# one it does not (the information page has the crossroad page's buttons but "Zvětšit").
CROSSROAD_ENTRIES = [("Nápověda", "Nápověda v rozcestníku", "Help", "Auto", None),
                     ("Zobrazit", "Domovská stránka databáze", "Info", "Domů", "Zvětšit")]

# The default home page: the entries it names and the level that has them.
HOME_PAGE_LINES = [
    ("Zobrazit → Objekty", ABOVE_0),
    ("Zobrazit → Třídy, Vlastnosti, Vazby", ABOVE_0),
    ("Zobrazit → Správa zabezpečení", ADMIN),
    ("Zobrazit → Hledat", ALL),
    ("Zobrazit → Časový plán", ALL),
    ("Zobrazit → Filtry", ALL),
    ("Zobrazit → Výběry", ALL),
]
WELCOME = "Vítejte v systému Kartex"


def sees(needs, level, entry=None, panels=True):
    return needs is not None and level >= needs and (panels or entry not in PANEL_ONLY)


def top_menu(j, main, name):
    return j.find(name, "menu item", main, test=lambda n: n.parent.roleName == "menu bar")


def offered(j, menu, entry):
    return j.exists(entry, within=menu, timeout=0.3) is not None


def check_menus(j, main, who, level, panels=True):
    """Every entry of the list is offered exactly where the level (and the interface) sees it, menu by
    menu."""
    for name in sorted({m for m, _, _ in ENTRIES}):
        j.menu(name)
        menu = top_menu(j, main, name)
        j.poll("the %s menu" % name, lambda: j._menu_open(menu))
        j.shot("%s-menu-%s" % (who.lower(), re.sub(r"\W+", "-", name)))
        for m, entry, needs in ENTRIES:
            if m != name:
                continue
            want = sees(needs, level, entry, panels)
            j.check(offered(j, menu, entry) == want, "%s (level %d) %s %s → %s" %
                    (who, level, "is offered" if want else "is not offered", name, entry))
        j.key("Escape")


def on_screen(j, tab):
    """A hidden page keeps its tab in the accessibility tree, with no place on the screen."""
    try:
        return tab is not None and j.extents(tab)[2] > 0
    except NotImplementedError:
        return False


def check_pages(j, main, who, level):
    for page, needs in PAGES.items():
        shown = on_screen(j, j.exists(page, "page tab", main, timeout=0.5))
        j.check(shown == sees(needs, level), "%s (level %d) %s the action panel's page %s" %
                (who, level, "sees" if sees(needs, level) else "does not see", page))


def open_new_windows(j, who):
    """Each window that only a start command opened comes from Zobrazit and closes again."""
    import menu_sweep_journey as sweep
    for entry, title in NEW_WINDOWS:
        window = sweep.open_entry(j, "Zobrazit", entry, title, "%s: Zobrazit → %s" % (who, entry),
                                  timeout=journey.START_WAIT)
        if window is not None:
            j.shot("%s-%s" % (who.lower(), re.sub(r"\W+", "-", entry)))
            sweep.close_by_button(j, window, "%s: %s" % (who, entry))


def check_home_page(j, who, level):
    """The default home page sends the user only to entries of his own menu."""
    home = j.window(journey.HOME_PAGE, journey.START_WAIT)
    j.check(lambda: WELCOME in j.text_of(home), "%s: the home page shows the program's default page" % who)
    text = j.text_of(home)
    j.shot("%s-home-page" % who.lower())
    for line, needs in HOME_PAGE_LINES:
        want = sees(needs, level)
        j.check((line in text) == want, "%s (level %d): the home page %s %s" %
                (who, level, "names" if want else "does not name", line))


def close_new_windows(j, before, what):
    """Closes what the entry brought up, a box by its button, a window by Escape or its close button."""
    import menu_sweep_journey as sweep
    for _ in range(4):
        new = [w for w in sweep.new_windows(j, before) if w.name]
        if not new:
            return
        w = new[-1]
        print("%s shows %s %r: %r" % (what, w.roleName, w.name, sweep.message_text(j, w)[:200]), flush=True)
        if w.roleName in ("dialog", "alert", "file chooser"):
            sweep.close_message(j, w)
        else:
            j.key("Escape")
        try:
            j.poll("%r to close" % w.name, lambda: w.name not in sweep.titles(j), 3.0)
        except journey.JourneyFailed:
            sweep.press_close(j, w.name)
        j.check(lambda: w.name not in sweep.titles(j), "%s: %r closes" % (what, w.name))


def open_other_windows(j, who):
    """Each other new entry brings up a window or a box, which closes again; the client goes on."""
    import menu_sweep_journey as sweep
    for entry in OTHER_WINDOWS:
        what = "%s: Zobrazit → %s" % (who, entry)
        before = sweep.titles(j)
        j.menu("Zobrazit", entry)
        shown = j.check(lambda: [w for w in sweep.new_windows(j, before) if w.name], "%s opens a window" % what)
        j.shot("%s-%s" % (who.lower(), re.sub(r"\W+", "-", entry)))
        if shown:
            close_new_windows(j, before, what)
        j.check(j.client_running(), "the client runs after %s" % what)
    for menu, entry, page, own, other in CROSSROAD_ENTRIES:
        what = "%s: %s → %s" % (who, menu, entry)
        j.menu(menu, entry)
        j.check(lambda: on_screen(j, j.exists(page, "page tab", timeout=0.5)) and
                on_screen(j, j.exists(own, timeout=0.5)) and (other is None or j.exists(other, timeout=0.3) is None),
                "%s shows the crossroad's %s page" % (what, page))
        j.shot("%s-%s" % (who.lower(), re.sub(r"\W+", "-", entry)))
