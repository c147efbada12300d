#!/usr/bin/env python3
"""Writes a realistic mixed cable schedule for cablesize --batch.

Usage: make_schedule.py [--semicolon] ROWS [FILE]   (FILE defaults to standard output)

Mostly good rows over every supply, laying and cable, with the spread of values a real
schedule has; a few rows that fail (a bad factor, no cable, an empty field, a zero voltage);
quoted project names with commas and quotes; an extra note column. Same seed, same file.
--semicolon writes it as spreadsheets in decimal-comma countries do: ';' between cells and
decimal commas in the numbers.
"""

import random
import sys

HEADER = "project,power,distance,voltage,drop,pf,gf,tf,supply,laying,cable,note\n"
VOLTAGES = {0: ["400", "380", "415"], 1: ["230", "240", "220"], 2: ["110", "220", "48", "24"]}
NOTES = ["", "", "", "spare", "fed from MDB-1", 'see "note 4"', "riser, level 2"]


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


def spoil(rng, row):
    column, text = rng.choice([(5, "1.2"), (10, ""), (1, ""), (6, "x"), (3, "0"), (4, "7"), (10, "9")])
    row[column] = text
    return row


def cell(text, separator):
    if any(c in text for c in separator + '"\r\n'):
        return '"' + text.replace('"', '""') + '"'
    return text


def with_decimal_commas(row):
    return [text.replace(".", ",") if 1 <= i <= 7 else text for i, text in enumerate(row)]


def main():
    args = sys.argv[1:]
    semicolon = "--semicolon" in args
    args = [a for a in args if a != "--semicolon"]
    separator = ";" if semicolon else ","
    rows = int(args[0])
    out = open(args[1], "w", newline="") if len(args) > 1 else sys.stdout
    rng = random.Random(20240601)
    out.write(HEADER.replace(",", separator))
    for i in range(rows):
        row = good_row(rng, i)
        if rng.random() < 0.05:
            row = spoil(rng, row)
        if semicolon:
            row = with_decimal_commas(row)
        out.write(separator.join(cell(c, separator) for c in row) + "\n")
    out.close()


if __name__ == "__main__":
    main()
