"""The time sheet's items list as a person uses it: in the month view of March 2024 the navigator's page
"Položky" lists the month's bookings; the list's text filter, typed into its question, narrows the rows to the
one that matches; the button up again lists them all. The window goes back to its week view."""

import journey

FILTER = "Filtr položek"
FILTER_QUESTION = "Filtr podle textu nebo poznámky položky"
BOOKINGS = ["Porada", "Příští týden", "Školení"]


def rows(j, items):
    return sorted(n.name for n in j.find_all(lambda n: n.roleName == "table cell" and n.name in BOOKINGS, within=items))


def steps(j, window):
    j.click(j.find("Měsíc", "page tab", window))
    j.click(j.find("Položky", "page tab", window))
    items = j.find("vstItems", within=window)
    j.poll("the month's bookings listed", lambda: rows(j, items) == BOOKINGS)
    j.shot("items-list")
    button = j.find(FILTER, within=window, test=lambda n: n.roleName in ("push button", "toggle button", "check box"))
    j.click(button)
    j.window(FILTER_QUESTION, journey.START_WAIT)
    j.type("por")  # into the question's field, which has the focus
    j.shot("items-filter-typed")
    j.key("Return")
    j.wait_gone(FILTER_QUESTION)
    j.poll("the filter narrows the rows", lambda: rows(j, items) == ["Porada"])
    j.shot("items-filtered")
    j.click(button)
    j.poll("all rows again", lambda: rows(j, items) == BOOKINGS)
    j.click(j.find("Týden", "page tab", window))
