"""Search names: the administrator searches for a firm in the search window
(Zobrazit → Hledat, a word, Return); the found row reads the whole name,
class and name side by side, across the list and not cut at a narrow
column."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import journey  # noqa: E402
import menu_sweep_journey as sweep  # noqa: E402

WORD, FOUND = "Železářství", "Firma Železářství Novák"


def found_row(j, search):
    return j.find(role="table cell", within=search, test=lambda n: WORD in (n.name or ""))


def steps(j):
    sweep.install_solution(j)
    j.start_server()
    j.start_client()
    j.login_as()
    j.window("Domovská stránka", journey.START_WAIT)
    j.menu("Zobrazit", "Hledat")
    search = j.window("Hledat", exact=False)
    j.fill(j.find(role="text", within=search), WORD)
    j.key("Return")
    row = found_row(j, search)
    j.shot("found")
    j.check(lambda: found_row(j, search).name == FOUND, "the search window finds %r" % FOUND)
    tree = j.find(role="tree", within=search)
    # The row's cell reaches the list's right edge: the name has the list's width.
    j.check(lambda: sum(j.extents(row)[0:3:2]) >= sum(j.extents(tree)[0:3:2]) - 24,
            "the found name has the list's width (cell %s, list %s)" % (j.extents(row), j.extents(tree)))


journey.run(steps)
