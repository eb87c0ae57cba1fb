"""Choices made through a screen reader's actions alone hold as a click's
do. The operator list of a logo is chosen by the Toggle action of its item:
the list says the operator, Send goes on to the send dialog, and the logo
reaches the gateway with that operator's network code. A sender ID set in
one piece through the accessibility interface meets the checks typing
meets: a letter outside the code page or a control character is refused, so
what is used is what is stored."""
import sys
import urllib.parse

import pyatspi

import e2e_support as e2e
import phone_steps

OPERATOR = "Orange (France):20801"
NETWORK_CODE = "02F810"  # 208 01 as the logo's semi-octets


def scenario():
    with e2e.Scenario("operator_choice") as run:
        phone = run.window(pyatspi.ROLE_FRAME, phone_steps.PHONE)

        settings = phone_steps.open_config_tab(run, phone, "Settings")
        sender = run.control(settings, pyatspi.ROLE_TEXT, "Sender ID:")
        for refused in ("Zo\u00eb \u0416", "P\tQ\nR"):
            e2e.type_text(sender, refused)
            if e2e.text_of(sender) != "":
                raise e2e.ScenarioFailure("the sender ID took %r: it holds %r" % (refused, e2e.text_of(sender)))
        e2e.type_text(sender, "Velmira")
        e2e.wait_for("the sender ID in its field", lambda: e2e.text_of(sender) == "Velmira")

        radio = run.control(phone, pyatspi.ROLE_RADIO_BUTTON, "Logo")
        e2e.toggle(radio)
        e2e.wait_for("Logo to be checked", lambda: e2e.checked(radio))
        operators = run.control(phone, pyatspi.ROLE_COMBO_BOX, "Select YOUR operator")
        item = e2e.wait_for("the operator's item", lambda: next(
            (a for a in e2e.descendants(operators) if a.getRole() == pyatspi.ROLE_LIST_ITEM and a.name == OPERATOR),
            None))
        e2e.toggle(item)
        e2e.wait_for("the operator list to say its choice", lambda: operators.name == OPERATOR)
        run.screenshot("operator")

        phone_steps.send_shown(run, phone, "Anna", "+4912345678")
        # The gateway takes a logo at its own path; what it answers is not the point here.
        def logo_requests():
            return [r for r in list(run.gateway.requests) if NETWORK_CODE in urllib.parse.unquote(r)]
        e2e.wait_for("the logo with the operator's network code at the gateway", logo_requests)

if __name__ == "__main__":
    sys.exit(e2e.main(scenario))
