"""The phone's System key opens the configuration window; its Messages tab
lists a message sent from the phone in the Sent folder, and one the gateway
refused in the Failed folder, each folder showing only its own."""
import sys

import pyatspi

import e2e_support as e2e
import phone_steps

SENT = "Meet at noon"
REFUSED = "REJECT this one"


def scenario():
    with e2e.Scenario("messages_tab") as run:
        phone = run.window(pyatspi.ROLE_FRAME, phone_steps.PHONE)
        phone_steps.send_text(run, phone, SENT, "Bert", "+4917000001")
        e2e.wait_for("the message in Sent", lambda: [m for m in run.messages() if m["folder"] == "Sent"])
        phone_steps.send_text(run, phone, REFUSED, "Bert", "+4917000001", new_entry=False)
        e2e.wait_for("the refused message in Failed",
                     lambda: [m for m in run.messages() if m["folder"] == "Failed"])

        tab = phone_steps.open_config_tab(run, phone, "Messages")

        for folder, text, state in (("Sent", SENT, "Sent"), ("Failed", REFUSED, "Failed")):
            phone_steps.select_row(run.control(tab, pyatspi.ROLE_TREE, "Folders"), folder)
            messages = run.control(tab, pyatspi.ROLE_TREE, "Messages")

            def listing():
                rows = [r for r in phone_steps.table_rows(messages) if any(r)]
                return rows if len(rows) == 1 and text in rows[0] else None
            rows = e2e.wait_for("the %s folder listing its message" % folder, listing)
            run.screenshot(folder)
            if len(rows) != 1 or "Bert" not in rows[0] or text not in rows[0] or state not in rows[0]:
                raise e2e.ScenarioFailure("the %s folder lists %s" % (folder, rows))


if __name__ == "__main__":
    sys.exit(e2e.main(scenario))
