"""The configuration window's Address Book tab: New opens the address
dialog, and the name and number typed there appear in the list; Edit shows
them again and a changed number replaces the old one in the list; the send
dialog then offers the name with the changed number."""
import sys

import pyatspi

import e2e_support as e2e
import phone_steps

NAME = "Carla Diaz"
NUMBER = "+4915112345"
NEW_NUMBER = "+4915154321"


def fill_address_dialog(run, title, name, number):
    dialog = run.window(pyatspi.ROLE_DIALOG, title)
    unnamed = phone_steps.unnamed_controls(dialog)
    if unnamed:
        raise e2e.ScenarioFailure("controls of the address dialog without a name: %s" % unnamed)
    name_box = run.control(dialog, pyatspi.ROLE_TEXT, "Name")
    number_box = run.control(dialog, pyatspi.ROLE_TEXT, "Number")
    shown = (e2e.text_of(name_box), e2e.text_of(number_box))
    e2e.type_text(name_box, name)
    e2e.type_text(number_box, number)
    e2e.wait_for("the typed entry", lambda: (e2e.text_of(name_box), e2e.text_of(number_box)) == (name, number))
    run.screenshot(title.replace(" ", "-"))
    e2e.press(run.control(dialog, pyatspi.ROLE_PUSH_BUTTON, "OK"))
    e2e.wait_for("the address dialog to close", lambda: not dialog.getState().contains(pyatspi.STATE_SHOWING))
    return shown


def listing(book, name, number):
    """The list's rows once it shows name with number (and a row only once)."""
    def probe():
        rows = [r for r in phone_steps.table_rows(book) if any(r)]
        matching = [r for r in rows if name in r]
        return rows if len(matching) == 1 and number in matching[0] else None
    return probe


def scenario():
    with e2e.Scenario("address_book") as run:
        phone = run.window(pyatspi.ROLE_FRAME, phone_steps.PHONE)
        tab = phone_steps.open_config_tab(run, phone, "Address Book")
        book = run.control(tab, pyatspi.ROLE_TREE, "Address book")

        e2e.press(run.control(tab, pyatspi.ROLE_PUSH_BUTTON, "New"))
        if fill_address_dialog(run, "New entry", NAME, NUMBER) != ("", ""):
            raise e2e.ScenarioFailure("the new entry's dialog did not start empty")
        rows = e2e.wait_for("the new entry in the list", listing(book, NAME, NUMBER))
        run.screenshot("added")

        phone_steps.select_row(book, NAME, column=0)
        e2e.press(run.control(tab, pyatspi.ROLE_PUSH_BUTTON, "Edit"))
        shown = fill_address_dialog(run, "Edit entry", NAME, NEW_NUMBER)
        if shown != (NAME, NUMBER):
            raise e2e.ScenarioFailure("the edit dialog showed %s" % (shown,))
        rows = e2e.wait_for("the changed number in the list", listing(book, NAME, NEW_NUMBER))
        if any(NUMBER in r for r in rows):
            raise e2e.ScenarioFailure("the old number is still listed: %s" % rows)

        # The send dialog offers the new name, with its number.
        memo = run.control(phone, pyatspi.ROLE_TEXT, "Message")
        e2e.type_text(memo, "See you")
        e2e.press(run.control(phone, pyatspi.ROLE_PUSH_BUTTON, "Send"))
        send_to = run.window(pyatspi.ROLE_DIALOG, "Send to")
        e2e.wait_for("the name in the send dialog", lambda: e2e.find(send_to, pyatspi.ROLE_LIST_ITEM, NAME, False))
        number_box = run.control(send_to, pyatspi.ROLE_TEXT, "Number")
        e2e.wait_for("the changed number in the send dialog", lambda: e2e.text_of(number_box) == NEW_NUMBER)
        run.screenshot("send-to")
        e2e.press(run.control(send_to, pyatspi.ROLE_PUSH_BUTTON, "Cancel"))


if __name__ == "__main__":
    sys.exit(e2e.main(scenario))
