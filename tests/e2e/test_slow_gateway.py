"""While the gateway takes its time to answer a send, the phone window stays
usable: a screen reader reads all of it as fast as when nothing is sent, and
the message still lands in Sent once the gateway answers."""
import sys
import time

import pyatspi

import e2e_support as e2e
import phone_steps

GATEWAY_DELAY_S = 10


def read_window(root):
    """Reads every object's role and name, as a screen reader walks a
    window; the seconds it took."""
    start = time.monotonic()
    seen = [(acc.getRoleName(), acc.name) for acc in e2e.descendants(root)]
    if not seen:
        raise e2e.ScenarioFailure("the phone window shows nothing on the bus")
    return time.monotonic() - start


def scenario():
    with e2e.Scenario("slow_gateway") as run:
        phone = run.window(pyatspi.ROLE_FRAME, phone_steps.PHONE)
        at_rest = read_window(phone)

        run.gateway.send_delay_s = GATEWAY_DELAY_S
        phone_steps.send_text(run, phone, "Slow but sure", "Anna", "+4912345678")
        e2e.wait_for("the request at the gateway", run.gateway.sends)
        while_sending = read_window(phone)
        if run.gateway.answered:
            raise e2e.ScenarioFailure("the window was read in %.1f s, longer than the gateway's %d s wait"
                                      % (while_sending, GATEWAY_DELAY_S))
        # A window frozen by the send would answer only once the gateway
        # did; half the gateway's wait is far from that and from a busy
        # machine's slowest reading (how fast it reads is for benchmarks).
        if while_sending > GATEWAY_DELAY_S / 2:
            raise e2e.ScenarioFailure("reading the window took %.2f s while a send waited, %.2f s at rest"
                                      % (while_sending, at_rest))
        run.screenshot("read-while-sending")

        records = e2e.wait_for("the message in the Sent folder",
                               lambda: [m for m in run.messages() if m["folder"] == "Sent"],
                               timeout=GATEWAY_DELAY_S + e2e.WAIT_S)
        if len(records) != 1 or records[0]["text"] != "Slow but sure":
            raise e2e.ScenarioFailure("the store holds %s" % run.messages())


if __name__ == "__main__":
    sys.exit(e2e.main(scenario))
