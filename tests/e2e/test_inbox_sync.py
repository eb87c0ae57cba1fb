"""Synchronize Inbox on the Messages tab copies what a phone (a simulated one
on a pseudo-terminal, its messages encoded by python-gammu) holds: received
texts into Inbox, a text of more than 100 lines whole and once, a message
the phone sent into Sent. A draft the phone holds is not filed as sent and a
ring tone is not stored as garbled text: both stay on the phone, and the
closing box counts them apart. A second copy adds nothing."""
import json
import os
import subprocess
import sys
import tempfile

import pyatspi

import e2e_support as e2e
import phone_steps

PHONE_TOOL = os.path.join(e2e.BUILD_DIR, "tests", "e2e", "velmira_e2e_phone")
ENCODER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "peers", "gammu_phone_messages.py")
LONG_TEXT = "Top\n" + "\n" * 110 + "tail one\ntail two"
# (storage, index, +CMGL status, message for the encoder)
ON_PHONE = [
    ("SM", 1, 1, {"number": "+491701111111", "text": "Hello Anna"}),
    ("SM", 2, 2, {"folder": "Sent", "number": "+4930123456", "text": "Not sent yet"}),
    ("SM", 3, 3, {"folder": "Sent", "number": "+4930123456", "text": "See you at eight"}),
    ("ME", 1, 1, {"number": "+491705555555", "text": "",
                  "udh": "06050415810000", "data": "024A3A5D85B185CD95CC0400A11E59A4C4A4CC52C4D42C92C54C0000"}),
    ("ME", 2, 0, {"number": "+491705555555", "text": LONG_TEXT}),
]


def phone_messages_file():
    """The messages as the simulated phone reads them, one a line."""
    encoded = subprocess.run(["/usr/bin/python3", ENCODER], input=json.dumps([m for *_, m in ON_PHONE]),
                             stdout=subprocess.PIPE, text=True, check=True).stdout
    lines = []
    for (storage, index, status, _), pdus in zip(ON_PHONE, json.loads(encoded)):
        lines += ["%s %d %d %s" % (storage, index + part, status, pdu) for part, pdu in enumerate(pdus)]
    handle, path = tempfile.mkstemp(prefix="velmira-e2e-phone-")
    with os.fdopen(handle, "w") as f:
        f.write("\n".join(lines) + "\n")
    return path


def box_text(box):
    return "\n".join(acc.name for acc in e2e.descendants(box) if acc.getRole() == pyatspi.ROLE_LABEL and acc.name)


def synchronize(run, tab):
    """Presses Synchronize Inbox, confirms that the phone is ready and
    returns the text of the closing box, which it closes."""
    e2e.press(run.control(tab, pyatspi.ROLE_PUSH_BUTTON, "Synchronize Inbox"))
    question = run.box("Please make sure that the phone is connected")
    e2e.press(run.control(question, pyatspi.ROLE_PUSH_BUTTON, "OK"))
    outcome = run.box("entries imported")
    text = box_text(outcome)
    run.screenshot("synchronized")
    e2e.press(run.control(outcome, pyatspi.ROLE_PUSH_BUTTON, "OK"))
    return text


def scenario():
    messages = phone_messages_file()
    phone_peer = subprocess.Popen([PHONE_TOOL, messages], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True,
                                  start_new_session=True)
    try:
        device = phone_peer.stdout.readline().strip()
        with e2e.Scenario("inbox_sync", phone_port=device) as run:
            phone = run.window(pyatspi.ROLE_FRAME, phone_steps.PHONE)
            tab = phone_steps.open_config_tab(run, phone, "Messages")

            text = synchronize(run, tab)
            for expected in ("3 entries imported", "1 binary messages (no text) stay on the phone: ring tone",
                             "1 drafts (stored on the phone, never sent) stay on the phone"):
                if expected not in text:
                    raise e2e.ScenarioFailure("the closing box says %r, not %r" % (text, expected))
            stored = sorted((m["folder"], m["recipient"], m["text"].split("\\n")[0], m["text"].split("\\n")[-1])
                            for m in run.messages())
            wanted = [("Inbox", "+491701111111", "Hello Anna", "Hello Anna"),
                      ("Inbox", "+491705555555", "Top", "tail one tail two"),
                      ("Sent", "+4930123456", "See you at eight", "See you at eight")]
            if stored != wanted:
                raise e2e.ScenarioFailure("the store holds %s" % run.messages())

            text = synchronize(run, tab)
            if not text.startswith("0 entries imported") or len(run.messages()) != 3:
                raise e2e.ScenarioFailure("a second copy says %r and the store holds %s" % (text, run.messages()))
    finally:
        phone_peer.stdin.close()
        e2e.stop_process(phone_peer)
        os.unlink(messages)


if __name__ == "__main__":
    sys.exit(e2e.main(scenario))
