#!/usr/bin/env python3
"""Start-up runs for bench/measure-startup, on the display it was given.

Runs, interleaved round by round in a rotating order, the bare Qt window (baseline) and the
program from an empty folder and from a folder of 10,000 files, and prints each series'
min and median with the two ratios the start-up is held to.
"""
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time

LINE = re.compile(r"launch to first frame ([\d.]+) ms, main to first frame ([\d.]+) ms, "
                  r"CPU time ([\d.]+) ms, peak memory (\d+) kB")
COLUMNS = ("launch to first frame", "main to first frame", "CPU time")


def make_folders(root, files):
    empty = os.path.join(root, "empty")
    full = os.path.join(root, f"files{files}")
    os.mkdir(empty)
    os.mkdir(full)
    # Project and report files, both masks' worth.
    for i in range(files):
        open(os.path.join(full, f"cable-{i:05d}.{'CBL' if i % 2 else 'prn'}"), "w").close()
    return empty, full


def run(program, folder):
    env = dict(os.environ, BENCH_LAUNCH_NS=str(time.clock_gettime_ns(time.CLOCK_MONOTONIC)))
    out = subprocess.run([program], cwd=folder, env=env, capture_output=True, text=True, timeout=60)
    match = LINE.search(out.stdout)
    if out.returncode != 0 or not match:
        sys.exit(f"{program} in {folder}: exit {out.returncode}: {out.stdout}{out.stderr}")
    return tuple(float(g) for g in match.groups())


def main():
    bench, baseline, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
    with tempfile.TemporaryDirectory(prefix="startup-bench-") as root:
        empty, full = make_folders(root, 10000)
        series = {
            "bare Qt window (baseline)": (baseline, empty),
            "cablecalc, empty folder": (bench, empty),
            "cablecalc, 10,000 files": (bench, full),
        }
        names = list(series)
        for program, folder in series.values():  # warm the caches; not counted
            run(program, folder)
        results = {name: [] for name in names}
        for r in range(runs):
            for k in range(len(names)):
                name = names[(r + k) % len(names)]
                results[name].append(run(*series[name]))

    def stat(name, column, f):
        return f(row[column] for row in results[name])

    print(f"{runs} interleaved runs of each; times in ms (min / median), peak memory in kB (median)")
    print(f"{'':28}" + "".join(f"{c:>24}" for c in COLUMNS) + f"{'memory':>9}")
    for name in names:
        cells = "".join(f"{stat(name, c, min):>13.1f} /{stat(name, c, statistics.median):>8.1f}"
                        for c in range(len(COLUMNS)))
        print(f"{name:28}{cells}{stat(name, 3, statistics.median):>9.0f}")

    def ratio(label, over, under, goal, column=0):
        for f, fname in ((min, "min"), (statistics.median, "median")):
            value = stat(over, column, f) / stat(under, column, f)
            verdict = "" if goal is None else ("  within" if value <= goal else "  OVER") + f" the goal of {goal}"
            print(f"{label} ({fname}): {value:.3f}{verdict}")

    print()
    ratio("first frame, 10,000 files / empty folder", names[2], names[1], 1.1)
    ratio("whole start, cablecalc / bare Qt window  ", names[1], names[0], 1.3)
    # The same two in CPU time, which the machine's load does not stretch.
    ratio("CPU time,    10,000 files / empty folder ", names[2], names[1], None, column=2)
    ratio("CPU time,    cablecalc / bare Qt window  ", names[1], names[0], None, column=2)


if __name__ == "__main__":
    main()
