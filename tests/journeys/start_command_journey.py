"""A client started with a login command for a database its connections tree does
not know yet: the server and the database are added, and the login is asked for."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import journey  # noqa: E402


def steps(j):
    j.start_server()
    j.start_client("/C", "system.loginDatabase", "server=localhost:%d;dbalias=%s" % (j.port, j.alias))

    login = j.window("Přihlášení", timeout=journey.START_WAIT)
    j.find("Přihlášení k localhost\\" + j.alias, "label", login)
    j.shot("login-asked")
    j.fill(j.find("Uživatel:", "text", login), "SYSDBA")
    j.fill(j.find(role="password text", within=login), j.password)
    j.click(j.find("OK", "push button", login))
    j.wait_gone("Přihlášení")
    main = j.window("^Kartex4", exact=False)
    j.find(role="label", within=main, timeout=journey.START_WAIT,
           test=lambda n: n.name.startswith("SYSDBA,") and n.name.endswith("localhost\\" + j.alias))
    j.shot("logged-in")

    # The connections tree keeps the server and the database for the next start.
    conns = j.window("Spojení")
    j.check(j.exists("localhost: %d" % j.port, "table cell", conns), "the server is in the connections tree")
    j.check(j.exists(j.alias, "table cell", conns), "the database is in the connections tree")
    with open(os.path.join(j.root, "User", "Bin", "Connections.xml"), errors="replace") as f:
        saved = f.read()
    j.check('port="%d"' % j.port in saved and 'alias="%s"' % j.alias in saved,
            "Connections.xml holds the server and the database")
    attached = j.isql("select count(*) from mon$attachments where mon$attachment_id <> current_connection "
                      "and mon$system_flag = 0")[0][0]
    j.check(int(attached) > 0, "the server has the database open")

    j.menu("Databáze", "Konec")
    j.wait_client_exit()


journey.run(steps)
