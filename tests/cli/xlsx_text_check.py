#!/usr/bin/python3
"""cablesize --batch --format xlsx with carried cells the sheet's XML cannot hold as they are,
read back with openpyxl.

Usage: xlsx_text_check.py CABLESIZE WORKDIR
The workbook must open; each cell, its _xHHHH_ escapes decoded as the format defines them,
must be the schedule's text with every byte that is not UTF-8 shown as U+FFFD, and standard
error must say so once for the workbook (and not at all when nothing was replaced). Exits
non-zero with the first difference.
"""

import io
import re
import subprocess
import sys

import openpyxl

HEADER = b"project,power,pf,gf,tf,distance,voltage,drop,cable,note"
ROW = b"A,100,0.8,1,1,500,400,3,0,"
MESSAGE = "cablesize: bytes that are not UTF-8 text are shown as U+FFFD in the workbook\n"

# A carried cell as the schedule holds it, and as the workbook must give it back.
CASES = [
    (b"caf\xe9", "caf\ufffd"),                       # Latin-1
    (b"\xc3\xa9t\xc3\xa9 \xe2\x84\xa6", "\u00e9t\u00e9 \u2126"),  # UTF-8, kept
    (b"cut \xe2\x84", "cut \ufffd\ufffd"),           # a character cut short
    (b"\xed\xa0\x80", "\ufffd\ufffd\ufffd"),         # a surrogate's bytes
    (b"\xef\xbf\xbe", "\ufffd"),                     # U+FFFE, no XML character
    (b"be\x00fore", "be\x00fore"),                  # a zero byte
    (b"bell\x07 and tab\t", "bell\x07 and tab\t"),
    (b"_x0041_ literal", "_x0041_ literal"),
    (b"_x005F_x0041_", "_x005F_x0041_"),
    (b"_X0041_ _x41_ _x00G1_", "_X0041_ _x41_ _x00G1_"),  # no escapes
]


def fail(text):
    print("FAIL:", text)
    sys.exit(1)


def decoded(text):
    return re.sub(r"_x([0-9A-Fa-f]{4})_", lambda m: chr(int(m.group(1), 16)), text)


def workbook(cablesize, path, rows):
    with open(path, "wb") as out:
        out.write(HEADER + b"\n" + b"".join(ROW + row + b"\n" for row in rows))
    done = subprocess.run([cablesize, "--batch", path, "--format", "xlsx"], capture_output=True)
    if done.returncode != 0:
        fail(f"exit {done.returncode}: {done.stderr!r}")
    try:
        book = openpyxl.load_workbook(io.BytesIO(done.stdout))
    except Exception as e:  # any reader failure is the fault under test
        fail(f"the workbook does not open: {e}")
    column = HEADER.split(b",").index(b"note")
    return [decoded(row[column].value or "") for row in book["Schedule"].iter_rows(min_row=2)], done.stderr.decode()


def main():
    cablesize, workdir = sys.argv[1:3]
    got, err = workbook(cablesize, f"{workdir}/xlsx-text.csv", [held for held, _ in CASES])
    for (held, wanted), cell in zip(CASES, got):
        if cell != wanted:
            fail(f"{held!r} came back as {cell!r}, not {wanted!r}")
    if err != MESSAGE:
        fail(f"standard error {err!r}")
    _, err = workbook(cablesize, f"{workdir}/xlsx-text-clean.csv", [b"plain", b"\xc3\xa9"])
    if err != "":
        fail(f"standard error without a replaced byte: {err!r}")
    print(f"{len(CASES)} cells read back")


main()
