"""A new user's first start: connections window, a server added, its database
registered and opened, the login, the home page, a window closed."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import journey  # noqa: E402

MAIN = "Kartex4 4.0.3.0"
CONNS = "Spojení"
HOME = "Domovská stránka"
# What an error page of the home page says instead of the page.
ERROR_TEXTS = ("Chyba", "Cannot read", "not found", "Error")
# The heading of the installation's default home page.
WELCOME = "Vítejte v systému Kartex"


def others_attached(j):
    """Attachments to the journey's database other than isql's own: the server's."""
    return int(j.isql("select count(*) from mon$attachments where mon$attachment_id <> current_connection "
                      "and mon$system_flag = 0")[0][0])


def steps(j):
    j.start_server()
    j.start_client()

    # A new user sees the connections window, and the main menu stays in reach.
    conns = j.window(CONNS)
    main = j.window(MAIN)
    databaze = j.find("Databáze", "menu item", main)
    conns_on_top = j.check(lambda: j.sees(conns, CONNS), "the connections window is on top where it opens")
    menu_free = j.check(j.sees(databaze, MAIN), "the connections window leaves the main menu bar's Databáze free")
    j.shot("start")
    if menu_free:
        j.click(databaze)
        item = j.find("Připojení k databázím", "menu item", databaze)
        j.shot("databaze-menu")
        if conns_on_top:
            j.key("Escape")
        else:
            # Where it opened under the main window, the menu brings it up.
            j.click(item)
            j.poll("the connections window on top", lambda: j.sees(conns, CONNS))
    elif not conns_on_top:
        raise journey.JourneyFailed("neither the connections window nor the main menu can be reached")

    # A server on the journey's port.
    j.menu("Spojení", "Přidat server")
    dialog = j.window("Server")
    j.shot("server-dialog")
    j.fill(j.beside("Server:", within=dialog), "localhost")
    j.fill(j.find("Port:", "text", dialog), str(j.port))
    j.shot("server-filled")
    j.click(j.find("OK", "push button", dialog))
    j.wait_gone("Server")
    server = j.find("localhost: %d" % j.port, "table cell", conns)
    j.shot("server-added")

    # Connecting offers the server's databases to register.
    j.click(server)
    j.menu("Spojení", "Připojit")
    register = j.window("Registrace databází")
    alias = j.find(j.alias, "table cell", register)
    j.find("Journey records", "table cell", register)
    j.shot("registration")
    import pyatspi
    j.check(alias.getState().contains(pyatspi.STATE_CHECKED), "the server's database is offered checked")
    j.click(j.find("OK", "push button", register))
    database = j.find(j.alias, "table cell", conns)
    j.shot("registered")

    # Opening it asks for the login.
    attached_before = others_attached(j)
    j.click(database)
    j.menu("Spojení", "Otevřít databázi")
    login = j.window("Přihlášení")
    j.find("Přihlášení k localhost\\" + j.alias, "label", login)
    j.fill(j.find("Uživatel:", "text", login), "SYSDBA")
    j.fill(j.find(role="password text", within=login), j.password)
    j.shot("login")
    j.click(j.find("OK", "push button", login))
    j.wait_gone("Přihlášení")
    # The status bar names the user and the database.
    j.find(role="label", within=main, test=lambda n: n.name.startswith("SYSDBA,") and
           n.name.endswith("localhost\\" + j.alias))
    j.check(others_attached(j) > attached_before, "the server has the database open after the login")

    # The home page of the installation, not an error page.
    home = j.window(HOME)
    j.check(lambda: WELCOME in j.text_of(home), "the home page shows the installation's default page")
    text = j.text_of(home)
    j.shot("home-page")
    print("home page text: %r" % text[:500], flush=True)
    j.check(not any(e in text for e in ERROR_TEXTS), "the home page shows the page, not an error (it shows %r)" %
            text[:200])
    # However large it opens, the main menu stays in reach above it.
    j.check(j.sees(j.find("Zobrazit", "menu item", main), MAIN), "the home page leaves the main menu bar free")

    # Closing a window by its close button leaves the client running.
    j.close_button(HOME)
    j.wait_gone(HOME)
    j.poll("another window of the client to be active", lambda: any(
        w.getState().contains(pyatspi.STATE_ACTIVE) for w in j.windows()))
    j.shot("home-page-closed")
    j.check(j.client_running(), "the client runs after a window was closed")

    # The installation's solution is active: the records window opens from the menu.
    j.menu("Zobrazit", "Objekty")
    objects = j.poll("the objects window", lambda: next(
        (w for w in j.windows() if w.name.startswith("Objekty")), None))
    j.shot("objects-window")
    j.check(j.sees(j.find("Zobrazit", "menu item", j.window(MAIN)), MAIN), "the objects window leaves the main menu free")
    j.close_button(objects.name)
    j.wait_gone(objects.name)

    # Databáze → Konec ends the client cleanly.
    main = j.window(MAIN)
    databaze = j.find("Databáze", "menu item", main)
    if j.check(j.sees(databaze, MAIN), "the main menu bar's Databáze is free at the end"):
        j.menu("Databáze", "Konec")
        j.wait_client_exit()
        j.shot("client-ended")


# The database is made as `scripts/run.sh` makes it: with the installation's solution.
journey.run(steps, solutions=[os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data", "solutions",
                                           "kartoteka")])
