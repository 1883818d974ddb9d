#!/usr/bin/env python3
"""The installed manual pages render without a warning, carry the programs'
version, and numchart-render's and numchart-serve's pages are their --help:
the usage forms in the synopsis, every option under OPTIONS, each example on
a line of its own.

usage: manual_pages_test.py NUMCHART_RENDER NUMCHART_1_GZ NUMCHART_RENDER_1_GZ
                            NUMCHART_SERVE NUMCHART_SERVE_1_GZ"""
import os
import re
import subprocess
import sys

render, window_page, render_page, serve, serve_page = sys.argv[1:6]
failures = []
environment = dict(os.environ, LC_ALL="C.UTF-8", MANWIDTH="80")


def rendered(page):
    """The page as man shows it, after checking that groff warned of nothing."""
    # The same check as lintian's: every warning groff knows, UTF-8 output.
    check = subprocess.run(["man", "--warnings", "-E", "UTF-8", "-l", "-Tutf8", "-Z", page],
                           capture_output=True, text=True, env=environment)
    if check.returncode != 0 or check.stderr:
        failures.append(f"{page}: man says (status {check.returncode}): {check.stderr.strip()}")
    run = subprocess.run(["man", "-E", "UTF-8", "-l", page], capture_output=True, text=True,
                         env=environment, check=True)
    # man emboldens and underlines with backspaces when it writes to a pipe.
    return re.sub(r".\x08", "", run.stdout)


def sections(text):
    """The page's sections by heading, each a list of its lines."""
    result, heading = {}, None
    for line in text.splitlines():
        if re.match(r"^[A-Z][A-Z ]+$", line):
            heading = line
            result[heading] = []
        elif heading:
            result[heading].append(line.strip())
    return result


def words(lines):
    return " ".join(" ".join(lines).split())


version = subprocess.run([render, "--version"], capture_output=True, text=True,
                         check=True).stdout.split()[-1]

for page, program in ((window_page, "numchart"), (render_page, "numchart-render"),
                      (serve_page, "numchart-serve")):
    text = rendered(page)
    found = sections(text)
    for heading in ("NAME", "SYNOPSIS", "DESCRIPTION", "SEE ALSO"):
        if heading not in found:
            failures.append(f"{program}(1) has no {heading} section")
    if not words(found.get("NAME", [])).startswith(f"{program} - "):
        failures.append(f"{program}(1): NAME is {words(found.get('NAME', []))!r}")
    footer = text.rstrip().splitlines()[-1]
    if version not in footer.split():
        failures.append(f"{program}(1): the footer {footer!r} lacks version {version}")


def check_help(program, page_path, usage_count, topics):
    """The page of `program` holds its --help."""
    help_text = subprocess.run([program, "--help"], capture_output=True, text=True,
                               check=True).stdout
    page = sections(rendered(page_path))
    synopsis = words(page.get("SYNOPSIS", []))
    usages = [line.split(":", 1)[1].strip() for line in help_text.splitlines()
              if re.match(r"^(Usage| +or):", line)]
    if len(usages) != usage_count:
        failures.append(f"{program} --help has {len(usages)} usage lines, not {usage_count}")
    for usage in usages:
        if " ".join(usage.split()) not in synopsis:
            failures.append(f"SYNOPSIS lacks {usage!r}")

    options = words(page.get("OPTIONS", []))
    for line in help_text.splitlines():
        option = re.match(r"^  ((?:-\w, )?--?[a-z][\w-]*(?: <[^>]+>)?)", line)
        if option and option.group(1) not in options:
            failures.append(f"OPTIONS lacks {option.group(1)!r}")
    for topic in topics:
        if topic in help_text and topic not in page.get("OPTIONS", []):
            failures.append(f"the page lacks the heading {topic!r}")

    # Each example is one line of the page, however long, when man is wide enough.
    wide = subprocess.run(["man", "-E", "UTF-8", "-l", page_path], capture_output=True,
                          text=True, env=dict(environment, MANWIDTH="400"), check=True).stdout
    examples = sections(re.sub(r".\x08", "", wide)).get("EXAMPLES", [])
    given = (help_text.split("\nExamples:\n", 1)[-1].splitlines()
             if "\nExamples:\n" in help_text else [])
    if not given:
        failures.append(f"{program} --help has no examples")
    for line in given:
        if line.strip() not in examples:
            failures.append(f"EXAMPLES lacks the line {line.strip()!r}")


check_help(render, render_page, 3, ("Exit status:", "The list of --batch:"))
check_help(serve, serve_page, 1, ("Exit status:", "Routes (GET and HEAD):"))

for failure in failures:
    print(failure)
sys.exit(1 if failures else 0)
