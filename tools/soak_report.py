#!/usr/bin/env python3
"""Reads the headless player's minute samples (one JSON line each) from a soak and prints, for
memory, objects, tweens, routines and open files, the first and last values and the slope of a
least-squares line over wall time, per hour. Exit 1 when memory grows by more than 5% an hour or
open files grow at all.

    tools/soak_report.py build/soak_samples.jsonl
"""
import json
import sys


def slope(xs, ys):
    n = len(xs)
    mx, my = sum(xs) / n, sum(ys) / n
    var = sum((x - mx) ** 2 for x in xs)
    return sum((x - mx) * (y - my) for x, y in zip(xs, ys)) / var if var else 0.0


def main():
    rows = [json.loads(l) for l in open(sys.argv[1]) if l.strip()]
    # The first minutes warm the caches (fonts, glyphs, sprites): the trend is read after them.
    rows = [r for r in rows if r["wallSeconds"] >= 60] or rows
    if len(rows) < 3:
        print("too few samples")
        return 1
    hours = [r["wallSeconds"] / 3600 for r in rows]
    games = rows[-1]["game"]
    print(f"{len(rows)} samples over {hours[-1] - hours[0]:.2f} h of wall time, {games} games started")
    bad = False
    for key, unit in (("rssKiB", "KiB"), ("objects", ""), ("tweens", ""), ("routines", ""), ("openFiles", "")):
        ys = [r[key] for r in rows]
        s = slope(hours, ys)
        mean = sum(ys) / len(ys)
        print(f"  {key:10s} first {ys[0]:>9} last {ys[-1]:>9} min {min(ys):>9} max {max(ys):>9} "
              f"slope {s:+.1f} {unit}/h ({100 * s / mean if mean else 0:+.2f}% of the mean an hour)")
        if key == "rssKiB" and mean and s / mean > 0.05:
            bad = True
        if key == "openFiles" and max(ys) > min(ys):
            bad = True
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
