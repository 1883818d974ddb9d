#!/usr/bin/python3
"""The window as a screen reader meets it on Linux: over AT-SPI.

Starts a desktop of its own (Xvfb, a private session bus, the accessibility
bus and its registry) and the real numchart on it, then walks the accessible
tree as Orca does: finds each field of the entry form by its name, types into
it, presses "Prepocitaj" by its accessible action and reads the chart's
description, which must hold the values numchart-render --values gives for the
same person. Prints what it read. Every process it starts is ended, and its
folder removed, however it ends.

usage: atspi_test.py NUMCHART NUMCHART_RENDER
"""

import ctypes
import json
import os
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import traceback

# The person typed in, as the fields take it.
FIELDS = [
    ("Datum narodenia: den", "15"),
    ("Datum narodenia: mesiac", "8"),
    ("Datum narodenia: rok", "1985"),
    ("Obdobie: mesiac", "3"),
    ("Obdobie: rok", "2024"),
    ("Meno a priezvisko", "Jan Novak"),
]
BUTTONS = ["Prepocitaj", "Tlac", "Predch.", "Novy vypocet", "Dalsi", "Uloz"]
CHART_NAME = "Graf"

PR_SET_CHILD_SUBREAPER = 36

# How long anything may take to come up or answer, in seconds.
PATIENCE = 30


class Failed(Exception):
    pass


def wait_for(what, check, patience=PATIENCE):
    """Polls check() until it gives something true, and returns that."""
    deadline = time.monotonic() + patience
    while True:
        result = check()
        if result:
            return result
        if time.monotonic() > deadline:
            raise Failed(f"gave up waiting for {what}")
        time.sleep(0.05)


class Processes:
    """The processes started here, each the leader of a process group of its
    own, so that what it starts in turn (the accessibility bus's daemon) ends
    with it."""

    def __init__(self, logs):
        self.logs = logs
        self.started = []

    def start(self, name, argv, env, **kwargs):
        log = open(os.path.join(self.logs, name + ".log"), "wb")
        kwargs.setdefault("stdout", log)
        process = subprocess.Popen(argv, env=env, stdin=subprocess.DEVNULL, stderr=log,
                                   start_new_session=True, **kwargs)
        log.close()
        self.started.append((name, process))
        return process

    def check_running(self):
        for name, process in self.started:
            if process.poll() is not None:
                raise Failed(f"{name} ended with status {process.returncode}")

    def reap(self):
        """Waits for whatever of the groups was left to this process (it is
        their subreaper), so that nothing outlives the test."""
        deadline = time.monotonic() + 5
        while time.monotonic() < deadline:
            try:
                pid, _ = os.waitpid(-1, os.WNOHANG)
            except ChildProcessError:
                return
            if pid == 0:
                time.sleep(0.05)

    def stop_all(self):
        # The last started first: numchart before the buses it speaks on.
        for name, process in reversed(self.started):
            for sig, grace in ((signal.SIGTERM, 5), (signal.SIGKILL, 5)):
                try:
                    os.killpg(process.pid, sig)
                except ProcessLookupError:
                    pass
                try:
                    process.wait(grace)
                    break
                except subprocess.TimeoutExpired:
                    continue
            # Whatever of its group outlived it.
            try:
                os.killpg(process.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        self.started.clear()
        self.reap()


def read_line(fd, what):
    """One line from a pipe a process writes its address or display to."""
    data = b""
    deadline = time.monotonic() + PATIENCE
    while not data.endswith(b"\n"):
        left = deadline - time.monotonic()
        if left <= 0 or not select.select([fd], [], [], left)[0]:
            raise Failed(f"no {what}")
        chunk = os.read(fd, 256)
        if not chunk:
            raise Failed(f"no {what}: the pipe closed")
        data += chunk
    return data.decode().strip()


SESSION_BUS_CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir={folder}</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""


def name_has_owner(address, name):
    from gi.repository import Gio, GLib

    try:
        bus = Gio.DBusConnection.new_for_address_sync(
            address,
            Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
            | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
        reply = bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus",
                              "org.freedesktop.DBus", "NameHasOwner",
                              GLib.Variant("(s)", (name,)), GLib.VariantType("(b)"),
                              Gio.DBusCallFlags.NONE, 2000, None)
        bus.close_sync(None)
        return reply.unpack()[0]
    except GLib.Error:
        return False


def a11y_bus_address(session):
    from gi.repository import Gio, GLib

    try:
        bus = Gio.DBusConnection.new_for_address_sync(
            session,
            Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
            | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
        reply = bus.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress",
                              None, GLib.VariantType("(s)"), Gio.DBusCallFlags.NONE, 2000, None)
        bus.close_sync(None)
        return reply.unpack()[0]
    except GLib.Error:
        return None


def start_desktop(processes, folder, env):
    """Xvfb on a free display, a private session bus, the accessibility bus and
    its registry; returns the environment that reaches them."""
    read_end, write_end = os.pipe()
    processes.start("xvfb", ["Xvfb", "-displayfd", str(write_end), "-nolisten", "tcp",
                             "-screen", "0", "1024x768x24"], env, pass_fds=(write_end,))
    os.close(write_end)
    try:
        display = ":" + read_line(read_end, "display from Xvfb")
    finally:
        os.close(read_end)
    env["DISPLAY"] = display

    bus_folder = os.path.join(folder, "bus")
    os.mkdir(bus_folder, 0o700)
    config = os.path.join(folder, "session-bus.conf")
    with open(config, "w") as out:
        out.write(SESSION_BUS_CONFIG.format(folder=bus_folder))
    read_end, write_end = os.pipe()
    processes.start("dbus-daemon", ["dbus-daemon", "--config-file=" + config, "--nofork",
                                    "--print-address=%d" % write_end], env,
                    pass_fds=(write_end,))
    os.close(write_end)
    try:
        env["DBUS_SESSION_BUS_ADDRESS"] = read_line(read_end, "address from dbus-daemon")
    finally:
        os.close(read_end)

    processes.start("at-spi-bus-launcher",
                    ["/usr/libexec/at-spi-bus-launcher", "--launch-immediately", "--a11y=1",
                     "--screen-reader=1"], env)
    a11y = wait_for("the accessibility bus",
                    lambda: processes.check_running() or
                    a11y_bus_address(env["DBUS_SESSION_BUS_ADDRESS"]))
    processes.start("at-spi2-registryd", ["/usr/libexec/at-spi2-registryd"], env)
    wait_for("the accessibility registry",
             lambda: processes.check_running() or
             name_has_owner(a11y, "org.a11y.atspi.Registry"))
    return env


def all_below(node, depth=0):
    """Every accessible below node, with its depth, as a reader walks them."""
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is None:
            continue
        yield child, depth + 1
        yield from all_below(child, depth + 1)


def role(node):
    return node.getRoleName()


def find_one(root, roles, name):
    found = [n for n, _ in all_below(root) if n.name == name and role(n) in roles]
    if len(found) > 1:
        raise Failed(f"{len(found)} accessibles named {name!r}")
    return found[0] if found else None


def text_of(node):
    text = node.queryText()
    return text.getText(0, -1)


def do_action(node, action):
    actions = node.queryAction()
    names = [actions.getName(i) for i in range(actions.nActions)]
    if action not in names:
        raise Failed(f"{node.name!r} has no action {action!r}, only {names}")
    actions.doAction(names.index(action))


def showing(node):
    import pyatspi

    return node.getState().contains(pyatspi.STATE_SHOWING)


def print_tree(window, heading):
    print(heading)
    for node, depth in all_below(window):
        if not showing(node):
            continue
        line = "  " * depth + f"{role(node)}: {node.name!r}"
        description = node.description.split("\n")
        if description[0]:
            line += f" ({description[0]!r}" + (", ...)" if len(description) > 1 else ")")
        print(line)


def expected_values(render):
    """The chart's values as numchart-render --values json gives them for the
    person typed in."""
    birth = ".".join(v for _, v in FIELDS[0:3])
    period = ".".join(v for _, v in FIELDS[3:5])
    out = subprocess.run([render, "--birth", birth, "--period", period, "--name", FIELDS[5][1],
                          "--values", "json"], check=True, capture_output=True, timeout=PATIENCE)
    return json.loads(out.stdout)


def check_description(lines, values):
    """Each value row's line ends in the text --values gives it, in the
    chart's order, and a line a day holds the day, its daily cycle and its
    aspect."""
    texts = [values["name"]["text"], values["birthDate"]["text"], values["period"]["text"]]
    for key in ("lifePath", "lifeCycle", "nineYearCycle", "yearVibration", "anniversaryCycle",
                "yearHouse", "monthHouse", "monthCycle"):
        texts.append(values[key]["text"])
    for key in ("month", "day", "year", "left", "right", "inner", "top"):
        texts.append(values["pyramid"][key]["text"])
    days = values["days"]
    if len(lines) != len(texts) + len(days):
        raise Failed(f"{len(lines)} lines read, {len(texts)} values and {len(days)} days expected")
    for line, text in zip(lines, texts):
        if not line.endswith(": " + text):
            raise Failed(f"{line!r} does not read {text!r}")
    for line, day in zip(lines[len(texts):], days):
        cycle = str(day["cycle"]) + ("(%d)" % day["source"] if day["source"] is not None else "")
        pattern = r"\D%d: .*\D%s, .*\D%d$" % (day["day"], re.escape(cycle), day["aspect"])
        if not re.search(pattern, line):
            raise Failed(f"{line!r} does not read day {day['day']}: {cycle}, {day['aspect']}")


def walk_numchart(numchart_pid, render):
    import pyatspi

    desktop = pyatspi.Registry.getDesktop(0)

    def application():
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.get_process_id() == numchart_pid:
                return app
        return None

    app = wait_for("numchart on the accessibility bus", application)
    window = wait_for("numchart's window",
                      lambda: app.childCount > 0 and app.getChildAtIndex(0))
    # A window manager would give the new window the keyboard; here there is
    # none, so the window is given it as one does.
    shown = wait_for("numchart's window on the display", lambda: subprocess.run(
        ["xdotool", "search", "--onlyvisible", "--pid", str(numchart_pid)],
        capture_output=True, text=True).stdout.split())
    subprocess.run(["xdotool", "windowfocus", "--sync", shown[0]], check=True,
                   timeout=PATIENCE)
    wait_for("numchart's window active", lambda: window.getState().contains(pyatspi.STATE_ACTIVE))
    fields = wait_for("the entry form's fields",
                      lambda: all(find_one(window, ("text", "entry"), n) for n, _ in FIELDS) and
                      [find_one(window, ("text", "entry"), n) for n, _ in FIELDS])
    print_tree(window, "The entry form, as read:")

    for field, (name, typed) in zip(fields, FIELDS):
        # Focus as a reader moves it, then the keys as the keyboard sends them.
        field.queryComponent().grabFocus()
        wait_for(f"the focus in {name!r}",
                 lambda: field.getState().contains(pyatspi.STATE_FOCUSED))
        pyatspi.Registry.generateKeyboardEvent(0, typed, pyatspi.KEY_STRING)
        wait_for(f"{typed!r} in {name!r}", lambda: text_of(field) == typed)

    calculate = find_one(window, ("push button",), "Prepocitaj")
    if calculate is None:
        raise Failed("no button 'Prepocitaj'")
    do_action(calculate, "Press")

    chart = wait_for("the chart", lambda: (lambda c: c if c and showing(c) else None)(
        find_one(window, ("image",), CHART_NAME)))
    description = wait_for("the chart's description", lambda: chart.description)
    lines = description.split("\n")
    print()
    print_tree(window, "The chart view, as read:")
    print()
    print(f"The chart ({role(chart)} {chart.name!r}), its description:")
    for line in lines:
        print("  " + line)
    check_description(lines, expected_values(render))
    for caption in ("Tlac", "Novy vypocet", "Uloz"):
        if find_one(window, ("push button",), caption) is None:
            raise Failed(f"no button {caption!r} in the chart view")

    do_action(find_one(window, ("push button",), "Novy vypocet"), "Press")
    wait_for("the entry form again", lambda: showing(fields[0]))
    if chart.description:
        raise Failed(f"the entry form leaves the chart's description: {chart.description!r}")


def main():
    if len(sys.argv) != 3:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    numchart, render = sys.argv[1], sys.argv[2]
    for tool in ("Xvfb", "xdotool", "dbus-daemon", "/usr/libexec/at-spi-bus-launcher",
                 "/usr/libexec/at-spi2-registryd"):
        if not shutil.which(tool):
            print(f"atspi_test: {tool} is missing (tools/common.sh installs it)", file=sys.stderr)
            return 1

    # Processes that the buses start, orphaned when they stop, come back here
    # to be waited for rather than to init.
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0)
    folder = tempfile.mkdtemp(prefix="numchart-atspi-")
    # Nothing of the desktop of whoever runs this: its own home, folders,
    # display and buses, and the window in the language it was written in.
    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "LANG": "C.UTF-8",
           "LANGUAGE": "sk"}
    # A sanitizer build's options reach the program under test, but for one:
    # on X, libxkbcommon-x11 hands strndup names without a terminating NUL,
    # as strndup allows and strict_string_checks does not.
    env.update({k: v for k, v in os.environ.items() if k.endswith("SAN_OPTIONS")})
    if "ASAN_OPTIONS" in env:
        env["ASAN_OPTIONS"] += ":strict_string_checks=0"
    for variable, sub in (("HOME", "home"), ("XDG_CONFIG_HOME", "home/.config"),
                          ("XDG_DATA_HOME", "home/.local/share"),
                          ("XDG_CACHE_HOME", "home/.cache"), ("XDG_RUNTIME_DIR", "runtime")):
        path = os.path.join(folder, sub)
        os.makedirs(path, 0o700, exist_ok=True)
        env[variable] = path
    logs = os.path.join(folder, "logs")
    os.mkdir(logs)
    processes = Processes(logs)

    def stop(signum, _frame):
        raise Failed(f"stopped by signal {signum}")

    for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(sig, stop)
    status = 1
    try:
        start_desktop(processes, folder, env)
        program = processes.start("numchart", [numchart, "-platform", "xcb"],
                                  dict(env, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1"))
        # pyatspi finds the buses through this process's own environment.
        os.environ.clear()
        os.environ.update(env)
        walk_numchart(program.pid, render)
        processes.check_running()
        print("\natspi_test: passed")
        status = 0
    except Exception as failure:  # every way out shows the processes' logs
        if isinstance(failure, Failed):
            print(f"atspi_test: {failure}", file=sys.stderr)
        else:
            traceback.print_exc()
        for name in sorted(os.listdir(logs)):
            with open(os.path.join(logs, name), errors="replace") as log:
                text = log.read().strip()
            if text:
                print(f"--- {name}\n{text}", file=sys.stderr)
    finally:
        # A second signal must not cut the clean-up short.
        for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
            signal.signal(sig, signal.SIG_IGN)
        processes.stop_all()
        shutil.rmtree(folder, ignore_errors=True)
    return status


if __name__ == "__main__":
    sys.exit(main())
