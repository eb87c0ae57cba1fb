#!/usr/bin/python3
"""A local FTP server for the tests (Debian's python3-pyftpdlib).

Listens on 127.0.0.1 at a free port, prints "PORT <n>" on its first line and
serves until its standard input closes (so it never outlives the test).

  ftp_server.py --user NAME:PASSWORD:HOME[:PERM] [--user ...] [--events FILE]
                [--cert CERT.pem --key KEY.pem]

With a certificate it speaks FTPS only: explicit TLS (AUTH TLS) required on
the control connection and on every data connection (python3-openssl).

PERM is pyftpdlib's permission string ("elradfmw" to write, "elr" to read
only). Each login and each stored file is appended to the events file as
"login NAME" and "stored NAME PATH".
"""
import argparse
import logging
import sys
import threading

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, TLS_DTPHandler, TLS_FTPHandler
from pyftpdlib.servers import FTPServer


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--user", action="append", default=[])
    parser.add_argument("--events", default="")
    parser.add_argument("--cert", default="")
    parser.add_argument("--key", default="")
    args = parser.parse_args()

    logging.basicConfig(level=logging.WARNING)
    authorizer = DummyAuthorizer()
    for user in args.user:
        name, password, home, *rest = user.split(":")
        authorizer.add_user(name, password, home, perm=rest[0] if rest else "elradfmw")

    events_path = args.events

    def note(line):
        if events_path:
            with open(events_path, "a", encoding="utf-8") as events:
                events.write(line + "\n")

    base = TLS_FTPHandler if args.cert else FTPHandler

    class Handler(base):
        def on_login(self, username):
            note("login " + username)

        def on_file_received(self, file):
            note("stored " + self.username + " " + file)

    Handler.authorizer = authorizer
    if args.cert:
        class DataHandler(TLS_DTPHandler):
            # A client may begin the data connection's handshake before its
            # STOR arrives; pyftpdlib would take those bytes for a hang-up.
            def readable(self):
                return True if self._ssl_accepting else super().readable()

        Handler.dtp_handler = DataHandler
        Handler.certfile = args.cert
        Handler.keyfile = args.key
        Handler.tls_control_required = True
        Handler.tls_data_required = True
    Handler.auth_failed_timeout = 0  # a refused login answers at once
    server = FTPServer(("127.0.0.1", 0), Handler)
    print("PORT %d" % server.socket.getsockname()[1], flush=True)

    stopped = threading.Event()

    def watch_stdin():
        sys.stdin.read()
        stopped.set()

    threading.Thread(target=watch_stdin, daemon=True).start()
    while not stopped.is_set():
        server.serve_forever(timeout=0.1, blocking=False)
    server.close_all()


if __name__ == "__main__":
    main()
