#!/usr/bin/env python3
"""Two copies of numchart-serve behind a private nginx on loopback ports, with
the configuration the README shows (docs/nginx-numchart-serve.conf, its ports
replaced): requests are spread over both copies, as each copy's /metrics
counts them, a copy stopped with SIGTERM while requests keep coming loses
none of them, and a copy is told the client's own address (X-Real-IP,
X-Forwarded-For) and the Host it asked for, as a recording upstream in the
copies' place sees them.

usage: nginx_test.py NUMCHART_SERVE NGINX CONFIGURATION"""
import http.client
import http.server
import os
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time

serve, nginx, site = sys.argv[1:4]
failures = []


def start_copy():
    """A copy of numchart-serve on a port the system chooses, and that port."""
    process = subprocess.Popen([serve, "--listen", "127.0.0.1:0", "--threads", "2"],
                               stderr=subprocess.PIPE, text=True)
    line = process.stderr.readline()
    found = re.search(r"listening on http://127\.0\.0\.1:(\d+)/", line)
    if not found:
        process.kill()
        sys.exit(f"numchart-serve did not start: {line!r}")
    # The log goes on; it is read so that the pipe never fills.
    threading.Thread(target=process.stderr.read, daemon=True).start()
    return process, int(found.group(1))


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def get(port, path):
    """The status and body of a GET on a new connection."""
    connection = http.client.HTTPConnection("127.0.0.1", port, timeout=10)
    try:
        connection.request("GET", path)
        response = connection.getresponse()
        return response.status, response.read().decode()
    finally:
        connection.close()


def healthz_count(port):
    _, text = get(port, "/metrics")
    found = re.search(r'^numchart_serve_requests_total\{route="/healthz",status="200"\} (\d+)$',
                      text, re.M)
    return int(found.group(1)) if found else 0


def start_balancer(work, upstreams):
    """A private nginx with the README's site, its two upstream ports
    replaced by `upstreams`, listening on a free port; (process, port)."""
    os.makedirs(work, exist_ok=True)
    os.chmod(work, 0o755)  # nginx's workers may run as another user
    port = free_port()
    text = open(site).read()
    for old, new in (("127.0.0.1:8081", f"127.0.0.1:{upstreams[0]}"),
                     ("127.0.0.1:8082", f"127.0.0.1:{upstreams[1]}"),
                     ("listen 80;", f"listen 127.0.0.1:{port};")):
        if text.count(old) != 1:
            sys.exit(f"{site} no longer holds {old!r} once; this test replaces it")
        text = text.replace(old, new)
    with open(os.path.join(work, "numchart-serve.conf"), "w") as out:
        out.write(text)
    with open(os.path.join(work, "nginx.conf"), "w") as out:
        out.write(f"""pid {work}/nginx.pid;
error_log {work}/error.log;
events {{ worker_connections 512; }}
http {{
    access_log {work}/access.log;
    client_body_temp_path {work}/body;
    proxy_temp_path {work}/proxy;
    fastcgi_temp_path {work}/fastcgi;
    uwsgi_temp_path {work}/uwsgi;
    scgi_temp_path {work}/scgi;
    include {work}/numchart-serve.conf;
}}
""")
    command = [nginx, "-p", work, "-c", f"{work}/nginx.conf", "-e", f"{work}/error.log"]
    checked = subprocess.run(command + ["-t"], capture_output=True, text=True)
    if checked.returncode != 0:
        sys.exit(f"nginx -t refuses the configuration:\n{checked.stderr}")
    process = subprocess.Popen(command + ["-g", "daemon off;"])
    for _ in range(200):
        try:
            socket.create_connection(("127.0.0.1", port), timeout=1).close()
            break
        except OSError:
            time.sleep(0.05)
    return process, port


def stop_balancer(process):
    process.send_signal(signal.SIGQUIT)
    process.wait(timeout=10)


class HeaderRecorder(http.server.BaseHTTPRequestHandler):
    """An upstream that answers 200 and keeps the header fields it was sent."""
    seen = []

    def do_GET(self):
        HeaderRecorder.seen.append(dict(self.headers.items()))
        self.send_response(200)
        self.send_header("Content-Length", "3")
        self.end_headers()
        self.wfile.write(b"ok\n")

    def log_message(self, *_):
        pass


def check_client_address(work):
    """What the copies are told of the client: its address as nginx saw it,
    added to the addresses any proxy before nginx named, and the Host it
    asked for."""
    recorder = http.server.ThreadingHTTPServer(("127.0.0.1", 0), HeaderRecorder)
    threading.Thread(target=recorder.serve_forever, daemon=True).start()
    upstream = recorder.server_address[1]
    process, port = start_balancer(work, [upstream, upstream])
    try:
        connection = http.client.HTTPConnection("127.0.0.1", port, timeout=10)
        connection.request("GET", "/chart.jpg?birth=15.8.1985", headers={
            "Host": "charts.example", "X-Forwarded-For": "203.0.113.7"})
        response = connection.getresponse()
        response.read()
        connection.close()
    finally:
        stop_balancer(process)
        recorder.shutdown()
        recorder.server_close()
    if response.status != 200 or len(HeaderRecorder.seen) != 1:
        failures.append(f"the recording upstream was not reached ({response.status})")
        return
    seen = {name.lower(): value for name, value in HeaderRecorder.seen[0].items()}
    expected = {"x-real-ip": "127.0.0.1", "x-forwarded-for": "203.0.113.7, 127.0.0.1",
                "host": "charts.example", "x-forwarded-proto": "http"}
    for name, value in expected.items():
        if seen.get(name) != value:
            failures.append(f"nginx told the copy {name}: {seen.get(name)!r}, not {value!r}")


work = tempfile.mkdtemp()
copies = [start_copy(), start_copy()]
balancer = None
try:
    balancer, port = start_balancer(os.path.join(work, "two"), [copy[1] for copy in copies])

    # Spread over both copies.
    statuses = [get(port, "/healthz")[0] for _ in range(40)]
    if statuses != [200] * 40:
        failures.append(f"through nginx /healthz answered {sorted(set(statuses))}")
    counts = [healthz_count(copy_port) for _, copy_port in copies]
    if sum(counts) != 40 or min(counts) == 0:
        failures.append(f"the 40 requests went {counts[0]} to one copy, {counts[1]} to the other")
    _, missing = get(port, "/nothing")
    if '"error"' not in missing:
        failures.append(f"an unknown path through nginx answered {missing!r}")

    # One copy stops while requests keep coming over kept-alive connections.
    answered, lost = [], []
    stop = threading.Event()

    def load():
        connection = http.client.HTTPConnection("127.0.0.1", port, timeout=10)
        while not stop.is_set():
            try:
                connection.request("GET", "/healthz")
                response = connection.getresponse()
                response.read()
                (answered if response.status == 200 else lost).append(response.status)
            except (OSError, http.client.HTTPException) as error:
                lost.append(repr(error))
                connection.close()
                connection = http.client.HTTPConnection("127.0.0.1", port, timeout=10)
        connection.close()

    threads = [threading.Thread(target=load) for _ in range(4)]
    for thread in threads:
        thread.start()
    time.sleep(1)
    stopped = copies[0][0]
    stopped.send_signal(signal.SIGTERM)
    if stopped.wait(timeout=10) != 0:
        failures.append(f"the stopped copy exited with {stopped.returncode}")
    time.sleep(1)
    stop.set()
    for thread in threads:
        thread.join()
    if lost:
        failures.append(f"{len(lost)} of {len(answered) + len(lost)} requests were lost "
                        f"while a copy stopped: {lost[:5]}")
    if len(answered) < 20:
        failures.append(f"only {len(answered)} requests were answered under load")
    before = healthz_count(copies[1][1])
    statuses = [get(port, "/healthz")[0] for _ in range(10)]
    if statuses != [200] * 10 or healthz_count(copies[1][1]) != before + 10:
        failures.append("with one copy stopped, the other does not answer every request")

    check_client_address(os.path.join(work, "recorded"))
finally:
    if balancer:
        stop_balancer(balancer)
    for process, _ in copies:
        if process.poll() is None:
            process.send_signal(signal.SIGTERM)
            process.wait(timeout=10)
    for log in (f"{work}/two/error.log", f"{work}/recorded/error.log"):
        if failures and os.path.exists(log):
            print(open(log).read())
    shutil.rmtree(work, ignore_errors=True)

for failure in failures:
    print(failure)
sys.exit(1 if failures else 0)
