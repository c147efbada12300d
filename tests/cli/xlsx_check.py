#!/usr/bin/python3
"""cablesize --batch --format xlsx read back with openpyxl, cell by cell against the --batch CSV.

Usage: xlsx_check.py CABLESIZE MAKE_SCHEDULE WORKDIR PLANT
Numbers must come back typed as numbers, texts as texts; the header and first column frozen
and printed on every page, about 40 rows a printed page, the autofilter over the whole table,
each row's status a word with its fill; the quantities sheet as --format quantities gives them;
the last sheet with the program, version and units; a network's results after the sizing's,
its source said in a word. Exits non-zero with the first difference.
"""

import csv
import io
import math
import re
import subprocess
import sys

import openpyxl

# After the results: the status, then the recommendation and the size to install in words.
TRAILING = ["status", "recommendation", "to install"]
# Result numbers shown rounded or with their unit, the cell keeping every digit.
CABLES, RUNS = '[=1]0" cable";0" cables"', '[=1]0" run";0" runs"'
NUMBER_FORMATS = {"current": "0.0", "drop_percent": "0.00", "capacity_cables": CABLES, "recommended_cables": CABLES,
                  "install_cables": CABLES, "runs": RUNS, "install_runs": RUNS,
                  "ik3_ka": "0.00", "ip_ka": "0.00", "ik1_ka": "0.00", "drop_total_pct": "0.00",
                  "drop_total_limit_pct": "0.00"}
FILLS = {"voltage drop": "FFC6EFCE", "current capacity": "FFDDEBF7",
         "drop above permitted": "FFFFEB9C", "check failed": "FFE6D8F3", "rejected": "FFFFC7CE"}
ASKED_CHECKS = ("short-circuit withstand", "overload protection")

# Edge rows on top of the generated ones: rejected rows, a lookalike column, texts that look
# almost like numbers, and a drop above the permitted one.
EXTRA_ROWS = [
    ["Leading zero", "007", "10", "400", "3", "0.8", "1", "1", "0", "0", "0", "0.50"],
    ["Sign", "-5", "10", "400", "3", "0.8", "1", "1", "0", "0", "0", "+1"],
    ["Above drop", "200", "100", "400", "3", "1", "1", "1", "ac1", "ground", "1", "long run"],
    ["Lone point", ".", "10", "400", "3", "0.8", "1", "1", "0", "0", "0", "."],
]


def fail(text):
    print("FAIL:", text)
    sys.exit(1)


def number_text(text, mark):
    return re.fullmatch(r"[0-9]*" + re.escape(mark) + r"?[0-9]*", text) is not None and text != mark \
        and not (len(text) > 1 and text[0] == "0" and text[1] != mark)


def run(cablesize, schedule, fmt, stderr=False):
    done = subprocess.run([cablesize, "--batch", schedule, "--format", fmt], capture_output=True)
    if done.returncode not in (0, 1):
        fail(f"{fmt}: exit {done.returncode}: {done.stderr!r}")
    return (done.stdout, done.stderr) if stderr else done.stdout


def check_quantities(cablesize, schedule, sheet, mark, separator):
    out, err = run(cablesize, schedule, "quantities", stderr=True)
    lines = list(csv.reader(io.StringIO(out.decode("utf-8"), newline=""), delimiter=separator))
    got = [list(row) for row in sheet.iter_rows(values_only=True)]
    if [c for c in got[0] if c is not None] != lines[0]:
        fail(f"quantities header {got[0]}")
    for number, (line, row) in enumerate(zip(lines[1:], got[1:]), start=2):
        if row[:2] != tuple(line[:2]) and list(row[:2]) != line[:2]:
            fail(f"quantities row {number}: {row} against {line}")
        if [float(t.replace(mark, ".")) for t in line[2:]] != [float(v) for v in row[2:5]]:
            fail(f"quantities row {number}: {row} against {line}")
    said = err.decode("utf-8").removeprefix("cablesize: ").strip()
    rest = [row[0] for row in got[len(lines):] if row[0] is not None]
    if rest != ([said] if said else []):
        fail(f"quantities left out: {rest} against {said!r}")


def check(cablesize, schedule):
    out = run(cablesize, schedule, "csv").decode("utf-8")
    separator = ";" if out.split("\n", 1)[0].count(";") > out.split("\n", 1)[0].count(",") else ","
    mark = "," if separator == ";" else "."
    rows = list(csv.reader(io.StringIO(out, newline=""), delimiter=separator))
    book = openpyxl.load_workbook(io.BytesIO(run(cablesize, schedule, "xlsx")))
    if book.sheetnames != ["Schedule", "Quantities", "About"]:
        fail(f"sheets {book.sheetnames}")
    sheet = book["Schedule"]
    cells = list(sheet.iter_rows())
    header = rows[0]
    if [c.value for c in cells[0]] != header + TRAILING:
        fail(f"header {[c.value for c in cells[0]]}")
    if not all(c.font.b for c in cells[0]):
        fail("header not bold")
    if sheet.freeze_panes != "B2":
        fail(f"frozen at {sheet.freeze_panes}")
    if sheet.print_title_rows != "$1:$1" or sheet.print_title_cols != "$A:$A":
        fail(f"printed on every page: {sheet.print_title_rows} {sheet.print_title_cols}")
    pages_tall = math.ceil((len(rows) - 1) / 40)
    tall = sheet.page_setup.fitToHeight or 1  # 1, the format's default, goes unwritten
    if (sheet.page_setup.fitToWidth, tall) != (0, pages_tall) \
            or sheet.page_setup.orientation != "landscape":
        fail(f"print: {sheet.page_setup.fitToWidth} wide, {sheet.page_setup.fitToHeight} tall, expected 0, {pages_tall}")
    check_quantities(cablesize, schedule, book["Quantities"], mark, separator)
    last = openpyxl.utils.get_column_letter(len(header) + len(TRAILING))
    if sheet.auto_filter.ref != f"A1:{last}{len(rows)}":
        fail(f"autofilter {sheet.auto_filter.ref}")
    if len(cells) != len(rows):
        fail(f"{len(cells)} rows in the sheet, {len(rows)} in the CSV")
    results = {name: header.index(name) for name in ("error", "governed_by", "drop_percent", "drop", "checks",
                                                     "runs", "recommended_cables", "recommended_size",
                                                     "install_runs", "install_cables", "install_size")}
    formats = {header.index(name): shown for name, shown in NUMBER_FORMATS.items() if name in header}
    statuses = set()
    for number, (row, got) in enumerate(zip(rows[1:], cells[1:]), start=2):
        for column, (text, cell) in enumerate(zip(row, got)):
            where = f"row {number}, {header[column]}: {text!r} came back as {cell.value!r}"
            in_mark = mark  # the CSV's results take the file's decimal mark too
            if text == "":
                if cell.value is not None:
                    fail(where)
            elif number_text(text, in_mark):
                if not isinstance(cell.value, (int, float)) or isinstance(cell.value, bool) \
                        or cell.value != float(text.replace(in_mark, ".")):
                    fail(where)
            elif cell.value != text:
                fail(where)
            if isinstance(cell.value, (int, float)) and cell.number_format != formats.get(column, "General"):
                fail(f"{where}, shown as {cell.number_format!r}")
        status = got[len(header)]
        recommendation, install = got[len(header) + 1].value, got[len(header) + 2].value
        if row[results["governed_by"]] == "source":  # a network's source: not sized, no fill
            if status.value != "source" or status.fill.fgColor.rgb != "00000000" or recommendation or install:
                fail(f"row {number}: a source as {status.value!r} {status.fill.fgColor.rgb} {recommendation!r}")
            continue
        if row[results["error"]]:
            if recommendation is not None or install is not None:
                fail(f"row {number}: a rejected row in words: {recommendation!r}, {install!r}")
        else:
            def words(runs, size, cables):
                runs, cables = int(row[results[runs]]), int(row[results[cables]])
                return (f"{runs} run{'s' if runs != 1 else ''} of {row[results[size]]}, "
                        f"{cables} cable{'s' if cables != 1 else ''}")
            said = row[results["install_size"]]
            if not said.startswith("none: "):
                said = words("install_runs", "install_size", "install_cables")
            if recommendation != words("runs", "recommended_size", "recommended_cables") or install != said:
                fail(f"row {number}: in words {recommendation!r}, {install!r}")
        if row[results["error"]]:
            word = "rejected"
        elif any(name in row[results["checks"]].split("; ") for name in ASKED_CHECKS):
            word = "check failed"
        elif row[results["governed_by"]] == "voltage drop":
            word = "voltage drop"
        elif float(row[results["drop_percent"]].replace(mark, ".")) > float(row[results["drop"]].replace(mark, ".")):
            word = "drop above permitted"
        else:
            word = "current capacity"
        if status.value != word or status.fill.fgColor.rgb != FILLS[word]:
            fail(f"row {number}: status {status.value!r} {status.fill.fgColor.rgb}, expected {word!r}")
        statuses.add(word)
    for column in range(1, len(header) + len(TRAILING) + 1):
        width = sheet.column_dimensions[openpyxl.utils.get_column_letter(column)].width
        if not 6 <= width <= 62:
            fail(f"column {column} width {width}")
    about = {row[0]: row[1] for row in book["About"].iter_rows(values_only=True) if row[0]}
    if about.get("program") != "cablecalc" or not about.get("version") or about.get("power") != "kW":
        fail(f"about sheet {about}")
    return len(rows) - 1, statuses


def main():
    cablesize, make_schedule, workdir, plant = sys.argv[1:5]
    statuses = set()
    for option, separator in (([], ","), (["--semicolon"], ";"), (["--checks"], ","), (["--semicolon", "--checks"], ";")):
        schedule = f"{workdir}/xlsx-check{''.join(option)}.csv"
        subprocess.run([sys.executable, make_schedule, *option, "300", schedule], check=True)
        with open(schedule, "a", newline="") as out:
            for row in EXTRA_ROWS:
                if separator == ";":
                    row = [text.replace(".", ",") if 1 <= i <= 7 else text for i, text in enumerate(row)]
                if "--checks" in option:
                    row = row + [""] * 6
                out.write(separator.join(row) + "\n")
        rows, met = check(cablesize, schedule)
        statuses |= met
        print(f"{schedule}: {rows} rows equal")
    if statuses != set(FILLS):
        fail(f"not every status met: {statuses}")
    rows, _ = check(cablesize, plant)
    print(f"{plant}: {rows} rows equal")


main()
