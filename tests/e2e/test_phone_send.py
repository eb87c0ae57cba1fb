"""The phone window opens with every control named and its keys usable; a
text typed on its display goes out through the gateway by the Send key and
the send dialog, and lands in the store's Sent folder; the Quit key ends the
program. A text set on the display in one piece through the accessibility
interface (speech input, an on-screen keyboard) that holds a letter outside
the code page is refused, and the display keeps what it showed."""
import sys
import urllib.parse

import pyatspi

import e2e_support as e2e
import phone_steps

TEXT = "Hello from the bus"


def scenario():
    with e2e.Scenario("phone_send") as run:
        phone = run.window(pyatspi.ROLE_FRAME, phone_steps.PHONE)
        run.screenshot("start")
        unnamed = phone_steps.unnamed_controls(phone)
        if unnamed:
            raise e2e.ScenarioFailure("controls of the phone without a name: %s" % unnamed)
        # The keys of the phone picture are buttons too: digits type, Clear Screen clears.
        memo = run.control(phone, pyatspi.ROLE_TEXT, "Message")
        for key in ("4", "2", "#"):
            e2e.press(run.control(phone, pyatspi.ROLE_PUSH_BUTTON, key))
        e2e.wait_for("the keys' characters on the display", lambda: e2e.text_of(memo) == "42#")
        e2e.type_text(memo, "Zo\u00eb \u0416")
        if e2e.text_of(memo) != "42#":
            raise e2e.ScenarioFailure("the display took a letter outside the code page: it shows %r" % e2e.text_of(memo))
        e2e.press(run.control(phone, pyatspi.ROLE_PUSH_BUTTON, "Clear Screen"))
        e2e.wait_for("a clear display", lambda: e2e.text_of(memo) == "")

        phone_steps.send_text(run, phone, TEXT, "Anna", "+4912345678")

        sends = e2e.wait_for("the message at the gateway", run.gateway.sends)
        query = urllib.parse.parse_qs(urllib.parse.urlsplit(sends[0]).query)
        if query.get("to") != ["+4912345678"] or query.get("text") != [TEXT]:
            raise e2e.ScenarioFailure("the gateway got %s" % sends)
        # The store holds it in Sent.
        records = e2e.wait_for("the message in the Sent folder",
                               lambda: [m for m in run.messages() if m["folder"] == "Sent"])
        if len(records) != 1 or records[0]["recipient"] != "Anna" or records[0]["text"] != TEXT:
            raise e2e.ScenarioFailure("the store holds %s" % run.messages())
        if len(run.gateway.sends()) != 1:
            raise e2e.ScenarioFailure("sent more than once: %s" % run.gateway.sends())
        run.screenshot("sent")

        # The Quit key ends the program in order.
        e2e.press(run.control(phone, pyatspi.ROLE_PUSH_BUTTON, "Quit"))
        code = e2e.wait_for("the program to end", lambda: run.program.poll() is not None and [run.program.returncode])
        if code != [0]:
            raise e2e.ScenarioFailure("the program ended with code %s" % code)


if __name__ == "__main__":
    sys.exit(e2e.main(scenario))
