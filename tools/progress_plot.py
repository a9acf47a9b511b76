#!/usr/bin/env python3
"""Draws the headless player's progress from its log (one JSON line per run): Gold after each
run and each run's payout, and the purchases made in the hub before each run.

    tools/progress_plot.py build/playthrough.jsonl docs/progress.png
"""
import json
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    runs, ending = [], None
    with open(sys.argv[1]) as f:
        for line in f:
            row = json.loads(line)
            if row.get("game", 1) != 1:
                continue
            if row.get("ending"):
                ending = row
            else:
                runs.append(row)
    if not runs:
        print("no runs in the log")
        return 1
    hours = [r["gameSeconds"] / 3600 for r in runs]
    fig, (top, bottom) = plt.subplots(2, 1, figsize=(10, 7), sharex=True, height_ratios=[3, 2])
    top.plot(hours, [max(r["gold"], 1) for r in runs], label="Gold after the run", color="#c99a1a")
    top.plot(hours, [max(r["payout"], 1) for r in runs], label="the run's payout", color="#3b7d3b", alpha=0.8)
    top.set_yscale("log")
    top.set_ylabel("Gold")
    top.grid(True, which="major", alpha=0.3)
    levels = {}
    for h, r in zip(hours, runs):
        levels.setdefault(r["level"], h)
    for level, h in levels.items():
        top.axvline(h, color="#888", linestyle=":", linewidth=1)
        top.text(h, top.get_ylim()[1], " " + level, va="top", fontsize=8, color="#555")
    bottom.bar(hours, [r["purchases"] for r in runs], width=0.008, color="#4a78b5", label="bought before the run")
    twin = bottom.twinx()
    twin.plot(hours, [r["purchasesTotal"] for r in runs], color="#b5504a", label="purchases so far")
    bottom.set_ylabel("purchases before the run")
    twin.set_ylabel("purchases so far")
    bottom.set_xlabel("game time (hours)")
    title = f"A new game played by the headless player: {len(runs)} runs"
    if ending:
        title += f", the closing dialogue after {ending['gameSeconds'] / 3600:.2f} h"
        for ax in (top, bottom):
            ax.axvline(ending["gameSeconds"] / 3600, color="#b5504a", linewidth=1.5)
    top.set_title(title)
    top.legend(loc="upper left")
    lines = bottom.get_legend_handles_labels(), twin.get_legend_handles_labels()
    bottom.legend(lines[0][0] + lines[1][0], lines[0][1] + lines[1][1], loc="upper left")
    fig.tight_layout()
    fig.savefig(sys.argv[2], dpi=110)
    print(f"wrote {sys.argv[2]}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
