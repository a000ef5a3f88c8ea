"""A file manager's drag for the journeys: a small GTK window whose one button offers files as
text/uri-list, so that a journey drags them with the mouse onto a window of the client (XDND, as a
desktop's file manager does it).

Run on the journey's display: `/usr/bin/python3 drag_source.py TITLE X Y FILE...`; the window keeps
above the others at (X, Y). A journey starts it with start(j, files) and drags from it with
drag_over(j, source, x, y) and drop(j)."""

import os
import sys

TITLE = "Soubory k přetažení"
WIDTH, HEIGHT = 260, 90


def main(title, x, y, files):
    import gi
    gi.require_version("Gtk", "3.0")
    gi.require_version("Gdk", "3.0")
    from gi.repository import Gdk, GLib, Gtk

    uris = [GLib.filename_to_uri(os.path.abspath(f), None) for f in files]
    window = Gtk.Window(title=title)
    window.set_default_size(WIDTH, HEIGHT)
    window.set_keep_above(True)
    window.move(x, y)
    button = Gtk.Button(label="%d soubory: %s" % (len(files), ", ".join(os.path.basename(f) for f in files)))
    button.get_child().set_line_wrap(True)
    # Copy and move, as a file manager offers them; the files stay where they are.
    button.drag_source_set(Gdk.ModifierType.BUTTON1_MASK, [], Gdk.DragAction.COPY | Gdk.DragAction.MOVE)
    button.drag_source_add_uri_targets()

    def data_get(_widget, _context, data, _info, _time):
        data.set_uris(uris)
    button.connect("drag-data-get", data_get)
    # What the target took the drop as ("copy", "move"), for the journey to read.
    button.connect("drag-end", lambda _w, context: print("dropped %s" % context.get_selected_action()
                                                         .first_value_nick, flush=True))
    # The journey waits for this line: the window is mapped and takes drags.
    window.connect("map-event", lambda *_: print("ready", flush=True) or False)
    window.connect("destroy", Gtk.main_quit)
    window.add(button)
    window.show_all()
    Gtk.main()


def start(j, files, x=980, y=820, title=TITLE):
    """The drag source on the journey's desktop, once it shows: (program, its button's screen rectangle)."""
    path = os.path.abspath(__file__)
    program = j._spawn("drag_source", ["/usr/bin/python3", path, title, str(x), str(y)] + list(files), j.env)
    j.others.append(program)

    def shown():
        if "ready" not in program.log_text():
            return None
        for name, _frame, client in j.x_windows():
            if name == title and client[2] > 0:
                return client
        return None
    return program, j.poll("the drag source %r on the screen" % title, shown, 30.0)


def drag_over(j, source, x, y, steps=10):
    """A person's drag from the source's button to (x, y), held there: pressed, moved past GTK's drag
    threshold, moved on in steps (each a moment, so that the two programs exchange their XDND
    messages) and wiggled over the target."""
    sx, sy, sw, sh = source
    sx, sy = sx + sw // 2, sy + sh // 2
    path = []
    for k in range(1, steps + 1):
        path += ["mousemove", "--sync", sx + (x - sx) * k // steps, sy + (y - sy) * k // steps, "sleep", 0.1]
    j.xdotool("mousemove", "--sync", sx, sy, "mousedown", 1, "sleep", 0.2,
              "mousemove", "--sync", sx - 12, sy - 6, "sleep", 0.2,
              "mousemove", "--sync", sx - 24, sy - 12, "sleep", 0.2,
              *path, "mousemove", "--sync", x + 3, y + 2, "sleep", 0.3, "mousemove", "--sync", x, y, "sleep", 0.5)


def drop(j):
    """The held drag let go where the pointer is."""
    j.xdotool("mouseup", 1)


def dropped_as(j, program):
    """How the target took the drop ("copy", "move"; "None" when refused), once the source knows it."""
    def told():
        lines = [line for line in program.log_text().splitlines() if line.startswith("dropped ")]
        return lines[-1].split(" ", 1)[1] if lines else None
    return j.poll("the drag source to learn how its drop was taken", told, 10.0)


if __name__ == "__main__":
    if len(sys.argv) < 5:
        sys.exit("usage: drag_source.py TITLE X Y FILE...")
    main(sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4:])
