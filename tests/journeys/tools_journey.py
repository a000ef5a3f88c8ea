"""The server's tools: the server manager shows the running server and its
databases; the setup wizard creates a new database, which the server then
serves and the client logs into."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import journey  # noqa: E402

MANAGER = "Správce serveru Kartex4"
WIZARD = "Instalace řešení"


def tool_env(j):
    # The server's program folder (ProductSrv.ini, conn_srv.xml, the server program) for both tools.
    bin_dir = os.path.join(j.root, "Bin")
    if not os.path.exists(os.path.join(bin_dir, "KxSrv4")):
        os.symlink(os.path.join(j.bin, "KxSrv4"), os.path.join(bin_dir, "KxSrv4"))
    return dict(KX_PROGRAM_DIR=bin_dir, KX_USER_DIR=os.path.join(j.root, "User"),
                KX_COMMON_DIR=os.path.join(j.root, "Common"), ISC_PASSWORD=j.password)


def manager(j, env):
    program = j.start_program("KxMngr4", [], env)
    app = j.app_of(program)
    win = j.window(MANAGER, journey.START_WAIT, app=app)
    j.find("Stav serveru:", "label", win)
    j.check(lambda: j.exists("spuštěn", "label", win), "the manager shows the server as running")
    j.check(lambda: j.exists(str(j.port), "text", win, exact=False) or
            j.exists("Port: \t%d" % j.port, "label", win, exact=False),
            "the manager shows the server's port %d" % j.port)
    j.shot("manager-general")
    j.click(j.find("Databáze", "page tab", win))
    j.find(j.alias, "table cell", win)
    j.check(lambda: j.exists(j.db, "table cell", win), "the manager lists the journey's database with its file")
    j.check(lambda: j.exists("Journey records", "table cell", win), "the manager lists the database's description")
    j.shot("manager-databases")
    end_by_button(j, program, win, "Zavřít", "the manager")


def end_by_button(j, program, win, button, what):
    """The button ends the program, and it ends cleanly."""
    j.click(j.find(button, "push button", win))
    program.stopping = True
    j.poll("%s to end" % what, lambda: not program.running())
    j.check(program.popen.returncode == 0, "%s ends with exit code 0 (it ended with %s)" %
            (what, program.popen.returncode))


def wizard(j, env, path):
    program = j.start_program("schemer", ["--wizard", "--log", os.path.join(j.root, "Logs")], env)
    app = j.app_of(program)
    win = j.window(WIZARD, journey.START_WAIT, app=app)
    j.shot("wizard")
    j.click(j.find("Nová, vybrat přímo", "radio button", win))
    j.fill(j.find("Nová, vybrat přímo", "text", win), path)
    j.check(j.find("už. jméno", "text", win).text == "SYSDBA", "the wizard offers the SYSDBA login")
    j.fill(j.find("heslo", "password text", win), j.password)
    j.shot("wizard-filled")
    j.click(j.find("Proveď", "push button", win))
    j.find("Úspěšně dokončeno", "label", win, timeout=90)
    j.check(os.path.exists(path), "the wizard made the database file %s" % path)
    j.shot("wizard-done")
    end_by_button(j, program, win, "Ukončit", "the wizard")


def steps(j):
    j.start_server()
    env = tool_env(j)
    manager(j, env)

    path = os.path.join(j.root, "nova.fdb")
    wizard(j, env, path)
    # The new database is the schema's: its class table answers.
    main_db, j.db = j.db, path
    j.check(int(j.isql("select count(*) from rdb$relations where rdb$system_flag = 0")[0][0]) > 0,
            "the new database holds the schema's tables")
    j.db = main_db

    # The wizard lists the new database in the server's list itself (under its file's name),
    # as kxdblist lists a database for scripts/run.sh.
    with open(os.path.join(env["KX_PROGRAM_DIR"], "conn_srv.xml"), encoding="cp1250") as f:
        listed = f.read()
    j.check('alias="NOVA"' in listed and path in listed, "the wizard lists the new database in conn_srv.xml")
    j.start_client()
    j.alias = "NOVA"
    main = j.login_as("SYSDBA", j.password)
    j.find(role="label", within=main, test=lambda n: n.name.endswith("localhost\\NOVA"))
    j.shot("client-on-new-database")
    j.db = path
    j.check(lambda: int(j.isql("select count(*) from mon$attachments where mon$attachment_id <> current_connection "
                               "and mon$system_flag = 0")[0][0]) > 0,
            "the server has the new database open after the login")
    j.db = main_db
    j.menu("Databáze", "Konec")
    j.wait_client_exit()


journey.run(steps)
