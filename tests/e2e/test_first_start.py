"""A new user's first start: on an empty data folder the setup wizard opens;
its steps are walked with Next, Modem is chosen and Finish pressed; the Quit
key ends the program. The next start opens no wizard, and the configuration
window shows the choice kept."""
import os
import sys

import pyatspi

import e2e_support as e2e
import phone_steps

WIZARD = "Quick Setup"


def button(run, root, words):
    """The showing push button whose name holds words (captions carry "<<", ">>" and blanks)."""
    def probe():
        for acc in e2e.descendants(root):
            try:
                if acc.getRole() == pyatspi.ROLE_PUSH_BUTTON and words in acc.name and \
                        acc.getState().contains(pyatspi.STATE_SHOWING):
                    return acc
            except Exception:
                continue
        return None
    return e2e.wait_for("the button %r" % words, probe)


def to_step(run, wizard, step):
    """Presses Next and waits until the wizard says it shows that step (of 5)."""
    e2e.press(button(run, wizard, "Next"))
    e2e.wait_for("step %d" % step, lambda: find_label(wizard, "Step %d of 5" % step))


def find_label(root, text):
    for acc in e2e.descendants(root):
        try:
            if acc.getRole() == pyatspi.ROLE_LABEL and acc.name == text:
                return acc
        except Exception:
            continue
    return None


def stored_system_record(home):
    """The entries of the record SYSTEM in System.DB, as the file holds them."""
    entries, inside = {}, False
    path = os.path.join(home, "System.DB")
    if not os.path.exists(path):
        return entries
    with open(path, encoding="cp1252") as f:
        for line in f.read().splitlines():
            if line.startswith("["):
                inside = line.strip().upper() == "[SYSTEM]"
            elif inside and "=" in line:
                name, value = line.split("=", 1)
                entries[name.strip()] = value.strip()
    return entries


def wizard_showing(run):
    for i in range(run.app.childCount):
        w = run.app.getChildAtIndex(i)
        if w is not None and w.name == WIZARD and w.getState().contains(pyatspi.STATE_SHOWING):
            return True
    return False


def scenario():
    with e2e.Scenario("first_start", configured=False) as run:
        wizard = run.window(pyatspi.ROLE_DIALOG, WIZARD)
        run.screenshot("wizard")
        unnamed = phone_steps.unnamed_controls(wizard)
        if unnamed:
            raise e2e.ScenarioFailure("controls of the wizard without a name: %s" % unnamed)
        for step in (2, 3):
            to_step(run, wizard, step)
        modem = run.control(wizard, pyatspi.ROLE_RADIO_BUTTON, "Modem: dial an SMS centre")
        e2e.press(modem)
        e2e.wait_for("Modem chosen", lambda: modem.getState().contains(pyatspi.STATE_CHECKED))
        run.screenshot("link")
        to_step(run, wizard, 4)
        to_step(run, wizard, 5)
        e2e.press(button(run, wizard, "Finish"))

        phone = run.window(pyatspi.ROLE_FRAME, phone_steps.PHONE)
        e2e.wait_for("the wizard to close", lambda: not wizard_showing(run))
        e2e.press(run.control(phone, pyatspi.ROLE_PUSH_BUTTON, "Quit"))
        code = run.wait_for_exit()
        if code != 0:
            raise e2e.ScenarioFailure("the program ended with code %d" % code)
        record = stored_system_record(run.home)
        if record.get("FirstRun") != "1" or record.get("LinkType") != "1":
            raise e2e.ScenarioFailure("System.DB holds %s" % record)

        run.start_program()
        phone = run.window(pyatspi.ROLE_FRAME, phone_steps.PHONE)
        # The first activation would have shown the wizard by now; give it a moment more.
        e2e.wait_for("the display enabled", lambda: run.control(phone, pyatspi.ROLE_TEXT, "Message").getState()
                     .contains(pyatspi.STATE_ENABLED))
        e2e.time.sleep(1)
        if wizard_showing(run):
            raise e2e.ScenarioFailure("the wizard opened again")
        e2e.press(run.control(phone, pyatspi.ROLE_PUSH_BUTTON, "System"))
        config = run.window(pyatspi.ROLE_FRAME, "System")
        run.screenshot("settings")
        modem = run.control(config, pyatspi.ROLE_RADIO_BUTTON, "Modem")
        if not modem.getState().contains(pyatspi.STATE_CHECKED):
            raise e2e.ScenarioFailure("the Settings tab does not show the modem link chosen")
        e2e.press(run.control(phone, pyatspi.ROLE_PUSH_BUTTON, "Quit"))
        run.wait_for_exit()
        if stored_system_record(run.home).get("LinkType") != "1":
            raise e2e.ScenarioFailure("closing the window changed the link: %s" % stored_system_record(run.home))


if __name__ == "__main__":
    sys.exit(e2e.main(scenario))
