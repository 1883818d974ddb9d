#!/usr/bin/env python3
"""Two copies of numchart-serve behind a private nginx laid out as Debian's
stock nginx (its nginx.conf and its default site, enabled), with the README's
docs/nginx-numchart-serve.conf in its conf.d, every port on loopback:
- the site is chosen by its name over Debian's default site, on IPv4 and
  IPv6, and spreads requests over both copies;
- /metrics answers this machine only;
- twice as many clients as both copies take get the year PDF or the copies'
  own 503 with Retry-After, never nginx's 502, and every request is served
  again as soon as the load is gone;
- restarting the copies one by one, each as soon as the other answers
  /healthz, loses no request;
- a copy is told the client's own address and the Host asked for;
- no log of nginx or of the copies holds a name or a birth date, while
  nginx's log keeps the route and the status;
- the README shows this very file.

usage: nginx_test.py NUMCHART_SERVE NGINX CONFIGURATION DEBIAN_ETC_NGINX README"""
import http.client
import http.server
import os
import re
import shutil
import sys
import tempfile
import threading
import time

from debian_nginx import SITE_NAME, Copy, DebianNginx

serve, nginx, site, etc, readme = sys.argv[1:6]
failures = []
# A copy with one chart worker holds 17 requests at once (16 queued).
COPY_CAPACITY = 17


def request(port, path, host=SITE_NAME, address="127.0.0.1", source=None):
    """(status, fields, body) of a GET on a new connection."""
    connection = http.client.HTTPConnection(address, port, timeout=30,
                                            source_address=(source, 0) if source else None)
    try:
        connection.request("GET", path, headers={"Host": host})
        response = connection.getresponse()
        return response.status, dict(response.getheaders()), response.read()
    finally:
        connection.close()


def healthz_count(copy):
    _, _, text = request(copy.port, "/metrics", host="127.0.0.1")
    found = re.search(r'^numchart_serve_requests_total\{route="/healthz",status="200"\} (\d+)$',
                      text.decode(), re.M)
    return int(found.group(1)) if found else 0


def wait_healthy(copy):
    """Until the copy itself answers /healthz, as an operator's script waits."""
    for _ in range(200):
        try:
            if request(copy.port, "/healthz", host="127.0.0.1")[0] == 200:
                return True
        except OSError:
            pass
        time.sleep(0.05)
    return False


def chart(kind, number):
    """A chart of its own person: a name and birth date no log may keep."""
    period = "99.2024" if kind == "pdf" else "3.2024"
    return (f"/chart.{kind}?birth={number % 28 + 1}.8.1985&period={period}"
            f"&name=Klientka+Novakova+{number}&time=12:00:00")


def check_names_and_spread(balancer, copies):
    if balancer.warnings:
        failures.append(f"nginx -t warns of the files: {balancer.warnings}")
    statuses = [request(balancer.port, "/healthz")[0] for _ in range(40)]
    if statuses != [200] * 40:
        failures.append(f"through nginx /healthz answered {sorted(set(statuses))}")
    counts = [healthz_count(copy) for copy in copies]
    if sum(counts) != 40 or min(counts) == 0:
        failures.append(f"the 40 requests went {counts[0]} to one copy, {counts[1]} to the other")
    status, _, missing = request(balancer.port, "/nothing")
    if status != 404 or b'"error"' not in missing:
        failures.append(f"an unknown path through nginx answered {status} {missing[:80]!r}")

    # Any other name is still Debian's default site, which never reaches a copy.
    status, _, body = request(balancer.port, "/healthz", host="127.0.0.1")
    if status != 404 or b"nginx" not in body or [healthz_count(c) for c in copies] != counts:
        failures.append(f"for another name nginx answered {status} {body[:80]!r}, "
                        "not Debian's default site")
    if balancer.ipv6:
        status, _, body = request(balancer.port, "/healthz", address="::1")
        if (status, body) != (200, b"ok\n"):
            failures.append(f"over IPv6 /healthz answered {status} {body[:80]!r}")
    else:
        print("no IPv6 loopback on this machine: IPv6 left unchecked")

    # /metrics for this machine only: 127.0.0.2 is another client to nginx.
    for source, expected in (("127.0.0.1", 200), ("127.0.0.2", 403)):
        status, _, body = request(balancer.port, "/metrics", source=source)
        if status != expected or (expected == 200) != (b"numchart_serve_requests_total" in body):
            failures.append(f"/metrics asked from {source} answered {status}, not {expected}")


def check_overload(balancer, copies):
    """Twice the clients both copies hold, each asking three year PDFs."""
    clients = 2 * COPY_CAPACITY * len(copies)
    answers, lock = [], threading.Lock()
    start = threading.Barrier(clients)

    def client(number):
        connection = http.client.HTTPConnection("127.0.0.1", balancer.port, timeout=60)
        start.wait()
        for turn in range(3):
            try:
                connection.request("GET", chart("pdf", number * 3 + turn),
                                   headers={"Host": SITE_NAME})
                response = connection.getresponse()
                body = response.read()
                answer = (response.status, response.getheader("Retry-After"),
                          body[:5] == b"%PDF-")
            except (OSError, http.client.HTTPException) as error:
                answer = (repr(error), None, False)
                connection.close()
                connection = http.client.HTTPConnection("127.0.0.1", balancer.port, timeout=60)
            with lock:
                answers.append(answer)
        connection.close()

    threads = [threading.Thread(target=client, args=(n,)) for n in range(clients)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    served = sum(1 for status, _, pdf in answers if status == 200 and pdf)
    busy = sum(1 for status, after, _ in answers if status == 503 and after == "1")
    print(f"{clients} clients at once, {len(answers)} year PDFs asked: "
          f"{served} served, {busy} answered 503 with Retry-After")
    others = [answer for answer in answers if answer[0] not in (200, 503)]
    if others or served == 0 or busy == 0 or served + busy != len(answers):
        failures.append(f"under overload {served} PDFs were served, {busy} answered 503 with "
                        f"Retry-After, and else: {others[:5]}")
    # The load gone, nothing of it remains.
    statuses = [request(balancer.port, chart("png", n))[0] for n in range(10)]
    if statuses != [200] * 10:
        failures.append(f"right after the overload charts answered {statuses}")


def check_rolling_restart(balancer, copies):
    """Restart B, wait for its /healthz, restart A, while clients keep asking."""
    answered, lost = [], []
    stop = threading.Event()

    def load(offset):
        connection = http.client.HTTPConnection("127.0.0.1", balancer.port, timeout=30)
        number = offset
        while not stop.is_set():
            number += 4
            try:
                connection.request("GET", chart("png", number), headers={"Host": SITE_NAME})
                response = connection.getresponse()
                response.read()
                (answered if response.status == 200 else lost).append(response.status)
            except (OSError, http.client.HTTPException) as error:
                lost.append(repr(error))
                connection.close()
                connection = http.client.HTTPConnection("127.0.0.1", balancer.port, timeout=30)
        connection.close()

    threads = [threading.Thread(target=load, args=(n,)) for n in range(4)]
    for thread in threads:
        thread.start()
    time.sleep(0.5)
    for copy in reversed(copies):
        status = copy.stop()
        if status != 0:
            failures.append(f"a copy stopped with SIGTERM exited with {status}")
        copy.start()
        if not wait_healthy(copy):
            failures.append("a restarted copy never answered /healthz")
    time.sleep(0.5)
    stop.set()
    for thread in threads:
        thread.join()
    print(f"during the rolling restart {len(answered)} charts were served, {len(lost)} lost")
    if lost:
        failures.append(f"{len(lost)} of {len(answered) + len(lost)} requests were lost "
                        f"while the copies restarted one by one: {lost[:5]}")
    if len(answered) < 20:
        failures.append(f"only {len(answered)} requests were answered during the restart")
    before = [healthz_count(copy) for copy in copies]
    statuses = [request(balancer.port, "/healthz")[0] for _ in range(10)]
    after = [healthz_count(copy) for copy in copies]
    if statuses != [200] * 10 or min(a - b for a, b in zip(after, before)) == 0:
        failures.append(f"after the restart /healthz answered {statuses}, {before} -> {after}")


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
    balancer = DebianNginx(nginx, etc, site, work, [upstream, upstream])
    try:
        connection = http.client.HTTPConnection("127.0.0.1", balancer.port, timeout=10)
        connection.request("GET", "/chart.jpg?birth=15.8.1985", headers={
            "Host": SITE_NAME, "X-Forwarded-For": "203.0.113.7"})
        response = connection.getresponse()
        response.read()
        connection.close()
    finally:
        balancer.stop()
        recorder.shutdown()
        recorder.server_close()
    if response.status != 200 or len(HeaderRecorder.seen) != 1:
        failures.append(f"the recording upstream was not reached ({response.status})")
        return
    seen = {name.lower(): value for name, value in HeaderRecorder.seen[0].items()}
    expected = {"x-real-ip": "127.0.0.1", "x-forwarded-for": "203.0.113.7, 127.0.0.1",
                "host": SITE_NAME, "x-forwarded-proto": "http"}
    for name, value in expected.items():
        if seen.get(name) != value:
            failures.append(f"nginx told the copy {name}: {seen.get(name)!r}, not {value!r}")


def check_logs(balancer, copies):
    logs = balancer.log_texts()
    logs.update({f"copy {n}": "".join(copy.log) for n, copy in enumerate(copies)})
    for name, text in logs.items():
        for personal in ("Novakova", "name=", "birth=", ".8.1985"):
            if personal in text:
                line = next(line for line in text.splitlines() if personal in line)
                failures.append(f"{name} holds {personal!r}: {line[:200]}")
    site_log = logs.get("numchart-serve.log", "")
    for kept in ('"GET /chart.pdf HTTP/1.1" 200 ', '"GET /chart.pdf HTTP/1.1" 503 ',
                 '"GET /metrics HTTP/1.1" 403 '):
        if kept not in site_log:
            failures.append(f"nginx's log of the site has no line with {kept!r}")
    # A stopped copy refused and the other answered: the log names both.
    if not re.search(r'"127\.0\.0\.1:\d+, 127\.0\.0\.1:\d+" "502, 200"', site_log):
        failures.append("nginx's log of the site shows no request a stopped copy refused")


shown = re.findall(r"^```nginx\n(.*?)^```$", open(readme).read(), re.S | re.M)
if shown != [open(site).read()]:
    failures.append(f"the README's nginx blocks are not {site} as it is")

work = tempfile.mkdtemp()
os.chmod(work, 0o755)
copies = [Copy(serve, threads=1), Copy(serve, threads=1)]
balancer = None
try:
    balancer = DebianNginx(nginx, etc, site, os.path.join(work, "two"),
                           [copy.port for copy in copies])
    check_names_and_spread(balancer, copies)
    check_overload(balancer, copies)
    check_rolling_restart(balancer, copies)
    check_client_address(os.path.join(work, "recorded"))
finally:
    if balancer:
        balancer.stop()
    for copy in copies:
        copy.stop()
if balancer:
    check_logs(balancer, copies)
if failures and balancer:
    print(balancer.log_texts().get("error.log", ""))
shutil.rmtree(work, ignore_errors=True)

for failure in failures:
    print(failure)
sys.exit(1 if failures else 0)
