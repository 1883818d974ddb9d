#!/usr/bin/env python3
"""Every text the sources mark has a finished translation in each catalogue.

usage: catalogue_test.py LUPDATE LRELEASE SOURCE_ROOT CATALOGUE [LUPDATE_ARGUMENT...]

Runs lupdate over the sources into a copy of the catalogue, with the options
and folders of the numchart_lupdate target (the LUPDATE_ARGUMENTs), and fails
on a text that has no finished translation there (a text added or changed in
the sources since the catalogue was translated), on a translation that loses
or adds a %1 of its text, on a text marked in another context than the one
Translated() looks texts up in, and when lrelease counts unfinished texts.
"""
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

CONTEXT = "numchart"


def main():
    lupdate, lrelease, root, catalogue, *arguments = sys.argv[1:]
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        copy = pathlib.Path(folder) / pathlib.Path(catalogue).name
        shutil.copyfile(catalogue, copy)
        updated = subprocess.run([lupdate, *arguments, "-ts", str(copy)], cwd=root,
                                 capture_output=True, text=True)
        if updated.returncode != 0:
            sys.exit(f"lupdate failed:\n{updated.stdout}{updated.stderr}")
        for context in ET.parse(copy).getroot().iter("context"):
            name = context.findtext("name")
            for message in context.iter("message"):
                source = message.findtext("source") or ""
                translation = message.find("translation")
                text = translation.text or "" if translation is not None else ""
                shown = source if len(source) < 70 else source[:67] + "..."
                if name != CONTEXT:
                    failures.append(f"{shown!r}: context {name!r}, not {CONTEXT!r}")
                if translation is None or translation.get("type") in ("unfinished", "vanished",
                                                                      "obsolete") or not text:
                    failures.append(f"{shown!r}: no finished translation")
                    continue
                if sorted(re.findall(r"%\d", source)) != sorted(re.findall(r"%\d", text)):
                    failures.append(f"{shown!r}: translated as {text!r}, another set of %N")
        released = subprocess.run([lrelease, str(copy), "-qm", str(copy.with_suffix(".qm"))],
                                  capture_output=True, text=True)
        report = released.stdout + released.stderr
        counts = re.search(r"\((\d+) finished and (\d+) unfinished\)", report)
        if released.returncode != 0 or not counts or counts.group(2) != "0" or \
                "untranslated" in report:
            failures.append(f"lrelease: {report.strip()}")
    if failures:
        print(f"{catalogue}, brought up to date with the sources "
              "(cmake --build BUILD --target numchart_lupdate, then Qt Linguist):")
        for failure in failures:
            print("  " + failure)
        sys.exit(1)


if __name__ == "__main__":
    main()
