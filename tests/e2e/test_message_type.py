"""A message type chosen through the accessibility bus alone changes the
phone's display as a click does: Logo offers the operators, Flash cuts a
long text to what a flash message holds; the flash message then goes out
through the gateway by the Send key and the send dialog, exactly as the
display shows it, and is filed under Sent as a flash message."""
import sys
import urllib.parse

import pyatspi

import e2e_support as e2e
import phone_steps

LONG_TEXT = "".join("%03d," % i for i in range(75))  # 300 characters
FLASH_LIMIT = 160  # a flash message on an internet gateway
MT_FLASH = "2"


def choose(run, phone, caption):
    radio = run.control(phone, pyatspi.ROLE_RADIO_BUTTON, caption)
    e2e.toggle(radio)
    e2e.wait_for("%s to be checked" % caption, lambda: e2e.checked(radio))


def scenario():
    with e2e.Scenario("message_type") as run:
        phone = run.window(pyatspi.ROLE_FRAME, phone_steps.PHONE)
        memo = run.control(phone, pyatspi.ROLE_TEXT, "Message")
        e2e.type_text(memo, LONG_TEXT)
        e2e.wait_for("the display to show the text", lambda: e2e.text_of(memo) == LONG_TEXT)

        # Logo: the display offers the operators instead of the text.
        choose(run, phone, "Logo")
        run.control(phone, pyatspi.ROLE_COMBO_BOX, "Select YOUR operator")
        e2e.wait_for("the text to give way to the logo",
                     lambda: not memo.getState().contains(pyatspi.STATE_SHOWING))
        run.screenshot("logo")

        # Flash: the text back, cut to what a flash message holds.
        choose(run, phone, "Flash")
        flash_text = LONG_TEXT[:FLASH_LIMIT]
        e2e.wait_for("the display to show the flash text", lambda: e2e.text_of(memo) == flash_text)
        run.screenshot("flash")

        phone_steps.send_shown(run, phone, "Anna", "+4912345678")
        sends = e2e.wait_for("the message at the gateway", run.gateway.sends)
        query = urllib.parse.parse_qs(urllib.parse.urlsplit(sends[0]).query)
        if query.get("to") != ["+4912345678"] or query.get("text") != [flash_text] or query.get("t") != ["2"]:
            raise e2e.ScenarioFailure("the gateway got %s" % sends)
        records = e2e.wait_for("the message in the Sent folder",
                               lambda: [m for m in run.messages() if m["folder"] == "Sent"])
        if len(records) != 1 or records[0]["type"] != MT_FLASH or records[0]["text"] != flash_text:
            raise e2e.ScenarioFailure("the store holds %s" % run.messages())
        if len(run.gateway.sends()) != 1:
            raise e2e.ScenarioFailure("sent more than once: %s" % run.gateway.sends())


if __name__ == "__main__":
    sys.exit(e2e.main(scenario))
