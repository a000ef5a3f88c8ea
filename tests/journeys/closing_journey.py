"""Closing and coming back: three windows opened, a log-out and a new login, the
client ended with its windows open; the next start restores the main window and
the connections window where they were, and the login brings the home page back."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import journey  # noqa: E402

MAIN = "Kartex4 4.0.3.0"
# Zobrazit's items that open the windows.
ITEMS = ("Třídy", "Vlastnosti", "Koš")


def status_user(j, main):
    """The status bar's label that names the logged-in user, or None."""
    return j.exists(role="label", within=main, timeout=0.5,
                    test=lambda n: n.name.startswith("SYSDBA,"))


def home_page_active(j):
    # The home page opens after the login and takes the focus; a menu opened before would close.
    import pyatspi
    home = j.window("Domovská stránka")
    j.poll("the home page to be active", lambda: home.getState().contains(pyatspi.STATE_ACTIVE))


def titles(j):
    """The titles of the windows the window manager shows, without the program's name."""
    return sorted(t.split(" \u2014 ")[0] for t, _, _ in j.x_windows())


def open_windows(j):
    """Opens the three windows by the menu; returns the titles of the new windows."""
    before = titles(j)
    for item in ITEMS:
        count = len(titles(j))
        j.menu("Zobrazit", item)
        j.poll("a window of %r" % item, lambda: len(titles(j)) > count)
    j.shot("three-windows")
    new = list(titles(j))
    for t in before:
        new.remove(t)
    print("windows opened: %s" % new, flush=True)
    return new


def conns_place(j):
    """The connections window's frame on the screen, or None."""
    return next((frame for t, frame, _ in j.x_windows() if t.split(" \u2014 ")[0] == "Spojení"), None)


def shows(j, wanted):
    have = titles(j)
    for t in wanted:
        if t not in have:
            return False
        have.remove(t)
    return True


def steps(j):
    j.start_server()
    j.start_client()
    main = j.login_as("SYSDBA")
    home_page_active(j)
    j.shot("logged-in")
    opened = open_windows(j)
    j.check(len(opened) == 3, "the objects, classes and recycle bin windows show (%s)" % opened)
    j.check(any(t.startswith("Třídy") for t in opened) and any(t.startswith("Koš") for t in opened),
            "the classes and recycle bin windows carry their names (%s)" % opened)

    # Log out by the menu: the status bar no longer names the user.
    j.menu("Zobrazit", "Odhlásit")
    j.poll("the log-out", lambda: status_user(j, main) is None)
    j.shot("logged-out")

    # And in again, by the connections window as before: the menu brings it
    # up from under the three windows.
    j.menu("Databáze", "Připojení k databázím")
    j.poll("the connections window on top", lambda: j.sees(j.window("Spojení"), "Spojení"))
    main = j.login_as("SYSDBA")
    j.shot("logged-in-again")
    # The home page stayed open through the log-out; it is not opened twice.
    j.check(lambda: status_user(j, main), "the client is logged in again")
    j.window("Domovská stránka")
    if not shows(j, opened):
        opened = open_windows(j)
    j.check(shows(j, opened), "three windows are open before the end (%s)" % titles(j))

    # Databáze → Konec with the three windows open.
    place = conns_place(j)
    j.menu("Databáze", "Konec")
    j.wait_client_exit()
    j.shot("client-ended")

    # The next start brings back what the start-up load restores: the main window, the
    # connections window where it was, and, once the user logs in, the home page; the
    # other windows of the last desktop open on later loads only, and a desktop without a
    # name of its own logs in nothing by itself.
    before = place
    j.start_client()
    main = j.window(MAIN)
    j.check(lambda: j.sees(j.window("Spojení"), "Spojení"), "the restarted client shows the connections window")
    j.check(lambda: conns_place(j) == before, "the connections window is where it was (%s, before %s)" %
            (conns_place(j), before))
    j.check(status_user(j, main) is None, "the restarted client waits for the user's login")
    j.shot("restarted")
    main = j.login_as("SYSDBA")
    j.check(lambda: j.window("Domovská stránka") is not None, "after the login the home page shows again")
    j.shot("restored")
    print("windows after the restart: %s" % titles(j), flush=True)

    j.menu("Databáze", "Konec")
    j.wait_client_exit()


# Its windows work within the installation's solution, which run.sh installs.
journey.run(steps, solutions=[os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data", "solutions",
                                           "kartoteka")])
