"""Shared parts of the end-to-end scenarios.

A scenario runs the real program on its own X virtual display inside a
D-Bus session of its own (dbus-run-session, with its own runtime folder),
with a fresh VELMIRA_HOME configured for an internet gateway whose host the
program reaches as a local HTTP server. It finds the windows and controls through the
accessibility bus by role and accessible name, and presses and types as a
screen reader user would. Every wait polls against a generous deadline; the
whole scenario has a deadline of its own and always ends the program, the
display and the server.
"""
import http.server
import os
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import threading
import time
import traceback
import urllib.parse
import zlib

import pyatspi

GATEWAY_HOST = "api.infobip.example"
# The configured gateway, the maker's account pages and the shipped gateways.
PEER_HOSTS = (GATEWAY_HOST, "www.kzqnet.example", "api.clickatell.com", "api.infobip.com")
# The maker's delivery-report page, which a listing of the Sent folder reads.
REPORT_PAGE = "/cgi-bin/ReturnSMSDeliveryReport.php"
# A scenario ends itself before CTest's limit (see CMakeLists.txt).
SCENARIO_DEADLINE_S = 200
WAIT_S = 60

BUILD_DIR = os.environ.get("VELMIRA_BUILD_DIR") or os.path.join(
    os.path.dirname(os.path.abspath(__file__)), "..", "..", "build")
PROGRAM = os.path.join(BUILD_DIR, "app", "velmira")
HOME_TOOL = os.path.join(BUILD_DIR, "tests", "e2e", "velmira_e2e_home")


class ScenarioFailure(Exception):
    pass


def wait_for(what, probe, timeout=WAIT_S):
    """Polls probe() until it returns something true; returns that value."""
    deadline = time.monotonic() + timeout
    last_error = None
    while True:
        try:
            value = probe()
            if value:
                return value
        except Exception as e:  # an object that went away while we looked
            last_error = e
        if time.monotonic() > deadline:
            raise ScenarioFailure("timed out waiting for %s%s" % (
                what, " (last error: %s)" % last_error if last_error else ""))
        time.sleep(0.1)


# --- the gateway peer ------------------------------------------------------

class GatewayPeer:
    """An HTTP server on 127.0.0.1 with a free port that answers a send with
    a message ID (or refuses it) and remembers every request line."""

    def __init__(self):
        self.requests = []
        self.send_delay_s = 0     # how long a send waits for its answer
        self.credits_delay_s = 0  # how long the maker's credits question waits
        self.report_delay_s = 0   # how long the delivery-report page waits
        self.answered = []        # the sends answered so far
        peer = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                peer.requests.append(self.path)
                send = self.path.startswith("/send")
                if send and peer.send_delay_s:
                    time.sleep(peer.send_delay_s)
                if "action=GetCredits" in self.path and peer.credits_delay_s:
                    time.sleep(peer.credits_delay_s)
                if self.path.startswith(REPORT_PAGE) and peer.report_delay_s:
                    time.sleep(peer.report_delay_s)
                # A text with REJECT in it is refused, as a gateway refuses a bad request.
                refused = "REJECT" in urllib.parse.unquote_plus(self.path)
                body = b"ERR: rejected" if refused else b"ID=4711" if send else b""
                self.send_response(500 if refused else 200)
                self.send_header("Content-Type", "text/plain")
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)
                if send:
                    peer.answered.append(self.path)

            do_POST = do_GET

            def log_message(self, *args):
                pass

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.port = self.server.server_address[1]
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    def connect_to(self, host, port=80):
        return "%s:%d:127.0.0.1:%d" % (host, port, self.port)

    def sends(self):
        return [r for r in list(self.requests) if r.startswith("/send?")]

    def report_requests(self):
        return [r for r in list(self.requests) if r.startswith(REPORT_PAGE)]

    def stop(self):
        self.server.shutdown()
        self.server.server_close()


# --- the X display ---------------------------------------------------------

class VirtualDisplay:
    """Xvfb on a display number it picks itself (-displayfd: no race with
    other tests); its screen is kept in a file for screenshots."""

    def __init__(self, fbdir):
        self.fbdir = fbdir
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            # -noreset: a program that quits (a scenario may start it again)
            # must not leave the next one to meet a resetting server.
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "800x700x24", "-nolisten", "tcp",
             "-noreset", "-fbdir", fbdir],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            start_new_session=True)
        os.close(write_end)
        number = b""
        with os.fdopen(read_end, "rb") as pipe:
            # Xvfb writes the number once it accepts connections.
            number = pipe.readline().strip()
        if not number:
            self.stop()
            raise ScenarioFailure("Xvfb did not start")
        self.name = ":" + number.decode()

    def screenshot(self, path):
        """Writes the screen as a PNG (Xvfb keeps it as an XWD image)."""
        with open(os.path.join(self.fbdir, "Xvfb_screen0"), "rb") as f:
            data = f.read()
        fields = struct.unpack(">25I", data[:100])
        header_size, width, height = fields[0], fields[4], fields[5]
        byte_order, bits_per_pixel, bytes_per_line, ncolors = fields[7], fields[11], fields[12], fields[19]
        if bits_per_pixel != 32:
            raise ScenarioFailure("unexpected screen depth %d" % bits_per_pixel)
        pixels = data[header_size + 12 * ncolors:]
        rows = bytearray()
        for y in range(height):
            row = pixels[y * bytes_per_line:y * bytes_per_line + 4 * width]
            rows.append(0)
            if byte_order == 0:  # LSB first: B G R x
                rgb = bytearray(3 * width)
                rgb[0::3] = row[2::4]
                rgb[1::3] = row[1::4]
                rgb[2::3] = row[0::4]
            else:  # x R G B
                rgb = bytearray(3 * width)
                rgb[0::3] = row[1::4]
                rgb[1::3] = row[2::4]
                rgb[2::3] = row[3::4]
            rows += rgb

        def chunk(kind, body):
            return (struct.pack(">I", len(body)) + kind + body +
                    struct.pack(">I", zlib.crc32(kind + body) & 0xffffffff))

        png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
               chunk(b"IDAT", zlib.compress(bytes(rows), 6)) + chunk(b"IEND", b""))
        with open(path, "wb") as f:
            f.write(png)

    def stop(self):
        stop_process(self.process)


def stop_process(process):
    if process is None or process.poll() is not None:
        return
    try:
        os.killpg(process.pid, signal.SIGTERM)
        process.wait(timeout=10)
    except (subprocess.TimeoutExpired, ProcessLookupError):
        pass
    if process.poll() is None:
        os.killpg(process.pid, signal.SIGKILL)
        process.wait()


# --- the accessibility tree ------------------------------------------------

def descendants(acc):
    """Every object below acc, depth first (objects that vanish are skipped)."""
    try:
        children = [acc.getChildAtIndex(i) for i in range(acc.childCount)]
    except Exception:
        return
    for child in children:
        if child is None:
            continue
        yield child
        yield from descendants(child)


def find(root, role, name=None, showing=True):
    """The first object below root of the role (a pyatspi ROLE_*) whose name
    is name (any name when None), or None."""
    for acc in descendants(root):
        try:
            if acc.getRole() != role or (name is not None and acc.name != name):
                continue
            if showing and not acc.getState().contains(pyatspi.STATE_SHOWING):
                continue
            return acc
        except Exception:
            continue
    return None


def press(acc):
    """Runs the object's press (or click, activate; a radio button's toggle) action."""
    action = acc.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    for wanted in ("press", "click", "activate", "toggle"):
        for i, n in enumerate(names):
            if n.lower() == wanted:
                if not action.doAction(i):
                    raise ScenarioFailure("the action %s of %r failed" % (n, acc.name))
                return
    raise ScenarioFailure("%s %r has no press action (it offers %s)" % (acc.getRoleName(), acc.name, names))


def toggle(acc):
    """Runs the object's toggle action, as a screen reader checks a radio button."""
    action = acc.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    for i, n in enumerate(names):
        if n.lower() == "toggle":
            if not action.doAction(i):
                raise ScenarioFailure("the action %s of %r failed" % (n, acc.name))
            return
    raise ScenarioFailure("%s %r has no toggle action (it offers %s)" % (acc.getRoleName(), acc.name, names))


def checked(acc):
    return acc.getState().contains(pyatspi.STATE_CHECKED)


def type_text(acc, text):
    """Puts text into an editable control as its contents."""
    acc.queryEditableText().setTextContents(text)


def text_of(acc):
    return acc.queryText().getText(0, -1)


# --- the scenario ----------------------------------------------------------

class Scenario:
    """The program in a configured home (or, with configured=False, an empty
    one, as a new user starts it) on its own display, with the gateway peer;
    use as a context manager."""

    def __init__(self, name, configured=True, sent=(), sent_by_gateway=(), report_delay_s=0,
                 window_manager=False, phone_port=None):
        self.name = name
        self.phone_port = phone_port  # the phone's device in the configured home
        self.configured = configured
        self.sent = sent  # texts filed as sent messages before the start
        self.sent_by_gateway = sent_by_gateway  # the same, awaiting the gateway's delivery reports
        self.report_delay_s = report_delay_s  # the gateway's delivery-report page from the start
        self.window_manager = window_manager  # openbox on the display, as on a desktop
        self.home = tempfile.mkdtemp(prefix="velmira-e2e-")
        self.display = None
        self.manager = None
        self.gateway = None
        self.program = None
        self.app = None
        self.shots = os.environ.get("VELMIRA_E2E_SHOTS")

    def __enter__(self):
        # The whole scenario has a deadline: a hang ends as a failure, with cleanup.
        signal.signal(signal.SIGALRM, self._deadline)
        signal.alarm(SCENARIO_DEADLINE_S)
        try:
            self.gateway = GatewayPeer()
            self.gateway.report_delay_s = self.report_delay_s
            if self.configured:
                run([HOME_TOOL, "setup", self.home, GATEWAY_HOST])
            if self.phone_port:
                run([HOME_TOOL, "phone", self.home, self.phone_port])
            if self.sent:
                run([HOME_TOOL, "sent", self.home] + list(self.sent))
            if self.sent_by_gateway:
                run([HOME_TOOL, "sent-by-gateway", self.home] + list(self.sent_by_gateway))
            # The screen's file lives apart from the data folder, which stays as the program made it.
            self.screen_dir = tempfile.mkdtemp(prefix="velmira-e2e-screen-")
            self.display = VirtualDisplay(self.screen_dir)
            if self.window_manager:
                self.start_window_manager()
            self.start_program()
        except BaseException:
            # A start that fails says why: the program's output and its log.
            self._report_failure()
            self._cleanup()
            raise
        return self

    def start_program(self):
        """Starts the program (again) and waits for it on the accessibility bus."""
        self.program = subprocess.Popen([PROGRAM], env=self._environment(), start_new_session=True,
                                        stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        self._output = []
        threading.Thread(target=self._collect_output, daemon=True).start()
        try:
            self.app = wait_for("the program on the accessibility bus", self._find_app)
        except ScenarioFailure as e:
            raise ScenarioFailure("%s; the bus shows %s" % (e, self._applications()))

    def start_window_manager(self):
        """Starts openbox on the display and waits until it manages the screen."""
        self.manager = subprocess.Popen(
            ["openbox", "--sm-disable", "--config-file", "/etc/xdg/openbox/rc.xml"], env=dict(os.environ, DISPLAY=self.display.name),
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)

        def managing():
            if self.manager.poll() is not None:
                raise ScenarioFailure("openbox ended with code %d" % self.manager.returncode)
            return "_NET_SUPPORTING_WM_CHECK(WINDOW)" in self.x(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"])
        wait_for("the window manager", managing)

    def x(self, argv):
        """Runs an X client (xwininfo, xprop, xdotool) on the display; its output."""
        done = subprocess.run(argv, env=dict(os.environ, DISPLAY=self.display.name),
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=30)
        return done.stdout.decode(errors="replace")

    def stop_program(self):
        """Ends the program as a desktop's log-out does (SIGTERM) and waits for it."""
        stop_process(self.program)

    def wait_for_exit(self, timeout=WAIT_S):
        """Waits until the program has ended by itself; returns its exit code."""
        try:
            return self.program.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise ScenarioFailure("the program did not end within %d s" % timeout)

    def __exit__(self, kind, value, tb):
        signal.alarm(0)
        if kind is not None:
            traceback.print_exception(kind, value, tb)
            self._report_failure()
        self._cleanup()
        return False

    def _deadline(self, signum, frame):
        raise ScenarioFailure("the scenario ran over its deadline of %d s" % SCENARIO_DEADLINE_S)

    def _environment(self):
        env = {k: v for k, v in os.environ.items()
               if k.lower() not in ("http_proxy", "https_proxy", "ftp_proxy", "all_proxy")}
        env.update({
            "VELMIRA_HOME": self.home,
            "VELMIRA_PAUSE_SCALE": "0",
            # Every host the program may ask reaches the peer, never the network.
            "VELMIRA_CONNECT_TO": ",".join(self.gateway.connect_to(h) for h in PEER_HOSTS),
            "DISPLAY": self.display.name,
            "QT_QPA_PLATFORM": "xcb",
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
            "QT_ACCESSIBILITY": "1",
        })
        return env

    def _collect_output(self):
        for line in self.program.stdout:
            self._output.append(line.decode(errors="replace"))

    def _find_app(self):
        if self.program.poll() is not None:
            raise ScenarioFailure("the program ended with code %d" % self.program.returncode)
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is None:
                continue
            try:
                if app.get_process_id() == self.program.pid:
                    return app
            except Exception:
                continue
        return None

    def _applications(self):
        desktop = pyatspi.Registry.getDesktop(0)
        seen = []
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            try:
                seen.append("%s (pid %d)" % (app.name, app.get_process_id()))
            except Exception as e:
                seen.append("? (%s)" % e)
        return seen or "no application"

    def window(self, role, name, timeout=WAIT_S):
        """Waits for a showing top-level window of the program."""
        def probe():
            for i in range(self.app.childCount):
                w = self.app.getChildAtIndex(i)
                if w is not None and w.getRole() == role and w.name == name and \
                        w.getState().contains(pyatspi.STATE_SHOWING):
                    return w
            return None
        return wait_for("the window %r" % name, probe, timeout)

    def box(self, text, timeout=WAIT_S):
        """Waits for a showing message box of the program whose text holds text."""
        def probe():
            for i in range(self.app.childCount):
                w = self.app.getChildAtIndex(i)
                if w is None or w.getRole() not in (pyatspi.ROLE_ALERT, pyatspi.ROLE_DIALOG) or \
                        not w.getState().contains(pyatspi.STATE_SHOWING):
                    continue
                for acc in descendants(w):
                    if acc.getRole() == pyatspi.ROLE_LABEL and text in acc.name:
                        return w
            return None
        return wait_for("a box saying %r" % text, probe, timeout)

    def control(self, root, role, name, timeout=WAIT_S, showing=True):
        return wait_for("the control %r" % name, lambda: find(root, role, name, showing), timeout)

    def messages(self):
        """The store's records: dicts of id, folder, sent, type, recipient, text."""
        out = run([HOME_TOOL, "messages", self.home])
        records = []
        for line in out.splitlines():
            parts = line.split("\t")
            if len(parts) == 6:
                records.append(dict(zip(("id", "folder", "sent", "type", "recipient", "text"), parts)))
        return records

    def screenshot(self, label):
        """Keeps the screen when VELMIRA_E2E_SHOTS names a folder."""
        if self.shots:
            os.makedirs(self.shots, exist_ok=True)
            self.display.screenshot(os.path.join(self.shots, "%s-%s.png" % (self.name, label)))

    def _report_failure(self):
        if self.display is not None:
            path = os.path.join(BUILD_DIR, "tests", "e2e", self.name + "-failure.png")
            try:
                self.display.screenshot(path)
                print("screen at the failure: " + path, file=sys.stderr)
            except Exception as e:
                print("no screenshot: %s" % e, file=sys.stderr)
        if self.gateway is not None:
            print("gateway requests: %s" % self.gateway.requests, file=sys.stderr)
        if self.program is not None:
            print("program output:\n" + "".join(self._output), file=sys.stderr)
        log = os.path.join(self.home, "SESSION.LOG")
        if os.path.exists(log):
            with open(log, encoding="cp1252", errors="replace") as f:
                print("SESSION.LOG:\n" + f.read(), file=sys.stderr)

    def _cleanup(self):
        signal.alarm(0)
        stop_process(self.program)
        stop_process(self.manager)
        if self.display is not None:
            self.display.stop()
        if self.gateway is not None:
            self.gateway.stop()
        shutil.rmtree(self.home, ignore_errors=True)
        if getattr(self, "screen_dir", None):
            shutil.rmtree(self.screen_dir, ignore_errors=True)


def run(argv):
    done = subprocess.run(argv, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60)
    if done.returncode != 0:
        raise ScenarioFailure("%s failed: %s" % (" ".join(argv), done.stderr.decode(errors="replace")))
    return done.stdout.decode("cp1252", errors="replace")


def main(scenario):
    """Runs scenario() in a D-Bus session of its own and turns the outcome
    into the exit code CTest reads."""
    if os.environ.get("VELMIRA_E2E_SESSION") != "1":
        return run_in_own_session()
    try:
        scenario()
    except ScenarioFailure as e:
        print("FAILED: %s" % e, file=sys.stderr)
        return 1
    print("passed")
    return 0


def run_in_own_session():
    """Runs this script again inside dbus-run-session with a runtime folder
    of its own: the accessibility bus keeps its socket there, and scenarios
    running side by side would otherwise share (and take over) one socket."""
    runtime = tempfile.mkdtemp(prefix="velmira-e2e-run-")
    env = dict(os.environ, VELMIRA_E2E_SESSION="1", XDG_RUNTIME_DIR=runtime)
    env.pop("DBUS_SESSION_BUS_ADDRESS", None)
    session = subprocess.Popen(["dbus-run-session", "--", sys.executable, os.path.abspath(sys.argv[0])],
                               env=env, start_new_session=True)
    try:
        # The scenario keeps its own deadline; this one only catches a stuck session.
        return session.wait(timeout=SCENARIO_DEADLINE_S + 30)
    except subprocess.TimeoutExpired:
        print("FAILED: the D-Bus session did not end", file=sys.stderr)
        return 1
    finally:
        stop_process(session)
        shutil.rmtree(runtime, ignore_errors=True)
