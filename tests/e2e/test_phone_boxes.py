"""Without a window manager (nothing places a window but the program) the
windows and boxes the phone opens come over the phone, wherever it was
dragged: the configuration window centred over it, and the box of a send the
gateway refuses. Without a browser (none is installed on the display) the
"?" key says so in a box that names the manual's file."""
import os
import sys

import pyatspi

import e2e_support as e2e
import phone_steps

SCREEN_W, SCREEN_H = 800, 700  # the virtual display's screen
PHONE_AT = (420, 60)  # where the user drags the phone, away from the screen's corner and centre


def extents(acc):
    e = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return e.x, e.y, e.width, e.height


def centre(acc):
    x, y, w, h = extents(acc)
    return x + w // 2, y + h // 2


def inside(point, acc):
    x, y, w, h = extents(acc)
    return x <= point[0] < x + w and y <= point[1] < y + h


def scenario():
    with e2e.Scenario("phone_boxes") as run:
        phone = run.window(pyatspi.ROLE_FRAME, phone_steps.PHONE)
        x, y, w, h = e2e.wait_for("the phone laid out", lambda: extents(phone)[2] > 0 and extents(phone))
        grab_x, grab_y = x + 130, y + 40  # on the picture, above the display
        run.x(["xdotool", "mousemove", str(grab_x), str(grab_y), "mousedown", "1"])
        for step in (4, 2, 1):
            run.x(["xdotool", "mousemove", str(grab_x + (PHONE_AT[0] - x) // step),
                   str(grab_y + (PHONE_AT[1] - y) // step)])
        run.x(["xdotool", "mouseup", "1"])
        e2e.wait_for("the phone dragged to %d,%d" % PHONE_AT, lambda: extents(phone)[:2] == PHONE_AT)

        # Help without a browser.
        e2e.press(run.control(phone, pyatspi.ROLE_PUSH_BUTTON, "Help"))
        manual = os.path.join(e2e.BUILD_DIR, "share", "velmira-shipped", "html", "manual.html")
        box = run.box("The manual is the file:")
        text = " ".join(a.name for a in e2e.descendants(box) if a.getRole() == pyatspi.ROLE_LABEL)
        if "No web browser could be started" not in text or os.path.normpath(manual) not in text:
            raise e2e.ScenarioFailure("the help box says %r" % text)
        run.screenshot("no-browser")
        e2e.press(run.control(box, pyatspi.ROLE_PUSH_BUTTON, "OK"))

        # The configuration window opens centred over the phone.
        e2e.press(run.control(phone, pyatspi.ROLE_PUSH_BUTTON, "System"))
        config = run.window(pyatspi.ROLE_FRAME, "System")
        e2e.wait_for("the configuration window laid out", lambda: extents(config)[2] > 0)
        x, y, w, h = extents(config)
        px, py = centre(phone)
        # Centred over the phone as far as the screen lets it.
        want_x = min(max(px - w // 2, 0), SCREEN_W - w)
        want_y = min(max(py - h // 2, 0), SCREEN_H - h)
        run.screenshot("configuration")
        if abs(x - want_x) > 4 or abs(y - want_y) > 4:
            raise e2e.ScenarioFailure("the configuration window is at %s, not centred over the phone at %s"
                                      % (extents(config), extents(phone)))
        e2e.press(run.control(config, pyatspi.ROLE_PUSH_BUTTON, "Close"))
        e2e.wait_for("the configuration window to close",
                     lambda: not config.getState().contains(pyatspi.STATE_SHOWING))

        # A send the gateway refuses: its box opens over the phone.
        phone_steps.send_text(run, phone, "REJECT me", "Anna", "+4912345678")
        failure = run.box("ERR: rejected")
        e2e.wait_for("the box laid out", lambda: extents(failure)[2] > 0)
        run.screenshot("failure")
        if not inside(centre(failure), phone):
            raise e2e.ScenarioFailure("the failure box is at %s, not over the phone at %s"
                                      % (extents(failure), extents(phone)))
        e2e.press(run.control(failure, pyatspi.ROLE_PUSH_BUTTON, "OK"))


if __name__ == "__main__":
    sys.exit(e2e.main(scenario))
