"""Under a window manager (openbox, as on a desktop) the skinned phone
appears on every start, placed by the window manager as a plain window is
(in the middle of the empty screen), not only reported as showing on the
accessibility bus. A skin chosen at run time in the Settings tab (through
the accessibility action of the combo box's item) keeps the window on the
screen, its title bar included, also when the phone was dragged to the
screen's corner or partly above its top edge."""
import re
import sys

import pyatspi

import e2e_support as e2e
import phone_steps

STARTS = 15
SCREEN_W, SCREEN_H = 800, 700  # the virtual display's screen
PLAIN_WIDTH = 200  # the plain phone's display; a phone picture is wider


def geometry(run, window_id):
    """The window's map state and its outer corner and size on the screen."""
    info = run.x(["xwininfo", "-id", window_id])
    fields = dict(re.findall(r"^\s*([A-Za-z -]+?):\s+(\S+)", info, re.M))
    return (fields.get("Map State"), int(fields.get("Absolute upper-left X", 0)),
            int(fields.get("Absolute upper-left Y", 0)), int(fields.get("Width", 0)), int(fields.get("Height", 0)))


def program_windows(run):
    """The program's X windows: (id, state, x, y, w, h) each."""
    ids = run.x(["xdotool", "search", "--pid", str(run.program.pid)]).split()
    return [(window_id,) + geometry(run, window_id) for window_id in ids]


def viewable_phone(run, phone):
    """The phone's X window (of the size the accessibility bus gives the
    phone) once the window manager has mapped it: (id, x, y, w, h)."""
    def probe():
        extents = phone.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        for window_id, state, x, y, w, h in program_windows(run):
            if state == "IsViewable" and (w, h) == (extents.width, extents.height):
                return window_id, x, y, w, h
        return None
    try:
        return e2e.wait_for("the phone window mapped and viewable", probe, timeout=15)
    except e2e.ScenarioFailure as e:
        raise e2e.ScenarioFailure("%s; its windows: %s" % (e, program_windows(run)))


def frame_top(run, window_id):
    """The height of the frame the window manager puts above the window."""
    extents = re.findall(r"\d+", run.x(["xprop", "-id", window_id, "_NET_FRAME_EXTENTS"]))
    return int(extents[2]) if len(extents) == 4 else 0


def choose_skin(run, settings, skin, shown):
    """Chooses the skin by the Toggle action of its item in the list, as a
    screen reader does; the combo box (which Qt names by the item it shows)
    then says its choice."""
    combo = run.control(settings, pyatspi.ROLE_COMBO_BOX, shown)
    item = e2e.wait_for("the item %r" % skin, lambda: next(
        (a for a in e2e.descendants(combo) if a.getRole() == pyatspi.ROLE_LIST_ITEM and a.name == skin), None))
    e2e.toggle(item)
    e2e.wait_for("the skin box to say %r" % skin, lambda: combo.name == skin)


def scenario():
    with e2e.Scenario("window_manager", window_manager=True) as run:
        for start in range(STARTS):
            if start:
                run.stop_program()
                run.start_program()
            phone = run.window(pyatspi.ROLE_FRAME, phone_steps.PHONE)
            window_id, x, y, w, h = viewable_phone(run, phone)
            centre_x = x + w // 2
            if x < 0 or y < 0 or x + w > SCREEN_W or y + h > SCREEN_H or abs(centre_x - SCREEN_W // 2) > 20:
                raise e2e.ScenarioFailure("start %d: the phone is at %d,%d (%dx%d), not where the window "
                                          "manager places a new window" % (start + 1, x, y, w, h))
        run.screenshot("graphite")

        phone = run.window(pyatspi.ROLE_FRAME, phone_steps.PHONE)
        # The user drags the phone by its picture to the top left corner of
        # the screen, where a frame that comes would have no room above; and
        # then partly above the screen's top edge.
        for place, (to_x, to_y) in (("corner", (0, 0)), ("above", (60, -30))):
            drag_phone(run, phone, to_x, to_y)
            settings = phone_steps.open_config_tab(run, phone, "Settings")
            for shown, skin in (("Graphite", "Plain"), ("Plain", "Graphite")):
                choose_skin(run, settings, skin, shown)
                # The phone picture is wider than the plain display; the window
                # manager frames a plain window some moments after it is shown.
                def on_screen():
                    window_id, x, y, w, h = viewable_phone(run, phone)
                    top = frame_top(run, window_id)
                    laid_out = (w > PLAIN_WIDTH) == (skin != "Plain")
                    inside = x >= 0 and y - top >= 0 and x + w <= SCREEN_W and y + h <= SCREEN_H
                    on_screen.last = (x, y, w, h, top)
                    return laid_out and inside
                on_screen.last = None
                try:
                    e2e.wait_for("the %s phone wholly on the screen" % skin, on_screen, timeout=15)
                except e2e.ScenarioFailure:
                    raise e2e.ScenarioFailure("dragged to the %s, with the %s skin the phone is at %d,%d (%dx%d, a "
                                              "frame of %d above): off the screen"
                                              % ((place, skin) + (on_screen.last or (0, 0, 0, 0, 0))))
                run.screenshot("%s-%s" % (place, skin))
            # The configuration window goes, so that the phone can be dragged again.
            config = run.window(pyatspi.ROLE_FRAME, "System")
            e2e.press(run.control(config, pyatspi.ROLE_PUSH_BUTTON, "Close"))
            e2e.wait_for("the configuration window to close",
                         lambda: not config.getState().contains(pyatspi.STATE_SHOWING))


def drag_phone(run, phone, to_x, to_y):
    """Drags the phone by its picture so that its corner comes to to_x,
    to_y (a negative to_y: above the screen's top edge)."""
    window_id, x, y, w, h = viewable_phone(run, phone)
    grab_x, grab_y = x + 130, y + 40  # on the picture, above the display
    end_x, end_y = to_x + 130, to_y + 40
    run.x(["xdotool", "mousemove", str(grab_x), str(grab_y), "mousedown", "1"])
    for step in (4, 2, 1):
        run.x(["xdotool", "mousemove", str(grab_x + (end_x - grab_x) // step), str(grab_y + (end_y - grab_y) // step)])
    run.x(["xdotool", "mousemove", str(end_x), str(end_y), "mouseup", "1"])
    e2e.wait_for("the phone dragged to %d,%d" % (to_x, to_y),
                 lambda: viewable_phone(run, phone)[1:3] == (to_x, to_y))

if __name__ == "__main__":
    sys.exit(e2e.main(scenario))
