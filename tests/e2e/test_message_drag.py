"""A message dragged with the mouse from the Messages tab's list onto a folder
of the user's own is filed there, and only its row leaves the list: the
pointer is moved and its button pressed and released through the X server's
test extension, as a hand on the mouse would."""
import ctypes
import sys
import time

import pyatspi

import e2e_support as e2e
import phone_steps

TEXTS = ("First message", "Second message", "Third message")


class Pointer:
    """The display's pointer, driven through the XTEST extension."""

    def __init__(self, display_name):
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.xtst = ctypes.CDLL("libXtst.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XFlush.argtypes = [ctypes.c_void_p]
        self.x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                                   ctypes.c_ulong]
        self.xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.display = self.x11.XOpenDisplay(display_name.encode())
        if not self.display:
            raise e2e.ScenarioFailure("cannot open the display %s" % display_name)

    def move(self, x, y):
        self.xtst.XTestFakeMotionEvent(self.display, -1, int(x), int(y), 0)
        self.x11.XFlush(self.display)

    def button(self, down):
        self.xtst.XTestFakeButtonEvent(self.display, 1, 1 if down else 0, 0)
        self.x11.XFlush(self.display)

    def close(self):
        self.x11.XCloseDisplay(self.display)


def centre_of(acc, left=None):
    x, y, w, h = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return (x + (left if left is not None else w // 2), y + h // 2)


def cell(table, text):
    for c in e2e.descendants(table):
        if c.getRole() == pyatspi.ROLE_TABLE_CELL and c.name == text:
            return c
    raise e2e.ScenarioFailure("no cell %r" % text)


def drag(pointer, start, end):
    """Press at start, move past the drag distance in steps, then over end and
    release there, pausing as a hand does so each step is seen."""
    pointer.move(*start)
    time.sleep(0.3)
    pointer.button(True)
    time.sleep(0.3)
    for step in range(1, 6):
        pointer.move(start[0] + 8 * step, start[1] + 2 * step)
        time.sleep(0.1)
    for step in range(1, 11):
        pointer.move(start[0] + (end[0] - start[0]) * step / 10, start[1] + (end[1] - start[1]) * step / 10)
        time.sleep(0.1)
    time.sleep(0.3)
    pointer.button(False)


def scenario():
    with e2e.Scenario("message_drag", sent=TEXTS) as run:
        phone = run.window(pyatspi.ROLE_FRAME, phone_steps.PHONE)
        tab = phone_steps.open_config_tab(run, phone, "Messages")
        folders = run.control(tab, pyatspi.ROLE_TREE, "Folders")
        messages = run.control(tab, pyatspi.ROLE_TREE, "Messages")

        def listed():
            rows = [r for r in phone_steps.table_rows(messages) if any(r)]
            return rows if len(rows) == len(TEXTS) else None
        e2e.wait_for("the Sent folder listing every message", listed)

        pointer = Pointer(run.display.name)
        try:
            # The middle row (the list shows the newest first), by its date.
            row = cell(messages, "2026/12/17 10:00:11.000")
            drag(pointer, centre_of(row, left=20), centre_of(cell(folders, "Work")))
        finally:
            pointer.close()

        def moved():
            work = [m for m in run.messages() if m["folder"] == "Messages/Folders/Work/"]
            return work if work else None
        work = e2e.wait_for("the dragged message filed under Work", moved)
        run.screenshot("dropped")
        if [m["text"] for m in work] != [TEXTS[1]]:
            raise e2e.ScenarioFailure("Work holds %s" % [m["text"] for m in work])
        rows = [r for r in phone_steps.table_rows(messages) if any(r)]
        texts = [t for r in rows for t in TEXTS if t in r]
        if texts != [TEXTS[2], TEXTS[0]]:
            raise e2e.ScenarioFailure("after the drag the Sent folder lists %s" % rows)
        if [m["folder"] for m in run.messages()].count("Sent") != 2:
            raise e2e.ScenarioFailure("the store holds %s" % run.messages())


if __name__ == "__main__":
    sys.exit(e2e.main(scenario))
