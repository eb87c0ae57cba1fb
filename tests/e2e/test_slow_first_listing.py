"""The configuration window's first listing waits for a slow delivery-report
page while the phone is already usable: a press on the System key meanwhile
opens the window once, when it is ready, and its Terminal tab goes on
showing the log's lines."""
import sys

import pyatspi

import e2e_support as e2e
import phone_steps

REPORT_DELAY_S = 6


def config_windows(run):
    return [w for w in (run.app.getChildAtIndex(i) for i in range(run.app.childCount))
            if w is not None and w.getRole() == pyatspi.ROLE_FRAME and w.name == "System"]


def scenario():
    with e2e.Scenario("slow_first_listing", sent_by_gateway=["Awaiting its report"],
                      report_delay_s=REPORT_DELAY_S) as run:
        phone = run.window(pyatspi.ROLE_FRAME, phone_steps.PHONE)
        e2e.wait_for("the first listing asking for the delivery reports", run.gateway.report_requests, timeout=15)
        e2e.press(run.control(phone, pyatspi.ROLE_PUSH_BUTTON, "System"))
        config = run.window(pyatspi.ROLE_FRAME, "System", timeout=REPORT_DELAY_S + e2e.WAIT_S)
        run.screenshot("opened")
        if len(run.gateway.report_requests()) != 1:
            raise e2e.ScenarioFailure("the windows were made again: the report page was asked for %d times"
                                      % len(run.gateway.report_requests()))
        if len(config_windows(run)) != 1 or not config.getState().contains(pyatspi.STATE_SHOWING):
            raise e2e.ScenarioFailure("the configuration window is not shown once: %d of them"
                                      % len(config_windows(run)))

        e2e.press(run.control(config, pyatspi.ROLE_PAGE_TAB, "Terminal"))
        terminal = run.control(config, pyatspi.ROLE_TEXT, "Terminal")
        phone_steps.send_text(run, phone, "Still echoed", "Bert", "+4917000001")
        sent = e2e.wait_for("the message in Sent", lambda: [m for m in run.messages()
                                                            if m["folder"] == "Sent" and m["text"] == "Still echoed"])
        e2e.wait_for("the send's log lines on the Terminal tab", lambda: sent[0]["id"] in e2e.text_of(terminal))
        run.screenshot("terminal")


if __name__ == "__main__":
    sys.exit(e2e.main(scenario))
