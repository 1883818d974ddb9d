"""Copies of numchart-serve and a private nginx in front of them, laid out as
Debian's stock nginx is: a copy of its nginx.conf and of its default site
(enabled), with the site's file of the README dropped into conf.d. Every
port is a free one on loopback and every path that nginx writes is in a
folder of the caller's; what is replaced must be found exactly once."""
import os
import re
import shutil
import signal
import socket
import subprocess
import sys
import threading
import time

# The name the README's file is reached by.
SITE_NAME = "numchart.example.org"


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def has_ipv6_loopback():
    try:
        with socket.socket(socket.AF_INET6) as probe:
            probe.bind(("::1", 0))
        return True
    except OSError:
        return False


class Copy:
    """numchart-serve on 127.0.0.1:port (a free one for 0); its log lines are
    kept in `log`."""

    def __init__(self, serve, port=0, threads=2):
        self.serve, self.threads, self.log = serve, threads, []
        self.start(port)

    def start(self, port=None):
        port = self.port if port is None else port
        self.process = subprocess.Popen(
            [self.serve, "--listen", f"127.0.0.1:{port}", "--threads", str(self.threads)],
            stderr=subprocess.PIPE, text=True)
        line = self.process.stderr.readline()
        found = re.search(r"listening on http://127\.0\.0\.1:(\d+)/", line)
        if not found:
            self.process.kill()
            sys.exit(f"numchart-serve did not start: {line!r}")
        self.port = int(found.group(1))
        self.log.append(line)
        # The log goes on; it is read so that the pipe never fills.
        self.reader = threading.Thread(target=self._read, args=(self.process.stderr,),
                                       daemon=True)
        self.reader.start()

    def _read(self, stream):
        for line in stream:
            self.log.append(line)

    def stop(self):
        """SIGTERM, as systemd stops it; its exit status."""
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
        status = self.process.wait(timeout=20)
        self.reader.join(timeout=10)
        return status


def _replace(text, where, pairs):
    for old, new in pairs:
        if text.count(old) != 1:
            sys.exit(f"{where} no longer holds {old!r} once; this test replaces it")
        text = text.replace(old, new)
    return text


class DebianNginx:
    """nginx -p work with Debian's nginx.conf and default site from `etc`
    (/etc/nginx) and `site` in conf.d, its copies' ports replaced by
    `upstreams`, listening on `port` of 127.0.0.1 and, where the machine has
    it, of ::1. Logs in work/log."""

    def __init__(self, nginx, etc, site, work, upstreams):
        self.nginx, self.work = nginx, work
        self.port = free_port()
        self.ipv6 = has_ipv6_loopback()
        self.logs = os.path.join(work, "log")
        for folder in ("conf.d", "sites-available", "sites-enabled", "modules-enabled", "log"):
            os.makedirs(os.path.join(work, folder), exist_ok=True)
        # nginx's workers run as www-data when the test runs as root.
        for folder, _, _ in os.walk(work):
            os.chmod(folder, 0o755)
        shutil.copy(os.path.join(etc, "mime.types"), work)
        modules = os.path.join(etc, "modules-enabled")
        for name in sorted(os.listdir(modules)) if os.path.isdir(modules) else []:
            shutil.copy(os.path.join(modules, name), os.path.join(work, "modules-enabled"))

        main = open(os.path.join(etc, "nginx.conf")).read()
        main = _replace(main, "Debian's nginx.conf", [
            ("pid /run/nginx.pid;", f"pid {work}/nginx.pid;"),
            ("error_log /var/log/nginx/error.log;", f"error_log {self.logs}/error.log;"),
            ("access_log /var/log/nginx/access.log;", f"access_log {self.logs}/access.log;")])
        main = main.replace("/etc/nginx/", f"{work}/")
        self._write("nginx.conf", main)
        # Debian's nginx keeps its buffers in /var/lib/nginx, writable by root.
        self._write("conf.d/private-paths.conf", "".join(
            f"{kind}_temp_path {work}/{kind};\n"
            for kind in ("client_body", "proxy", "fastcgi", "uwsgi", "scgi")))

        default = open(os.path.join(etc, "sites-available", "default")).read()
        default = _replace(default, "Debian's default site", [
            ("listen 80 default_server;", f"listen 127.0.0.1:{self.port} default_server;"),
            ("listen [::]:80 default_server;", self._ipv6_listen("default_server"))])
        self._write("sites-available/default", default)
        os.symlink(f"{work}/sites-available/default", f"{work}/sites-enabled/default")

        text = open(site).read()
        text = _replace(text, site, [
            ("127.0.0.1:8081", f"127.0.0.1:{upstreams[0]}"),
            ("127.0.0.1:8082", f"127.0.0.1:{upstreams[1]}"),
            ("listen 80;", f"listen 127.0.0.1:{self.port};"),
            ("listen [::]:80;", self._ipv6_listen(""))])
        text = text.replace("/var/log/nginx/", f"{self.logs}/")
        self._write("conf.d/numchart-serve.conf", text)

        self.command = [nginx, "-p", work, "-c", f"{work}/nginx.conf",
                        "-e", f"{self.logs}/error.log"]
        checked = subprocess.run(self.command + ["-t"], capture_output=True, text=True)
        if checked.returncode != 0:
            sys.exit(f"nginx -t refuses the configuration:\n{checked.stderr}")
        # What nginx -t says of the files ("conflicting server name").
        self.warnings = [line for line in checked.stderr.splitlines()
                         if "[warn]" in line and '"user" directive' not in line]
        self.process = subprocess.Popen(self.command + ["-g", "daemon off;"])
        for _ in range(200):
            try:
                socket.create_connection(("127.0.0.1", self.port), timeout=1).close()
                break
            except OSError:
                time.sleep(0.05)

    def _ipv6_listen(self, parameter):
        if not self.ipv6:
            return "# no IPv6 loopback on this machine"
        return f"listen [::1]:{self.port} {parameter};".replace(" ;", ";")

    def _write(self, name, text):
        path = os.path.join(self.work, name)
        with open(path, "w") as out:
            out.write(text)
        os.chmod(path, 0o644)

    def stop(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGQUIT)
            self.process.wait(timeout=20)

    def log_texts(self):
        """{file name: text} of every log nginx wrote."""
        texts = {}
        for name in sorted(os.listdir(self.logs)):
            with open(os.path.join(self.logs, name), errors="replace") as log:
                texts[name] = log.read()
        return texts
