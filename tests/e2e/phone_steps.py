"""Steps on the phone window that several scenarios take."""
import pyatspi

import e2e_support as e2e

PHONE = "Velmira!"
# Roles a person operates; each needs a name a screen reader can say.
CONTROL_ROLES = {
    pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TEXT, pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_RADIO_BUTTON,
    pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_LIST, pyatspi.ROLE_TREE, pyatspi.ROLE_TREE_TABLE, pyatspi.ROLE_TABLE,
    pyatspi.ROLE_PAGE_TAB, pyatspi.ROLE_PAGE_TAB_LIST, pyatspi.ROLE_SPIN_BUTTON, pyatspi.ROLE_SLIDER,
    pyatspi.ROLE_IMAGE, pyatspi.ROLE_PANEL, pyatspi.ROLE_FRAME, pyatspi.ROLE_MENU_ITEM,
}


def unnamed_controls(root):
    """Descriptions of the showing controls below root without an accessible name."""
    unnamed = []
    for acc in e2e.descendants(root):
        try:
            if acc.getRole() not in CONTROL_ROLES or acc.name:
                continue
            if not acc.getState().contains(pyatspi.STATE_SHOWING):
                continue
            # The edit Qt makes inside a named combo box is said with it.
            parent = acc.parent
            if parent is not None and parent.getRole() == pyatspi.ROLE_COMBO_BOX and parent.name:
                continue
            unnamed.append("%s in %s %r" % (acc.getRoleName(), parent.getRoleName() if parent else "-",
                                            parent.name if parent else ""))
        except Exception:
            continue
    return unnamed


def open_config_tab(scenario, phone, caption):
    """The System key opens the configuration window; its tab of that caption
    is chosen, and every control on it must have a name. Returns the tab."""
    e2e.press(scenario.control(phone, pyatspi.ROLE_PUSH_BUTTON, "System"))
    config = scenario.window(pyatspi.ROLE_FRAME, "System")
    e2e.press(scenario.control(config, pyatspi.ROLE_PAGE_TAB, caption))
    tab = scenario.control(config, pyatspi.ROLE_FILLER, caption)
    unnamed = unnamed_controls(tab)
    if unnamed:
        raise e2e.ScenarioFailure("controls of the %s tab without a name: %s" % (caption, unnamed))
    return tab


def send_text(scenario, phone, text, name, number, new_entry=True):
    """Types text on the phone's display, presses its Send key and sends it
    to name with number; for a new address-book entry confirms the box that
    says it was added."""
    memo = scenario.control(phone, pyatspi.ROLE_TEXT, "Message")
    e2e.type_text(memo, text)
    e2e.wait_for("the display to show the text", lambda: e2e.text_of(memo) == text)
    send_shown(scenario, phone, name, number, new_entry)


def send_shown(scenario, phone, name, number, new_entry=True):
    """Presses the phone's Send key and sends what the display shows to name
    with number; for a new address-book entry confirms the box that says it
    was added."""
    e2e.press(scenario.control(phone, pyatspi.ROLE_PUSH_BUTTON, "Send"))

    send_to = scenario.window(pyatspi.ROLE_DIALOG, "Send to")
    problems = unnamed_controls(send_to)
    if problems:
        raise e2e.ScenarioFailure("controls of the send dialog without a name: %s" % problems)
    # On Linux Qt names a combo box by its current text; its edit keeps the name.
    e2e.type_text(scenario.control(send_to, pyatspi.ROLE_TEXT, "Name"), name)
    number_box = scenario.control(send_to, pyatspi.ROLE_TEXT, "Number")
    e2e.type_text(number_box, number)
    e2e.wait_for("the number in its box", lambda: e2e.text_of(number_box) == number)
    scenario.screenshot("send-to")
    e2e.press(scenario.control(send_to, pyatspi.ROLE_PUSH_BUTTON, "Send"))
    if new_entry:
        added = scenario.box("Added to the address book: " + name)
        scenario.screenshot("added")
        e2e.press(scenario.control(added, pyatspi.ROLE_PUSH_BUTTON, "OK"))
    e2e.wait_for("the send dialog to close", lambda: not send_to.getState().contains(pyatspi.STATE_SHOWING))


def table_rows(table):
    """The rows of a list with columns, as lists of their cells' texts."""
    columns = [c.name for c in e2e.descendants(table) if c.getRole() == pyatspi.ROLE_TABLE_COLUMN_HEADER]
    cells = [c.name for c in e2e.descendants(table) if c.getRole() == pyatspi.ROLE_TABLE_CELL]
    if not columns:
        return [[c] for c in cells]
    return [cells[i:i + len(columns)] for i in range(0, len(cells), len(columns))]


def select_row(tree, text, column=0):
    """Selects the row of a tree whose cell in column shows text. Through
    the table: a cell's own toggle action picks the row by its place under
    its parent item, which in a tree is another row."""
    keys = [r[column] if column < len(r) else "" for r in table_rows(tree)]
    if text not in keys:
        raise e2e.ScenarioFailure("no row %r in %s" % (text, keys))
    if not tree.queryTable().addRowSelection(keys.index(text)):
        raise e2e.ScenarioFailure("the row %r cannot be selected" % text)
