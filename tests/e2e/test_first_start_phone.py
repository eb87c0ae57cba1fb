"""A new user with a phone on a serial port: on an empty data folder the
setup wizard opens; "Mobile phone on this computer" is chosen, the phone's
port typed and Finish pressed. A text typed on the phone window then goes
out through the phone (a simulated one on a pseudo-terminal), and the store
files it under Sent."""
import os
import subprocess
import sys
import threading

import pyatspi

import e2e_support as e2e
import phone_steps
from test_first_start import WIZARD, button, stored_system_record, to_step, wizard_showing

PHONE_TOOL = os.path.join(e2e.BUILD_DIR, "tests", "e2e", "velmira_e2e_phone")
TEXT = "Hello from the wizard"


class SimulatedPhone:
    """velmira_e2e_phone: its device path, and the PDUs it was given."""

    def __init__(self):
        self.process = subprocess.Popen([PHONE_TOOL], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True,
                                        start_new_session=True)
        self.path = self.process.stdout.readline().strip()
        self.pdus = []
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.process.stdout:
            if line.startswith("PDU "):
                self.pdus.append(line[4:].strip())

    def stop(self):
        self.process.stdin.close()
        e2e.stop_process(self.process)


def port_edit(wizard):
    """The edit of the showing editable combo box (the phone's port on step 4)."""
    for acc in e2e.descendants(wizard):
        try:
            parent = acc.parent
            if acc.getRole() == pyatspi.ROLE_TEXT and parent is not None and \
                    parent.getRole() == pyatspi.ROLE_COMBO_BOX and acc.getState().contains(pyatspi.STATE_SHOWING):
                return acc
        except Exception:
            continue
    return None


def scenario():
    phone_peer = SimulatedPhone()
    try:
        with e2e.Scenario("first_start_phone", configured=False) as run:
            wizard = run.window(pyatspi.ROLE_DIALOG, WIZARD)
            for step in (2, 3):
                to_step(run, wizard, step)
            direct = run.control(wizard, pyatspi.ROLE_RADIO_BUTTON, "Mobile phone on this computer")
            e2e.press(direct)
            e2e.wait_for("the phone chosen", lambda: e2e.checked(direct))
            to_step(run, wizard, 4)
            port = e2e.wait_for("the port's edit", lambda: port_edit(wizard))
            e2e.type_text(port, phone_peer.path)
            e2e.wait_for("the port in its box", lambda: e2e.text_of(port) == phone_peer.path)
            run.screenshot("port")
            to_step(run, wizard, 5)
            e2e.press(button(run, wizard, "Finish"))
            e2e.wait_for("the wizard to close", lambda: not wizard_showing(run))
            record = e2e.wait_for("the set-up stored", lambda: (lambda r: r.get("FirstRun") == "1" and r)(
                stored_system_record(run.home)))
            if record.get("LinkType") != "4" or record.get("MobilePort") != phone_peer.path or \
                    not record.get("MobilePhoneSpeed"):
                raise e2e.ScenarioFailure("System.DB holds %s" % record)

            phone = run.window(pyatspi.ROLE_FRAME, phone_steps.PHONE)
            e2e.wait_for("the display enabled", lambda: run.control(phone, pyatspi.ROLE_TEXT, "Message")
                         .getState().contains(pyatspi.STATE_ENABLED))
            phone_steps.send_text(run, phone, TEXT, "Anna", "+4912345678")
            e2e.wait_for("the message at the phone", lambda: phone_peer.pdus)
            records = e2e.wait_for("the message in the Sent folder",
                                   lambda: [m for m in run.messages() if m["folder"] == "Sent"])
            if len(records) != 1 or records[0]["text"] != TEXT:
                raise e2e.ScenarioFailure("the store holds %s" % run.messages())
            # The PDU carries the number (semi-octets, F-padded) and the text (GSM 7-bit).
            if "9421436587" not in phone_peer.pdus[0].upper() or len(phone_peer.pdus) != 1:
                raise e2e.ScenarioFailure("the phone was given %s" % phone_peer.pdus)
            run.screenshot("sent")
            e2e.press(run.control(phone, pyatspi.ROLE_PUSH_BUTTON, "Quit"))
            code = run.wait_for_exit()
            if code != 0:
                raise e2e.ScenarioFailure("the program ended with code %d" % code)
    finally:
        phone_peer.stop()


if __name__ == "__main__":
    sys.exit(e2e.main(scenario))
