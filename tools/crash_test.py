#!/usr/bin/env python3
"""Kills the headless game at random moments while it plays the hub and a run, and checks the
save after every kill: it parses, the next start loads it without a warning, and it is no older
than the last completed change seen before the kill.

    tools/crash_test.py build/timberfarm            # 1,000 kills, as run by hand
    tools/crash_test.py build/timberfarm -n 50      # the short form CTest runs
"""
import argparse
import json
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time

# A farm that produces fast, so every moment of a kill lands among saves.
SEED_STATS = ("ChickenCount:5|ChickenProgressBarDuration:0.5|CowCount:3|CowProgressBarDuration:0.7|"
              "SheepCount:2|SheepProgressBarDuration:0.9|Tree:400")
SCENES = ["HUBScene", "Level1"]


def read_save(path):
    """(progress, stamp) of a whole save file; raises on a file that does not parse."""
    with open(path, "rb") as f:
        doc = json.loads(f.read().decode("utf-8"))
    stats = doc.get("PLAYER_STATS_V01", {}).get("s", "")
    progress = 0.0
    for piece in stats.split("|"):
        name, _, value = piece.partition(":")
        if value:
            progress += float(value)
    stamp = doc.get("OfflineTimeStamp", {}).get("f", 0.0)
    return progress, stamp


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("binary")
    ap.add_argument("-n", "--kills", type=int, default=1000)
    ap.add_argument("--seed", type=int, default=None)
    ap.add_argument("--max-delay", type=float, default=0.6, help="longest wait before a kill, in seconds")
    args = ap.parse_args()
    seed = args.seed if args.seed is not None else random.randrange(1 << 30)
    rng = random.Random(seed)
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    folder = tempfile.mkdtemp(prefix="tf_crash_test_")
    save = os.path.join(folder, "settings.json")
    with open(save, "w") as f:
        json.dump({"PLAYER_STATS_V01": {"s": SEED_STATS}}, f)

    failures = []
    killed = 0
    try:
        for i in range(args.kills):
            scene = SCENES[i % len(SCENES)]
            game = subprocess.Popen([args.binary, "--headless", "--scene", scene, "--data-dir", folder],
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
            time.sleep(rng.uniform(0.0, args.max_delay))
            try:
                before = read_save(save)
            except (OSError, ValueError) as e:
                failures.append(f"kill {i}: the save could not be read while the game ran: {e}")
                before = (0.0, 0.0)
            game.send_signal(signal.SIGKILL)
            game.wait()
            if game.returncode != -signal.SIGKILL:
                failures.append(f"kill {i}: the game ended by itself ({game.returncode}) before the kill")
                continue
            killed += 1
            try:
                after = read_save(save)
            except (OSError, ValueError) as e:
                failures.append(f"kill {i} ({scene}): the save does not parse after the kill: {e}")
                break
            if after[0] < before[0] or after[1] < before[1]:
                failures.append(f"kill {i} ({scene}): the save went back from {before} to {after}")
            # The next start must take the save as it is, without a word.
            check = subprocess.run([args.binary, "--headless", "--frames", "2", "--data-dir", folder],
                                   capture_output=True, text=True, env=env, timeout=60)
            words = [l for l in check.stderr.splitlines() if l.startswith(("[warning]", "[error]"))]
            if check.returncode != 0 or words:
                failures.append(f"kill {i} ({scene}): the next start said {words[:3]} (exit {check.returncode})")
            aside = [n for n in os.listdir(folder) if ".corrupt-" in n]
            if aside:
                failures.append(f"kill {i} ({scene}): the save was moved aside: {aside}")
                break
            if read_save(save)[0] < after[0]:
                failures.append(f"kill {i} ({scene}): the next start lost progress")
            if len(failures) > 10:
                break
    finally:
        shutil.rmtree(folder, ignore_errors=True)

    print(f"crash test: {killed} kills of {args.kills} (seed {seed}), {len(failures)} failures")
    for f in failures:
        print("  " + f)
    return 1 if failures or killed < args.kills else 0


if __name__ == "__main__":
    sys.exit(main())
