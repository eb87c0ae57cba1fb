"""A new user who cancels the setup wizard: the link is the maker's gateway,
so the first opening of the configuration window reads the credits left,
and while the gateway takes its time the status window says so."""
import sys

import pyatspi

import e2e_support as e2e
import phone_steps
from test_first_start import WIZARD, button, stored_system_record, wizard_showing

READING = "Reading credits, please wait ..."


def showing_text(run, text):
    for acc in e2e.descendants(run.app):
        try:
            if acc.getRole() == pyatspi.ROLE_TEXT and acc.getState().contains(pyatspi.STATE_SHOWING) and \
                    e2e.text_of(acc) == text:
                return acc
        except Exception:
            continue
    return None


def scenario():
    with e2e.Scenario("credits_window", configured=False) as run:
        wizard = run.window(pyatspi.ROLE_DIALOG, WIZARD)
        e2e.press(button(run, wizard, "Cancel"))
        e2e.wait_for("the wizard to close", lambda: not wizard_showing(run))
        record = e2e.wait_for("the set-up stored", lambda: (lambda r: r.get("FirstRun") == "1" and r)(
            stored_system_record(run.home)))
        if record.get("LinkType") != "3" or record.get("SMS Central") != "(Internet) KZQ Software":
            raise e2e.ScenarioFailure("System.DB holds %s" % record)

        phone = run.window(pyatspi.ROLE_FRAME, phone_steps.PHONE)
        run.gateway.credits_delay_s = 4
        e2e.press(run.control(phone, pyatspi.ROLE_PUSH_BUTTON, "System"))
        e2e.wait_for("the status window's line", lambda: showing_text(run, READING))
        run.screenshot("reading")
        e2e.wait_for("the status window to close", lambda: not showing_text(run, READING))
        if not [r for r in run.gateway.requests if "action=GetCredits" in r]:
            raise e2e.ScenarioFailure("the credits were not asked for: %s" % run.gateway.requests)
        run.window(pyatspi.ROLE_FRAME, "System")
        e2e.press(run.control(phone, pyatspi.ROLE_PUSH_BUTTON, "Quit"))
        code = run.wait_for_exit()
        if code != 0:
            raise e2e.ScenarioFailure("the program ended with code %d" % code)


if __name__ == "__main__":
    sys.exit(e2e.main(scenario))
