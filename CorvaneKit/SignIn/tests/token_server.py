#!/usr/bin/env python3
"""A small HTTPS token endpoint on loopback for the sign-in tests.

Makes a throwaway CA and a server certificate for localhost/127.0.0.1 with the openssl command
line in a temporary folder, serves HTTPS on 127.0.0.1 (a free port), prints one line
"READY <port> <CA file>" and runs until its standard input closes.

POST /token/<scenario> answers as the scenario says (see SCENARIOS); GET /stats reports, per
scenario, how many POSTs arrived and the body and headers of the last one.
"""
import http.server
import json
import os
import shutil
import ssl
import subprocess
import sys
import tempfile
import threading
import time

lock = threading.Lock()
posts = {}
last = {}


def make_certificates(folder):
    def run(*args):
        subprocess.run(["openssl", *args], cwd=folder, check=True, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)

    ec = ["-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"]
    run("req", "-x509", *ec, "-keyout", "ca.key", "-out", "ca.pem", "-days", "2",
        "-subj", "/CN=Corvane Sign-In Test CA")
    run("req", *ec, "-keyout", "server.key", "-out", "server.csr", "-subj", "/CN=localhost")
    with open(os.path.join(folder, "server.ext"), "w") as ext:
        ext.write("subjectAltName=DNS:localhost,IP:127.0.0.1\n"
                  "basicConstraints=critical,CA:FALSE\n"
                  "keyUsage=critical,digitalSignature\n"
                  "extendedKeyUsage=serverAuth\n")
    run("x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key",
        "-CAcreateserial", "-out", "server.pem", "-days", "2", "-extfile", "server.ext")


def token(number, refresh=True):
    body = {"token_type": "Bearer", "expires_in": 3600, "access_token": f"access-{number}"}
    if refresh:
        body["refresh_token"] = f"refresh-{number}"
    return body


# scenario -> (delay in seconds, status, body as bytes or JSON-able, extra headers)
def answer(scenario, number):
    if scenario == "ok":
        # Slow enough that every caller of a burst arrives while the refresh is out.
        return 0.3, 200, token(number), {}
    if scenario == "ok-no-refresh":
        return 0, 200, token(number, refresh=False), {}
    if scenario == "invalid-grant":
        return 0, 400, {"error": "invalid_grant",
                        "error_description": "AADSTS70008: The refresh token has expired due to inactivity. "
                                             "The token was issued on 2024-01-01.\r\nTrace ID: 1\r\n"
                                             "Correlation ID: 2"}, {}
    if scenario == "invalid-client":
        return 0, 401, {"error": "invalid_client"}, {}
    if scenario == "server-error":
        return 0, 503, b"Service Unavailable", {"Content-Type": "text/plain"}
    if scenario == "redirect":
        return 0, 302, b"", {"Location": "https://localhost/token/ok"}
    if scenario == "huge":
        return 0, 200, b"x" * (2 * 1024 * 1024), {"Content-Type": "text/plain"}
    if scenario == "slow":
        return 5, 200, token(number), {}
    return 0, 404, {"error": "not_found"}, {}


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def send(self, status, body, headers):
        if not isinstance(body, bytes):
            body = json.dumps(body).encode()
            headers = {"Content-Type": "application/json", **headers}
        self.send_response(status)
        for name, value in headers.items():
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        try:
            self.wfile.write(body)
        except (BrokenPipeError, ConnectionResetError):
            pass

    def do_GET(self):
        if self.path == "/stats":
            with lock:
                self.send(200, {"posts": posts, "last": last}, {})
        else:
            self.send(404, {"error": "not_found"}, {})

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length).decode("utf-8", "replace")
        scenario = self.path.removeprefix("/token/")
        with lock:
            posts[scenario] = posts.get(scenario, 0) + 1
            number = posts[scenario]
            last[scenario] = {"body": body,
                              "contentType": self.headers.get("Content-Type", ""),
                              "accept": self.headers.get("Accept", "")}
        delay, status, answer_body, headers = answer(scenario, number)
        if delay:
            time.sleep(delay)
        self.send(status, answer_body, headers)


def main():
    folder = tempfile.mkdtemp(prefix="corvane-token-server-")
    try:
        make_certificates(folder)
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(os.path.join(folder, "server.pem"), os.path.join(folder, "server.key"))
        server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        server.daemon_threads = True
        server.socket = context.wrap_socket(server.socket, server_side=True)
        threading.Thread(target=server.serve_forever, daemon=True).start()
        print(f"READY {server.server_address[1]} {os.path.join(folder, 'ca.pem')}", flush=True)
        # Run until the test closes our standard input (or goes away).
        sys.stdin.read()
        server.shutdown()
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
