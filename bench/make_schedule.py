#!/usr/bin/env python3
"""Writes a realistic mixed cable schedule for cablesize --batch.

Usage: make_schedule.py [--semicolon] [--checks] ROWS [FILE]   (FILE defaults to standard output)

Mostly good rows over every supply, laying and cable, with the spread of values a real
schedule has; a few rows that fail (a bad factor, no cable, an empty field, a zero voltage);
quoted project names with commas and quotes; an extra note column. Same seed, same file.
--semicolon writes it as spreadsheets in decimal-comma countries do: ';' between cells and
decimal commas in the numbers. --checks adds the checks' input columns: about half the rows
ask for some of the checks, with fault levels and devices of which some fail.
"""

import random
import sys

HEADER = "project,power,distance,voltage,drop,pf,gf,tf,supply,laying,cable,note\n"
VOLTAGES = {0: ["400", "380", "415"], 1: ["230", "240", "220"], 2: ["110", "220", "48", "24"]}
NOTES = ["", "", "", "spare", "fed from MDB-1", 'see "note 4"', "riser, level 2"]
CHECK_HEADER = ",insulation,fault_ka,fault_s,let_through,device_a,device_kind"
RATINGS = ["6", "10", "16", "20", "25", "32", "40", "50", "63", "80", "100", "125", "160", "200", "250", "315",
           "400", "500", "630", "800", "1000", "1250", "1600"]
NUMBER_COLUMNS = set(range(1, 8)) | {13, 14, 15, 16}  # with --checks: fault_ka to device_a


def number(rng, low, high, places):
    return f"{rng.uniform(low, high):.{places}f}".rstrip("0").rstrip(".")


def good_row(rng, i):
    supply = rng.choices([0, 1, 2], weights=[70, 20, 10])[0]
    cable = rng.randrange(6 if supply == 0 else 2)
    name = rng.choice([f"Motor M{i}", f"DB-{i % 97}", f'Pump "{i % 13}"', f"Lighting, zone {i % 31}"])
    return [
        name,
        number(rng, 0.5, 400, rng.choice([0, 1, 2])),
        number(rng, 5, 800, rng.choice([0, 1])),
        rng.choice(VOLTAGES[supply]),
        rng.choice(["2", "2.5", "3", "4", "5"]),
        rng.choice(["0.8", "0.85", "0.9", "0.95", "1"]),
        rng.choice(["1", "0.9", "0.8", "0.7"]),
        rng.choice(["1", "0.96", "1.1", "0.87"]),
        rng.choice([str(supply), ["ac3", "ac1", "dc"][supply]]),
        rng.choice(["0", "1", "ground", "air"]),
        str(cable),
        rng.choice(NOTES),
    ]


def check_cells(rng):
    if rng.random() < 0.5:
        return [""] * 6
    cells = [rng.choice(["pvc", "xlpe"]), "", "", "", "", ""]
    if rng.random() < 0.7:
        cells[1] = rng.choice(["1", "3", "6", "10", "16", "25", "50"])
        if rng.random() < 0.2:
            cells[3] = rng.choice(["5000", "40000", "250000", "1500000"])
        else:
            cells[2] = rng.choice(["0.1", "0.2", "0.4", "1"])
    if rng.random() < 0.7:
        cells[4] = rng.choice(RATINGS)
        cells[5] = rng.choice(["breaker", "fuse"])
    return cells


def spoil(rng, row):
    column, text = rng.choice([(5, "1.2"), (10, ""), (1, ""), (6, "x"), (3, "0"), (4, "7"), (10, "9")])
    row[column] = text
    return row


def cell(text, separator):
    if any(c in text for c in separator + '"\r\n'):
        return '"' + text.replace('"', '""') + '"'
    return text


def with_decimal_commas(row):
    return [text.replace(".", ",") if i in NUMBER_COLUMNS else text for i, text in enumerate(row)]


def main():
    args = sys.argv[1:]
    semicolon = "--semicolon" in args
    checks = "--checks" in args
    args = [a for a in args if a not in ("--semicolon", "--checks")]
    separator = ";" if semicolon else ","
    rows = int(args[0])
    out = open(args[1], "w", newline="") if len(args) > 1 else sys.stdout
    rng = random.Random(20240601)
    check_rng = random.Random(20261217)  # apart, so the other columns stay as without --checks
    header = HEADER.rstrip("\n") + (CHECK_HEADER if checks else "") + "\n"
    out.write(header.replace(",", separator))
    for i in range(rows):
        row = good_row(rng, i)
        if rng.random() < 0.05:
            row = spoil(rng, row)
        if checks:
            row += check_cells(check_rng)
        if semicolon:
            row = with_decimal_commas(row)
        out.write(separator.join(cell(c, separator) for c in row) + "\n")
    out.close()


if __name__ == "__main__":
    main()
