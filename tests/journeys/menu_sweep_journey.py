"""Every entry of the main menu as the administrator: each opens its window (its
title checked) or says why not in a message box; each window closes by its close
button and, where it should, by Escape; two open windows switch by their tabs; the
client keeps running after every step."""

import os
import re
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import journey  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
MAIN = "Kartex4 4.0.3.0"
# The journey's database, under its own alias or that of a user's list entry.
DB = r"\[localhost\\journey(_\w+)?\]"
# The reports window names the local server by the computer's name.
ANY_DB = r"\[[^\]\\]+\\journey(_\w+)?\]"

# Zobrazit: entry, the title of the window it opens, whether Escape closes it too.
VIEW_WINDOWS = [
    ("Objekty", r"^Objekty( - %s)?$" % DB, False),
    ("Třídy", r"^Třídy$", False),
    ("Správce typů objektů", r"^Správce typů objektů$", False),
    ("Vlastnosti", r"^Vlastnosti$", False),
    ("Vazby", r"^Vazby$", False),
    ("Ikony", r"^Ikony - %s$" % DB, False),
    ("Koš", r"^Koš - %s$" % DB, False),
    ("Editor úvodní stránky", r"^Editor úvodní stránky", False),
    ("Konzole serveru", r"^Konzole serveru - %s$" % DB, False),
    ("Správa zabezpečení", r"^Správa zabezpečení", False),
    # Escape without shift keys closes the search window.
    ("Hledat", r"^Hledat", True),
    ("Návrhář formulářů", r"^Návrhář formulářů", False),
    ("Záložky", r"^Záložky - %s$" % DB, False),
    ("Sestavy", r"^Přehled sestav - %s$" % ANY_DB, False),
    ("Připomenutí a zprávy", r"^Připomenutí a zprávy", False),
    ("Editor skriptů", r"^Editor skriptů", False),
    ("Možnosti...", r"^Možnosti$", True),
]

# Entries whose windows are not built yet (the README says so): choosing one
# must leave the client running; no window is expected.
NOT_BUILT = set()

# The operative store's entries open its wizard, which asks for its settings first.
STORE_ENTRIES = ["Příjem na sklad", "Výdej ze skladu", "Převod mezi sklady"]
STORE_TITLE = "Operativní sklad - journey"


def install_solution(j):
    # A database serves windows only within a solution: the operative store's, as its own tests install it.
    j.run([os.path.join(j.bin, "schemer"), "--log", os.path.join(j.root, "Logs"), "--solution",
           os.path.join(HERE, "..", "fixtures", "stockpad"), j.db], dict(j.env, ISC_PASSWORD=j.password),
          timeout=90)


def titles(j):
    return [w.name for w in j.windows()]


def new_windows(j, before):
    return [w for w in j.windows() if w.name not in before]


def message_text(j, box):
    return " ".join(j.text_of(box).split())


def press_close(j, name):
    """The close button of the title bar of the window of that title (as the window manager trims it)."""
    want = name.strip()
    for x_title, (fx, fy, fw, fh), (cx, cy, cw, ch) in reversed(j.x_windows()):
        shown = x_title.rsplit(" \u2014 ", 1)[0].strip() if " \u2014 " in x_title else ("" if x_title == "Kartex4" else x_title)
        if shown == want:
            j.click_at(fx + fw - (cx - fx) - 10, cy - 10)
            return
    raise journey.JourneyFailed("no window %r on the screen (%s)" % (name, [w[0] for w in j.x_windows()]))


def close_message(j, box):
    """Closes a message box by its OK (or only) button, else by Escape."""
    for name in ("OK", "Zavřít", "Ano"):
        button = j.exists(name, "push button", box, timeout=0.5)
        if button is not None:
            j.click(button)
            return
    j.key("Escape")


def open_entry(j, menu, entry, title, what=None, timeout=journey.WAIT):
    """Chooses the entry; returns the window of that title, or None after reading and closing the
    message box (or noting that nothing showed) in a failed check."""
    what = what or "%s → %s" % (menu, entry)
    before = titles(j)
    j.menu(menu, entry)
    found = {}

    def look():
        for w in new_windows(j, before) + j.windows():
            if re.search(title, w.name or ""):
                found["window"] = w
                return True
        others = [w for w in new_windows(j, before) if w.name != ""]
        if others:
            found["other"] = others[0]
            return True
        return False
    try:
        j.poll("a window of %s" % what, look, timeout)
    except journey.JourneyFailed as e:
        if "timed out" not in str(e):
            raise
    j.shot(re.sub(r"\W+", "-", entry))
    if "window" in found:
        j.check(True, "%s opens the window %r" % (what, found["window"].name))
        return found["window"]
    if "other" in found:
        other = found["other"]
        text = message_text(j, other)
        if other.roleName in ("dialog", "alert"):
            j.check(False, "%s opens a window titled like %r, not the box %r saying %r" %
                    (what, title, other.name, text[:200]))
            close_message(j, other)
        else:
            j.check(False, "%s opens a window titled like %r, not %r" % (what, title, other.name))
            press_close(j, other.name)
        j.poll("%r to close" % other.name, lambda: other.name not in titles(j), journey.WAIT)
        return None
    j.check(False, "%s opens a window titled like %r (windows: %s)" % (what, title, titles(j)))
    return None


def close_by_button(j, window, what):
    name = window.name
    try:
        press_close(j, name)
    except journey.JourneyFailed as e:
        print(e, flush=True)
    closed = j.check(lambda: name not in titles(j), "%s closes by its close button" % what)
    j.check(j.client_running(), "the client runs after %s closed" % what)
    if not closed:
        # Out of the way for the next entries: Escape, else the windows menu.
        j.click(window)
        j.key("Escape")
        try:
            j.poll("%r to close" % name, lambda: name not in titles(j), 3.0)
        except journey.JourneyFailed:
            j.menu("Okna", "Zavřít okno")
            j.check(lambda: name not in titles(j), "%s closes by Escape or Okna → Zavřít okno" % what)
    return closed


def close_by_escape(j, window, what):
    name = window.name
    j.click(window)
    j.key("Escape")
    closed = j.check(lambda: name not in titles(j), "%s closes by Escape" % what)
    j.check(j.client_running(), "the client runs after Escape in %s" % what)
    if not closed:
        press_close(j, name)
        j.wait_gone(name)


def name_open(j, window):
    return window.name in titles(j)


def sweep_view(j):
    for entry, title, escape in VIEW_WINDOWS:
        what = "Zobrazit → %s" % entry
        if entry in NOT_BUILT:
            j.menu("Zobrazit", entry)
            j.shot(re.sub(r"\W+", "-", entry))
            j.check(j.client_running(), "%s (not built yet) leaves the client running" % what)
            print("note: %s opens no window yet" % what, flush=True)
            continue
        window = open_entry(j, "Zobrazit", entry, title)
        if window is None:
            continue
        if not close_by_button(j, window, what) and name_open(j, window):
            continue
        if escape:
            window = open_entry(j, "Zobrazit", entry, title, what + " (again)")
            if window is not None:
                close_by_escape(j, window, what)


def active(window):
    import pyatspi
    try:
        return window.getState().contains(pyatspi.STATE_ACTIVE)
    except Exception:
        return False


def window_tab(j, main, name):
    """The window tab of that title in the strip under the tool bar."""
    return j.exists(name, "page tab", main, timeout=3.0,
                    test=lambda n: n.parent.roleName == "page tab list" and j.extents(n)[1] > 60)


def click_tab(j, main, name):
    """Clicks the window's tab where it shows; true when its window is then the active one."""
    tab = window_tab(j, main, name)
    if tab is None:
        return False
    j.click(tab)
    window = j.window(name)
    try:
        j.poll("the window %r to be active" % name, lambda: active(window), 3.0)
        return True
    except journey.JourneyFailed as e:
        if "timed out" not in str(e):
            raise
        return False


# Windows the window manager's close request (the title bar) closed used to stay
# hidden under Okna, and the next Zobrazit entry made a second copy.
CLOSED_BY_TITLE_BAR = [
    ("Výběry", r"^Výběry"), ("Zámky", r"^Zámky"), ("Koš", r"^Koš"), ("Hledat", r"^Hledat"),
    ("Záložky", r"^Záložky - "), ("Připomenutí a zprávy", r"^Připomenutí a zprávy"),
    ("Knihovna řešení", r"^Knihovna řešení"),
]


def okna_lists(j, main, title, shot=None):
    """How many entries of the Okna menu name a window titled like that (a screenshot of the open menu when named)."""
    okna = j.find("Okna", "menu item", main, test=lambda n: n.parent.roleName == "menu bar")
    j.click(okna)
    j.poll("the Okna menu", lambda: j.exists("Zavřít všechna okna", within=okna, timeout=0.3) is not None)
    items = j.find_all(lambda n: n.roleName.endswith("menu item") and re.search(title, n.name or ""), within=okna)
    if shot:
        j.shot(shot)
    j.key("Escape")
    return len(items)


def close_by_title_bar(j, main):
    """Each window closed by its title bar leaves Okna; its entry opens one window again."""
    for entry, title in CLOSED_BY_TITLE_BAR:
        what = "Zobrazit → %s" % entry
        window = open_entry(j, "Zobrazit", entry, title)
        if window is None:
            continue
        j.check(okna_lists(j, main, title) == 1, "Okna lists the open window of %s" % what)
        if not close_by_button(j, window, what):
            continue
        shot = "okna-closed-" + re.sub(r"\W+", "-", entry)
        j.check(okna_lists(j, main, title, shot) == 0, "Okna no longer lists the window of %s closed by its title bar" % what)
        again = open_entry(j, "Zobrazit", entry, title, what + " (again)")
        j.shot("again-" + re.sub(r"\W+", "-", entry))
        count = okna_lists(j, main, title)
        j.check(count == 1, "%s opens one window of its kind again (Okna lists %d)" % (what, count))
        if again is not None:
            close_by_button(j, again, what + " (again)")


def switch_by_tabs(j, main):
    """Two windows in the tab strip: a click on a tab brings its window up."""
    names = []
    for entry, title in (("Třídy", r"^Třídy$"), ("Vlastnosti", r"^Vlastnosti$")):
        window = open_entry(j, "Zobrazit", entry, title)
        if window is not None:
            names.append(window.name)
    if len(names) < 2:
        return
    for name in names:
        j.check(lambda: window_tab(j, main, name) is not None, "the window tabs show %r" % name)
    for name in (names[0], names[1], names[0]):
        clicked = click_tab(j, main, name)
        j.check(clicked and j.sees(j.window(name), name), "a click on the tab of %r brings its window up" % name)
        j.shot("tab-" + re.sub(r"\W+", "-", name))
    j.menu("Okna", "Zavřít všechna okna")
    for name in names:
        j.check(lambda: name not in titles(j), "Okna → Zavřít všechna okna closes %r" % name)
        j.check(lambda: window_tab(j, main, name) is None, "its tab is gone with %r" % name)


def main_shown(j):
    import subprocess
    r = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^%s" % re.escape(MAIN)], env=j.env,
                       capture_output=True, text=True)
    return bool(r.stdout.strip())


def sweep_windows_menu(j, main):
    """Okna: its arrangement entries keep the client running; the window list names the open window."""
    window = open_entry(j, "Zobrazit", "Třídy", r"^Třídy$")
    for entry in ("Minimalizovat vše", "Obnovit vše", "Uspořádat vedle sebe", "Záložky oken",
                  "Skrýt záložky oken"):
        j.menu("Okna", entry)
        j.shot("okna-" + re.sub(r"\W+", "-", entry))
        j.check(j.client_running(), "the client runs after Okna → %s" % entry)
        if not j.check(lambda: main_shown(j), "the main window stays on the screen after Okna → %s" % entry):
            # The person brings the main window back from the task bar.
            j.xdotool("search", "--name", "^%s" % re.escape(MAIN), "windowactivate", "--sync")
            j.poll("the main window back", lambda: main_shown(j), journey.WAIT)
    if window is not None:
        okna = j.find("Okna", "menu item", main, test=lambda n: n.parent.roleName == "menu bar")
        j.click(okna)
        listed = j.exists("Třídy", "radio menu item", okna, timeout=3.0) or j.exists("Třídy", within=okna, timeout=1.0)
        j.check(listed is not None, "the Okna menu lists the open window Třídy")
        j.key("Escape")
        j.menu("Okna", "Zavřít okno")
        j.check(lambda: "Třídy" not in titles(j), "Okna → Zavřít okno closes the active window")
    for entry in ("Zavřít vše", "Zavřít všechna okna"):
        open_entry(j, "Zobrazit", "Vazby", r"^Vazby$")
        j.menu("Okna", entry)
        j.check(lambda: "Vazby" not in titles(j), "Okna → %s closes the open window" % entry)
        j.check(j.client_running(), "the client runs after Okna → %s" % entry)


def sweep_relation_editor(j):
    """The relation list's Nový opens the relation editor."""
    relations = open_entry(j, "Zobrazit", "Vazby", r"^Vazby$")
    if relations is None:
        return
    j.click(j.find("Nový", "push button", relations))
    editor = j.check(lambda: j.exists("Vazba", timeout=0.5) is not None, "Vazby → Nový opens the relation editor")
    j.shot("relation-editor")
    if editor:
        close_by_button(j, j.window("Vazba"), "the relation editor")
    close_by_button(j, j.window("Vazby"), "Vazby")


def no_reminders(j, timeout):
    return j.exists(role="label", timeout=timeout, test=lambda n: "Žádná připomenutí" in (n.name or ""))


def sweep_reminders_popup(j):
    """The reminders popup says there are none, and goes by its close button."""
    j.menu("Zobrazit", "Vyskakovací okénko připomínek")
    text = no_reminders(j, journey.WAIT)
    j.check(text is not None, "Zobrazit → Vyskakovací okénko připomínek shows the reminders popup")
    j.shot("reminders-popup")
    if text is not None:
        j.click(j.find(role="push button", within=text.parent, test=lambda n: n.description == "Zavřít"))
        j.check(lambda: no_reminders(j, 0.3) is None, "the reminders popup closes by its close button")
        j.shot("reminders-popup-closed")
    j.check(j.client_running(), "the client runs after the reminders popup")


def sweep_store(j):
    for entry in STORE_ENTRIES:
        what = "Operativní sklad → %s" % entry
        wizard = open_entry(j, "Operativní sklad", entry, "^%s$" % re.escape(STORE_TITLE), timeout=journey.START_WAIT)
        if wizard is None:
            continue
        # A first start has no settings yet: the wizard asks for them; leaving them unsaved closes it.
        leave = j.exists("Neukládat", "push button", wizard, timeout=journey.START_WAIT)
        if j.check(leave is not None, "%s asks for the store's settings first" % what):
            j.click(leave)
        else:
            press_close(j, STORE_TITLE)
        j.check(lambda: STORE_TITLE not in titles(j), "%s: the wizard closes" % what)
        j.check(j.client_running(), "the client runs after %s" % what)


def sweep_help(j):
    # O programu opens the versions window on its first page; it closes by its button.
    before = titles(j)
    j.menu("Nápověda", "O programu")
    box = j.poll("the versions window", lambda: (new_windows(j, before) or [None])[0], journey.WAIT)
    j.shot("about")
    print("versions window %r: %r" % (box.name, message_text(j, box)[:300]), flush=True)
    j.click(j.find("Zavřít", "push button", box))
    j.check(lambda: box.name not in titles(j), "Nápověda → O programu: the versions window closes by Zavřít")
    for entry in ("Aktualizace", "Obsah nápovědy", "Kontextová nápověda"):
        before = titles(j)
        j.menu("Nápověda", entry)
        time.sleep(1.5)  # a help window or an error box may follow, or nothing at all
        new = new_windows(j, before)
        j.shot("help-" + re.sub(r"\W+", "-", entry))
        for w in new:
            print("Nápověda → %s shows %s %r: %r" % (entry, w.roleName, w.name, message_text(j, w)[:300]), flush=True)
            close_message(j, w)
            j.check(lambda: w.name not in titles(j), "Nápověda → %s: %r closes" % (entry, w.name))
        j.check(j.client_running(), "the client runs after Nápověda → %s" % entry)


def sweep_databases(j, main):
    conns = "Spojení"
    j.menu("Databáze", "Připojení k databázím")
    window = j.window(conns)
    j.check(lambda: j.sees(window, conns), "Databáze → Připojení k databázím brings the connections window up")
    # The open-database menu lists the logged-in database; a click on it would log it out.
    item = j.menu("Databáze", "Otevřít databázi")
    listed = j.exists("journey", within=item, timeout=3.0, exact=False)
    j.shot("open-database-menu")
    j.check(listed is not None, "Databáze → Otevřít databázi lists the journey's database")
    j.key("Escape")
    j.key("Escape")


def part(j, what, fn, *args):
    """One part of the sweep; a part that cannot go on is a failed check, a crash ends the journey."""
    try:
        fn(j, *args)
    except journey.JourneyFailed as e:
        if "crashed" in str(e) or "ended with" in str(e) or "ran over" in str(e):
            raise
        j.check(False, "%s goes through (%s)" % (what, str(e).splitlines()[0][:200]))
        for _ in range(2):
            j.key("Escape")


def steps(j):
    install_solution(j)
    j.start_server()
    j.start_client()
    main = j.login_as("SYSDBA", j.password)
    j.window("Domovská stránka", journey.START_WAIT)
    j.shot("logged-in")
    # The views open within the database's solution, the one it has installed.
    part(j, "the Zobrazit menu", sweep_view)
    part(j, "the relation editor", sweep_relation_editor)
    part(j, "the Operativní sklad menu", sweep_store)
    part(j, "the Nápověda menu", sweep_help)
    part(j, "the Databáze menu", sweep_databases, main)
    part(j, "windows closed by their title bar", close_by_title_bar, main)
    part(j, "switching windows by their tabs", switch_by_tabs, main)
    part(j, "the Okna menu", sweep_windows_menu, main)
    part(j, "the reminders popup", sweep_reminders_popup)
    j.menu("Databáze", "Konec")
    j.wait_client_exit(journey.START_WAIT)
    j.shot("client-ended")


if __name__ == "__main__":
    journey.run(steps)
