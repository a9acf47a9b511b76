#!/usr/bin/env python3
"""Reads the headless player's minute samples (one JSON line each) from a soak and prints, for
memory and open files (every sample) and objects, tweens and routines (the samples taken in the
hub, so like is compared with like, less the animals bought), the first and last values, the
mean of each quarter of the soak and the climb of the last half over the first, per hour.

A leak climbs and keeps climbing: memory, the hub's objects or its routines count as growing when
each quarter's mean stands above the one before it and the last half stands more than 5% an hour
above the first. A single step (the allocator taking another block, a cache filling once) lifts
one quarter only, so it is not read as growth however short the soak. Open files may not climb at
all. Exit 1 on growth.

    tools/soak_report.py build/soak_samples.jsonl
    tools/soak_report.py --self-check    # the judgement on made-up soaks with a known answer
"""
import json
import sys

# The first minute warms the caches (fonts, glyphs, sprites): the trend is read after it.
WARM_UP_SECONDS = 60
# Growth tolerated, in parts of the mean per hour, between the two halves of the soak.
GROWTH_PER_HOUR = 0.05
# A quarter stands above the one before it by more than this (memory in KiB, counts in units):
# sampling noise is not a climb.
NOISE = {"rssKiB": 64, "objects": 0.5, "routines": 0.5}


def mean(ys):
    return sum(ys) / len(ys)


def quarters(ys):
    """Means of four consecutive quarters of the samples (the last takes any remainder)."""
    n = len(ys) // 4
    return [mean(ys[i * n:(i + 1) * n] if i < 3 else ys[3 * n:]) for i in range(4)]


def growth(xs, ys, noise):
    """(climbing, climb per hour of the last half over the first, quarter means)."""
    half = len(ys) // 2
    first, last = ys[:half], ys[half:]
    hours = mean(xs[half:]) - mean(xs[:half])
    per_hour = (mean(last) - mean(first)) / hours if hours > 0 else 0.0
    q = quarters(ys)
    steady_climb = all(b > a + noise for a, b in zip(q, q[1:]))
    m = mean(ys)
    return steady_climb and m > 0 and per_hour / m > GROWTH_PER_HOUR, per_hour, q


def judge(rows, say=print):
    """Prints the report of the samples; returns True when something grows."""
    rows = [r for r in rows if r["wallSeconds"] >= WARM_UP_SECONDS] or rows
    if len(rows) < 8:
        say("too few samples")
        return True
    hours = [r["wallSeconds"] / 3600 for r in rows]
    say(f"{len(rows)} samples over {hours[-1] - hours[0]:.2f} h of wall time, {rows[-1]['game']} games started")
    bad = False
    # In the hub each animal bought is an object of its own with a routine of its own: the rest
    # is the same scene each visit.
    hub = [dict(r, objects=r["objects"] - r.get("animals", 0), routines=r["routines"] - r.get("animals", 0))
           for r in rows if r.get("scene") == "HUBScene"]
    for key, unit, sample in (("rssKiB", "KiB", rows), ("openFiles", "", rows), ("objects", "", hub),
                              ("tweens", "", hub), ("routines", "", hub)):
        if len(sample) < 8:
            continue
        xs = [r["wallSeconds"] / 3600 for r in sample]
        ys = [r[key] for r in sample]
        grows, per_hour, q = growth(xs, ys, NOISE.get(key, 0.5))
        m = mean(ys)
        where = "" if sample is rows else " (hub samples, less the animals)" if key in ("objects", "routines") \
            else " (hub samples)"
        say(f"  {key:10s} first {ys[0]:>9} last {ys[-1]:>9} quarters {' '.join(f'{v:.0f}' for v in q)} "
            f"climb {per_hour:+.1f} {unit}/h ({100 * per_hour / m if m else 0:+.2f}% of the mean an hour){where}"
            f"{'  GROWS' if grows and key in NOISE else ''}")
        if key in NOISE and grows:
            bad = True
        # A save's temporary file may be open at a sample, hence the one file of slack.
        if key == "openFiles" and q[3] > q[0] + 1:
            say("  open files keep growing")
            bad = True
    return bad


def made_up_soak(minutes, rss, objects=lambda h: 600, routines=lambda h: 12, animals=lambda h: 0):
    """One sample a minute, in the hub, with the given curves over hours of wall time."""
    rows = []
    for i in range(minutes + 1):
        h = i / 60
        a = animals(h)
        rows.append({"wallSeconds": i * 60, "game": 1 + i // 10, "scene": "HUBScene", "rssKiB": round(rss(h)),
                     "openFiles": 9, "objects": objects(h) + a, "tweens": 4, "routines": routines(h) + a,
                     "animals": a})
    return rows


def self_check():
    mib = 1024
    cases = (
        # (what, samples, grows)
        ("flat", made_up_soak(20, lambda h: 80 * mib), False),
        ("one 0.5 MiB step half-way through a short soak", made_up_soak(20, lambda h: 80 * mib + (h > 1 / 6) * mib / 2),
         False),
        ("one 0.5 MiB step early in an hour", made_up_soak(60, lambda h: 80 * mib + (h > 0.2) * mib / 2), False),
        ("memory climbing 10% an hour", made_up_soak(30, lambda h: 80 * mib * (1 + 0.1 * h)), True),
        ("memory climbing in many small steps", made_up_soak(60, lambda h: 80 * mib + int(h * 12) * mib), True),
        ("animals bought all along", made_up_soak(30, lambda h: 80 * mib, animals=lambda h: int(h * 100)), False),
        ("objects left behind", made_up_soak(30, lambda h: 80 * mib, objects=lambda h: 600 + int(h * 100)), True),
        ("routines left running", made_up_soak(30, lambda h: 80 * mib, routines=lambda h: 12 + int(h * 20)), True),
    )
    failed = 0
    for what, rows, grows in cases:
        lines = []
        verdict = judge(rows, lines.append)
        ok = verdict == grows
        failed += not ok
        print(f"{'ok  ' if ok else 'FAIL'} {what}: {'grows' if verdict else 'steady'}")
        if not ok:
            print("\n".join("     " + l for l in lines))
    return 1 if failed else 0


def main(argv):
    if len(argv) != 2:
        print(__doc__.strip().splitlines()[-2].strip(), file=sys.stderr)
        return 2
    if argv[1] == "--self-check":
        return self_check()
    try:
        rows = [json.loads(l) for l in open(argv[1]) if l.strip()]
    except (OSError, ValueError) as e:
        print(f"soak_report: cannot read {argv[1]}: {e}", file=sys.stderr)
        return 2
    return 1 if judge(rows) else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
