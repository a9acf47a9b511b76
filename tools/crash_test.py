#!/usr/bin/env python3
"""Kills the headless game at random moments while it plays the hub and a run, and checks the
save after every kill: it parses, the next start loads it without a warning, and it is no older
than the last completed change seen before the kill.

    tools/crash_test.py build/timberfarm            # 1,000 kills, as run by hand
    tools/crash_test.py build/timberfarm -n 50      # the short form CTest runs
    tools/crash_test.py build/timberfarm --player build/tools/timberfarm-player
                                                    # kills while the headless player plays a
                                                    # new game to its end, then the next one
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


# What only grows while one game is played: days, the story, animals, islands, the axe.
GROWING = ("DayCount", "VNIndex", "ChickenCount", "SheepCount", "GoatCount", "CowCount", "PigCount",
           "ChickenLockButton", "SheepLockButton", "GoatLockButton", "CowLockButton", "PigLockButton", "AxeIndex")


def read_growing(path):
    """The growing statistics of a whole save file, or None when there is no file yet."""
    if not os.path.exists(path):
        return None
    with open(path, "rb") as f:
        doc = json.loads(f.read().decode("utf-8"))
    stats = dict(piece.partition(":")[::2] for piece in doc.get("PLAYER_STATS_V01", {}).get("s", "").split("|"))
    return tuple(float(stats.get(name) or 0) for name in GROWING)


def next_start_takes_it(args, env, folder, where, failures):
    """The next start must take the save as it is, without a word; False when it was set aside."""
    check = subprocess.run([args.binary, "--headless", "--frames", "2", "--data-dir", folder],
                           capture_output=True, text=True, env=env, timeout=60)
    words = [l for l in check.stderr.splitlines() if l.startswith(("[warning]", "[error]"))]
    if check.returncode != 0 or words:
        failures.append(f"{where}: the next start said {words[:3]} (exit {check.returncode})")
    aside = [n for n in os.listdir(folder) if ".corrupt-" in n]
    if aside:
        failures.append(f"{where}: the save was moved aside: {aside}")
        return False
    return True


def player_rounds(args, rng, env, failures):
    """Kills the game while the headless player plays it; returns the number of kills."""
    folder = tempfile.mkdtemp(prefix="tf_crash_test_player_")
    save = os.path.join(folder, "settings.json")
    killed = games = 0
    try:
        # A round whose game reaches its end before the kill kills nothing: rounds go on until
        # the kills are counted in full.
        for i in range(2 * args.kills):
            if killed >= args.kills:
                break
            with tempfile.TemporaryFile("w+") as out:
                game = subprocess.Popen([args.player, "--data-dir", folder, "--goal", "ending", "--no-labels",
                                         "--seed", str(i)], stdout=out, stderr=subprocess.STDOUT, env=env)
                time.sleep(rng.uniform(0.0, args.max_delay))
                try:
                    before = read_growing(save)
                except (OSError, ValueError) as e:
                    failures.append(f"kill {i}: the save could not be read while the player played: {e}")
                    before = None
                game.send_signal(signal.SIGKILL)
                game.wait()
                if game.returncode == 0:  # the game reached its end first: the next one is new
                    games += 1
                    shutil.rmtree(folder)
                    os.makedirs(folder)
                    continue
                if game.returncode != -signal.SIGKILL:
                    out.seek(0)
                    problems = [l.strip() for l in out if l.startswith("PROBLEM")]
                    failures.append(f"kill {i}: the player stopped by itself ({game.returncode}): {problems[:3]}")
                    continue
            killed += 1
            try:
                after = read_growing(save)
            except (OSError, ValueError) as e:
                failures.append(f"kill {i}: the save does not parse after the kill: {e}")
                break
            if before is not None and (after is None or any(a < b for a, b in zip(after, before))):
                failures.append(f"kill {i}: the save went back from {before} to {after}")
            if after is None:
                continue
            if not next_start_takes_it(args, env, folder, f"kill {i}", failures):
                break
            if len(failures) > 10:
                break
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    print(f"crash test with the player: {games} games played to their end between the kills")
    return killed


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("binary")
    ap.add_argument("-n", "--kills", type=int, default=1000)
    ap.add_argument("--seed", type=int, default=None)
    ap.add_argument("--max-delay", type=float, default=None,
                    help="longest wait before a kill, in seconds (0.6; 1.5 with --player)")
    ap.add_argument("--player", help="the headless player, which plays the game while it is killed")
    args = ap.parse_args()
    if args.max_delay is None:
        args.max_delay = 1.5 if args.player else 0.6
    seed = args.seed if args.seed is not None else random.randrange(1 << 30)
    rng = random.Random(seed)
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    if args.player:
        failures = []
        killed = player_rounds(args, rng, env, failures)
        print(f"crash test: {killed} kills of {args.kills} (seed {seed}), {len(failures)} failures")
        for f in failures:
            print("  " + f)
        return 1 if failures or killed < args.kills else 0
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
            if not next_start_takes_it(args, env, folder, f"kill {i} ({scene})", failures):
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
