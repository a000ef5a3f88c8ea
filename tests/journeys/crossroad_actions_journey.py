"""The crossroad and the action settings as a user reaches them: Zobrazit →
Rozcestník shows the crossroad panel with its three pages (Info, Help,
Rozcestník); the navigation's "Nastavení akcí" opens the action settings of
the logged-in database's solution, where the third report moved to the top
and OK store the user's button order: isql-fb reads the BTN_RPT_ORDER rows
of CONF_USERSOL with the orders 1, 2 and 3."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import journey  # noqa: E402

REPORTS = ("R1", "R2", "R3")


def add_reports(j):
    sql = ["INSERT INTO SOLUTIONS (SOL_ID, NAME, SHORTNAME, INSTALL_HASH) VALUES (7, 'Sklad', 'SKLAD', 'h7')",
           "INSERT INTO SECURITY_SOLUTIONS (USER_NAME, SOL_ID, R_ACCESS) VALUES ('SYSDBA', 7, 1)"]
    for n, name in enumerate(REPORTS, 1):
        sql.append("INSERT INTO TEMPLATES (SOL_ID, TEMPLATE_ID, NAME, EXTENSION, CAPTION, PRODUCTID, LANGID, "
                   "LAST_UPDATE) VALUES (7, %d, '%s', 'rpt', 'Report %d', 'KARTEX', 'CZ', '2024-03-01 10:00:00')"
                   % (n, name, n))
    j.isql(";\n".join(sql) + ";\ncommit")


def crossroad(j, main):
    # The first start shows the crossroad already: then the menu hides it and shows it again.
    j.menu("Zobrazit", "Rozcestník")
    if j.exists("Info", "page tab", main, timeout=3.0) is None:
        j.shot("crossroad-hidden")
        j.menu("Zobrazit", "Rozcestník")
    for page in ("Info", "Help", "Rozcestník"):
        j.find(page, "page tab", main)
    j.shot("crossroad-three-pages")
    j.click(j.find("Help", "page tab", main))
    j.find("RTM", within=main, test=lambda n: n.roleName in ("toggle button", "push button", "check box"))
    j.shot("crossroad-help-page")
    j.click(j.find("Rozcestník", "page tab", main))
    j.shot("crossroad-page")


def stored_order(j):
    return j.isql("SELECT NAME, DATA FROM CONF_USERSOL WHERE USER_NAME = 'SYSDBA' AND SOL_ID = 7 "
                  "AND SECTION = 'BTN_RPT_ORDER' ORDER BY NAME")


def action_settings(j):
    j.menu("Zobrazit", "Nastavení akcí")
    window = j.window("Nastavení akcí")
    chosen = j.find("Zobrazené akce", within=window, test=lambda n: n.roleName in journey.UNSURE_SHOWING,
                    showing=False)
    for name in REPORTS:
        j.find(name, "table cell", chosen, showing=False)
    j.shot("action-settings")
    j.click(j.find("R3", "table cell", chosen, showing=False))
    up = j.find("Nahoru", "push button", window)
    for _ in range(2):
        j.check(lambda: up.sensitive, "Nahoru is enabled for a report below the first")
        j.click(up)
    j.shot("action-settings-third-moved-to-the-top")
    j.click(j.find("OK", "push button", window))
    j.wait_gone("Nastavení akcí")
    expected = [["R1", "2"], ["R2", "3"], ["R3", "1"]]
    j.check(lambda: stored_order(j) == expected,
            "OK stores the orders 1, 2, 3 in CONF_USERSOL (isql-fb reads %r)" % stored_order(j))
    j.shot("action-settings-posted")


def steps(j):
    add_reports(j)
    j.start_server()
    j.start_client()
    main = j.login_as()
    crossroad(j, main)
    action_settings(j)
    j.menu("Databáze", "Konec")
    j.wait_client_exit()


journey.run(steps)
