#!/usr/bin/env python3
"""The schema of `numchart-render --values json` is a valid JSON Schema
(draft 2020-12), the output of the worked examples follows it, and documents
that break it are refused.

usage: values_schema_test.py NUMCHART_RENDER SCHEMA"""
import copy
import json
import subprocess
import sys

import jsonschema

render, schema_path = sys.argv[1], sys.argv[2]
with open(schema_path, encoding="utf-8") as f:
    schema = json.load(f)
jsonschema.Draft202012Validator.check_schema(schema)
# "format": "date" is asserted: a real calendar date.
validator = jsonschema.Draft202012Validator(schema, format_checker=jsonschema.FormatChecker())
failures = []


def check(label, doc):
    error = jsonschema.exceptions.best_match(validator.iter_errors(doc))
    if error is not None:
        failures.append(f"{label}: {error.json_path}: {error.message[:300]}")


def values(birth, period, name="Jan Novak"):
    run = subprocess.run([render, "--birth", birth, "--period", period, "--name", name,
                          "--values", "json"], capture_output=True, check=True)
    return json.loads(run.stdout)


# Worked examples of the chart, a whole leap year among them.
examples = [("15.8.1985", "3.2024"), ("15.7.1985", "7.2013"), ("15.7.1985", "7.2012"),
            ("19.08.1975", "08.2024"), ("29.09.1989", "10.2024"), ("31.1.1990", "4.2020"),
            ("09.03.1999", "3.2024"), ("15.7.1985", "2.2023"), ("15.8.1985", "99.2024")]
for birth, period in examples:
    check(f"{birth} {period}", values(birth, period))
check("one-word name with a quote", values("15.8.1985", "3.2024", "o\"neil"))

# The day table's February 29 of a year the calendar has none of carries no
# date; in 2000 and 2024 it is a date.
for period, last in [("2.1900", None), ("2.2100", None), ("2.2000", "2000-02-29"),
                     ("2.2024", "2024-02-29")]:
    month_values = values("15.8.1885", period)
    check(period, month_values)
    days = month_values["days"]
    if len(days) != 29 or days[28]["day"] != 29 or days[28]["date"] != last:
        failures.append(f"{period}: day 29 is {days[-1]['day']} dated {days[-1]['date']!r}")
    if days[27]["date"] != period[2:] + "-02-28":
        failures.append(f"{period}: day 28 is dated {days[27]['date']!r}")

# Each change breaks the shape; the schema must refuse every one.
month = values("15.8.1985", "3.2024")
year = values("15.8.1985", "99.2024")
broken = {
    "number as text": lambda d: d["days"][0].__setitem__("cycle", "6"),
    "member left out": lambda d: d.pop("pyramid"),
    "unknown member": lambda d: d["lifePath"].__setitem__("extra", 1),
    "unknown working rule": lambda d: d["lifePath"]["working"].__setitem__("rule", "guess"),
    "date not ISO 8601": lambda d: d["days"][0].__setitem__("date", "1.3.2024"),
    "date the calendar has not": lambda d: d["days"][0].__setitem__("date", "2100-02-29"),
    "three numbers in a row": lambda d: d["yearVibration"]["numbers"].extend(
        d["yearVibration"]["numbers"] * 2),
    "working without steps": lambda d: d["lifePath"]["working"].__setitem__("steps", []),
}
for label, change in broken.items():
    doc = copy.deepcopy(month)
    change(doc)
    if validator.is_valid(doc):
        failures.append(f"accepted a document with a {label}")
if validator.is_valid(year[:11]):
    failures.append("accepted a year of eleven months")

for failure in failures:
    print(failure, file=sys.stderr)
sys.exit(1 if failures else 0)
