"""A user form reached by its start command, as a shortcut or another program runs it:
`Kartex4 /C system.showUserForm "key=...;tmplLocation=...;editable=1"` opens the form of that
location on that object, as the administrator and as a clerk (an advanced user); a command without
the form's location says so in its box, naming the parameter, and one whose location names no form
says that. The user's typed value is stored
(isql reads it back)."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import journey  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
SOLUTION = os.path.join(HERE, "..", "fixtures", "clerk_forms")
HORSE_ID, NICK_PROP = -8611, -861
COMMAND = 'system.showUserForm key=386,%d;tmplLocation=Kun;editable=1' % HORSE_ID
FORM_TITLE = "Kůň - Hnědák"
CLERK, CLERK_PASSWORD, CLERK_ALIAS = "CLERK", "clerk1", "journey_clerk"


def make_clerk(j):
    j.isql("create user %s password '%s'; commit; insert into SECURITY_USERS (USER_NAME, NAME) "
           "values ('%s', 'Úředník'); grant POWER to %s" % (CLERK, CLERK_PASSWORD, CLERK, CLERK))
    j.list_database(CLERK_ALIAS, CLERK, CLERK_PASSWORD)


def run(j, command):
    """The start command as a shortcut gives it: the command and its parameters, two arguments."""
    name, params = command.split(" ", 1)
    env = dict(j.env, KX_USER_DIR=os.path.join(j.root, "User"), KX_COMMON_DIR=os.path.join(j.root, "Common"),
               QT_QPA_PLATFORM="xcb")
    j.run([os.path.join(j.bin, "Kartex4"), "/C", name, params], env)


def form_opens(j, who, nick):
    run(j, COMMAND)
    form = j.window(FORM_TITLE, journey.START_WAIT)
    name = j.beside("Název:", within=form)
    j.check(lambda: name.text == "Hnědák", "%s: the command's form shows its object (%r)" % (who, name.text))
    j.shot(who + "-form")
    field = j.beside("Přezdívka:", within=form)
    j.fill(field, nick)
    j.click(j.find("Uložit", "push button", form))
    stored = j.poll("the typed nickname stored", lambda: j.isql(
        "select data from object_props where object_id = %d and property_id = %d and state_flag = 0 and data = '%s'"
        % (HORSE_ID, NICK_PROP, nick)) or None, journey.START_WAIT)
    j.check(bool(stored), "%s: the form stores the typed nickname %s" % (who, nick))
    j.wait_gone(FORM_TITLE, journey.START_WAIT)


def location_missing(j, who):
    run(j, 'system.showUserForm key=386,%d;editable=1' % HORSE_ID)
    box = j.window("Chyba", journey.START_WAIT)
    text = " ".join(j.text_of(box).split())
    j.check("tmplLocation" in text, "%s: the box names the missing parameter (%r)" % (who, text))
    j.shot(who + "-no-location")
    j.click(j.find("OK", "push button", box))
    j.wait_gone("Chyba")


def form_not_found(j, who):
    """A stale shortcut: its location names no form; the user is told so, no window stays."""
    before = [t for t, _, _ in j.x_windows()]
    run(j, 'system.showUserForm key=386,%d;tmplLocation=Zadny_formular;editable=1' % HORSE_ID)
    box = j.window("Chyba", journey.START_WAIT)
    text = " ".join(j.text_of(box).split())
    j.check("Zadny_formular" in text and "nebyla nalezena" in text,
            "%s: the box says the location names no form (%r)" % (who, text))
    fresh = [t for t, _, _ in j.x_windows() if t not in before]
    j.check(len(fresh) == 1 and j.same_window(fresh[0], "Chyba"),
            "%s: the box alone shows beside the windows there were, no empty form window (%r)" % (who, fresh))
    j.shot(who + "-form-not-found")
    j.click(j.find("OK", "push button", box))
    j.wait_gone("Chyba")
    j.poll("%s: no empty form window stays" % who,
           lambda: not any((w.name or "").startswith("?") for w in j.windows()))


def steps(j):
    make_clerk(j)
    j.start_server()
    j.start_client()
    j.login_as()
    form_opens(j, "sysdba", "Hnědka")
    location_missing(j, "sysdba")
    form_not_found(j, "sysdba")
    j.menu("Databáze", "Konec")
    j.wait_client_exit(timeout=journey.START_WAIT)
    j.start_client()
    j.login_as(CLERK, CLERK_PASSWORD, alias=CLERK_ALIAS, role="Pokročilý")
    form_opens(j, "clerk", "Vraník")
    location_missing(j, "clerk")
    j.menu("Databáze", "Konec")
    j.wait_client_exit(timeout=journey.START_WAIT)


journey.run(steps, solutions=[SOLUTION])
