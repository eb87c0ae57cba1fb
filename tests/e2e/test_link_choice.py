"""A user whose service table holds only a gateway of their own (as the
README's local-gateway recipe leaves it) runs Quick Setup from the Settings
tab under a window manager: the modem's step says that there is no dial-up
centre and what to do, and offers no Next; back on the internet link the
wizard offers the user's gateway, and Finish keeps it. On the Settings tab a
switch to the modem and back brings the same gateway back; closing the
window stores it."""
import sys

import pyatspi

import e2e_support as e2e
import phone_steps
from test_first_start import button, find_label, stored_system_record, to_step

GATEWAY = "Test Gateway"  # the only record of the home's Services.DB


def label_holding(root, words):
    for acc in e2e.descendants(root):
        try:
            if acc.getRole() == pyatspi.ROLE_LABEL and words in acc.name and \
                    acc.getState().contains(pyatspi.STATE_SHOWING):
                return acc
        except Exception:
            continue
    return None


def choose(radio):
    e2e.press(radio)
    e2e.wait_for("%r chosen" % radio.name, lambda: e2e.checked(radio))


def scenario():
    with e2e.Scenario("link_choice", window_manager=True) as run:
        phone = run.window(pyatspi.ROLE_FRAME, phone_steps.PHONE)
        e2e.press(run.control(phone, pyatspi.ROLE_PUSH_BUTTON, "System"))
        config = run.window(pyatspi.ROLE_FRAME, "System")
        e2e.press(button(run, config, "Quick Setup"))
        wizard = run.window(pyatspi.ROLE_DIALOG, "Quick Setup")
        for step in (2, 3):
            to_step(run, wizard, step)
        choose(run.control(wizard, pyatspi.ROLE_RADIO_BUTTON, "Modem: dial an SMS centre"))
        to_step(run, wizard, 4)
        note = e2e.wait_for("the note that no dial-up centre is there",
                            lambda: label_holding(wizard, "Services.DB holds none"))
        run.screenshot("no-dial-up-centre")
        if "New on the SMS central tab" not in note.name or "choose another link." not in note.name:
            raise e2e.ScenarioFailure("the note does not say what to do: %r" % note.name)
        if button(run, wizard, "Next").getState().contains(pyatspi.STATE_ENABLED):
            raise e2e.ScenarioFailure("Next is offered on the modem's step without a centre")
        e2e.press(button(run, wizard, "Back"))
        e2e.wait_for("step 3", lambda: find_label(wizard, "Step 3 of 5"))
        choose(run.control(wizard, pyatspi.ROLE_RADIO_BUTTON, "Internet: an SMS gateway"))
        to_step(run, wizard, 4)
        run.control(wizard, pyatspi.ROLE_COMBO_BOX, GATEWAY)  # the table's gateway, chosen
        to_step(run, wizard, 5)
        e2e.press(button(run, wizard, "Finish"))
        e2e.wait_for("the wizard to close",
                     lambda: e2e.find(run.app, pyatspi.ROLE_DIALOG, "Quick Setup") is None)

        internet = run.control(config, pyatspi.ROLE_RADIO_BUTTON, "Internet")
        e2e.wait_for("the internet link shown", lambda: e2e.checked(internet))
        choose(run.control(config, pyatspi.ROLE_RADIO_BUTTON, "Modem"))
        choose(internet)
        run.control(config, pyatspi.ROLE_COMBO_BOX, GATEWAY)
        run.screenshot("settings")
        e2e.press(run.control(config, pyatspi.ROLE_PUSH_BUTTON, "Close"))
        e2e.press(run.control(phone, pyatspi.ROLE_PUSH_BUTTON, "Quit"))
        code = run.wait_for_exit()
        if code != 0:
            raise e2e.ScenarioFailure("the program ended with code %d" % code)
        record = stored_system_record(run.home)
        if record.get("LinkType") != "3" or record.get("SMS Central") != GATEWAY:
            raise e2e.ScenarioFailure("System.DB holds %s" % record)


if __name__ == "__main__":
    sys.exit(e2e.main(scenario))
