"""The Messages tab's folder pop-up, as a screen reader user works it: the
Menu key opens it, the reader finds it and its entries under the program,
and their press actions add a folder ("New") and rename it. A folder name set in
one piece through the accessibility interface (as speech input does) meets
the checks typing meets: a tab or a letter the code page cannot hold is
refused, and the name used is the name stored."""
import os
import sys

import pyatspi

import e2e_support as e2e
import phone_steps


def folder_names(tree):
    return [row[0] for row in phone_steps.table_rows(tree) if row]


def press_in_popup(run, tab, row, entry):
    """Selects the folder row, opens the pop-up with the Menu key and presses its entry."""
    tree = run.control(tab, pyatspi.ROLE_TREE, "Folders")
    # The keyboard's focus on the tree: a click on it.
    box = tree.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    run.x(["xdotool", "mousemove", str(box.x + box.width // 2), str(box.y + box.height - 5), "click", "1"])
    e2e.wait_for("the folder tree focused", lambda: tree.getState().contains(pyatspi.STATE_FOCUSED))
    phone_steps.select_row(tree, row)
    run.x(["xdotool", "key", "Menu"])
    popup = run.window(pyatspi.ROLE_POPUP_MENU, "Folder")
    run.screenshot("popup-" + entry.split()[0])
    e2e.press(run.control(popup, pyatspi.ROLE_MENU_ITEM, entry))
    e2e.wait_for("the pop-up to close", lambda: not popup.getState().contains(pyatspi.STATE_SHOWING))


def enter_name(run, dialog, name):
    """Sets the name through the accessibility interface after two values
    the field must refuse, and presses OK."""
    field = run.control(dialog, pyatspi.ROLE_TEXT, "Folder name")
    before = e2e.text_of(field)
    for refused in ("Tab\there", "Zo\u00eb \u0416"):
        e2e.type_text(field, refused)
        if e2e.text_of(field) != before:
            raise e2e.ScenarioFailure("the folder name field took %r: it holds %r" % (refused, e2e.text_of(field)))
    e2e.type_text(field, name)
    e2e.wait_for("the name in its field", lambda: e2e.text_of(field) == name)
    e2e.press(run.control(dialog, pyatspi.ROLE_PUSH_BUTTON, "OK"))
    e2e.wait_for("the dialog to close", lambda: not dialog.getState().contains(pyatspi.STATE_SHOWING))


def scenario():
    with e2e.Scenario("folder_menu") as run:
        phone = run.window(pyatspi.ROLE_FRAME, phone_steps.PHONE)
        tab = phone_steps.open_config_tab(run, phone, "Messages")
        tree = run.control(tab, pyatspi.ROLE_TREE, "Folders")

        press_in_popup(run, tab, "Folders", "New folder")
        e2e.wait_for("the new folder in the tree", lambda: "New" in folder_names(tree))

        press_in_popup(run, tab, "New", "Rename folder")
        enter_name(run, run.window(pyatspi.ROLE_DIALOG, "Folder name"), "Archive")
        names = e2e.wait_for("the renamed folder in the tree",
                             lambda: "Archive" in folder_names(tree) and folder_names(tree))
        if "New" in names:
            raise e2e.ScenarioFailure("the tree still lists the old name: %s" % names)
        with open(os.path.join(run.home, "Folders.DB"), "rb") as f:
            stored = f.read()
        if b"\t\tArchive\r\n" not in stored or b"New" in stored:
            raise e2e.ScenarioFailure("Folders.DB holds %r" % stored)


if __name__ == "__main__":
    sys.exit(e2e.main(scenario))
