#!/usr/bin/python3
"""A local HTTPS server for the tests (Python's ssl module, no other package).

Listens on 127.0.0.1 at a free port with the given certificate, prints
"PORT <n>" on its first line and serves until its standard input closes (so
it never outlives the test). Every GET is answered with status 200 and the
body given; its request line is appended to the requests file.

  tls_http_server.py --cert CERT.pem --key KEY.pem --body TEXT --requests FILE
"""
import argparse
import http.server
import ssl
import sys
import threading


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cert", required=True)
    parser.add_argument("--key", required=True)
    parser.add_argument("--body", default="ID: 1")
    parser.add_argument("--requests", required=True)
    args = parser.parse_args()

    class Handler(http.server.BaseHTTPRequestHandler):
        def do_GET(self):
            with open(args.requests, "a", encoding="latin-1") as requests:
                requests.write(self.requestline + "\n")
            body = args.body.encode("latin-1")
            self.send_response(200)
            self.send_header("Content-Type", "text/plain")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

        def log_message(self, *unused):
            pass

    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(args.cert, args.key)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    # A client that refuses the certificate ends its handshake: not worth a trace.
    server.handle_error = lambda request, address: None
    print("PORT %d" % server.server_address[1], flush=True)

    threading.Thread(target=server.serve_forever, daemon=True).start()
    sys.stdin.read()
    server.shutdown()


if __name__ == "__main__":
    main()
