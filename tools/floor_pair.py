#!/usr/bin/env python3
"""The game beside the floor (bench/floor: a bare SDL2 program with the same window, renderer, one
font and one full-screen PNG), run in pairs, offscreen. Prints, as medians over the runs:
start to first frame (hub 1080p, menu 1080p, Level1 1080p), peak memory (hub 1080p and 720p,
600 frames, new save) and the busy time per frame of the hub with a full farm at 1080p on four
cores (taskset -c 0-3), each with its ratio to the floor.

    python3 tools/floor_pair.py [--game build/timberfarm] [--runs 5]

The floor and the stamp it is measured by are compiled into build/floor/ on first use. Other
programs on the machine make single figures noisy: take the medians, and compare runs made
together."""
import argparse
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
FRAMES_RUN = 600  # a long run, for peak memory and the frame time
FRAMES_START = 10  # enough to see the first frame and leave


def build_floor(out: Path) -> tuple[Path, Path]:
    """The floor and the stamp: as CMake built them with the benchmarks, else compiled here."""
    built = (ROOT / "build" / "bench" / "floor", ROOT / "build" / "bench" / "libpresent_stamp.so")
    src = ROOT / "bench" / "floor"
    if all(p.exists() and p.stat().st_mtime >= (src / "floor.cpp").stat().st_mtime for p in built):
        return built
    out.mkdir(parents=True, exist_ok=True)
    floor, stamp = out / "floor", out / "present_stamp.so"
    flags = subprocess.run(["pkg-config", "--cflags", "--libs", "sdl2", "SDL2_image", "SDL2_ttf"],
                           check=True, capture_output=True, text=True).stdout.split()
    if not floor.exists() or floor.stat().st_mtime < (src / "floor.cpp").stat().st_mtime:
        subprocess.run(["c++", "-O2", "-std=c++20", "-o", str(floor), str(src / "floor.cpp"), *flags], check=True)
    if not stamp.exists() or stamp.stat().st_mtime < (src / "present_stamp.c").stat().st_mtime:
        subprocess.run(["cc", "-O2", "-shared", "-fPIC", "-o", str(stamp), str(src / "present_stamp.c"), "-ldl",
                        "-lpthread"], check=True)
    return floor, stamp


def run(cmd, stamp_lib: Path, cpus: str | None = None) -> dict:
    """Runs one program; returns its first present (ms after the spawn), peak RSS (MiB) and busy ms."""
    with tempfile.NamedTemporaryFile(prefix="stamp", delete=False) as f:
        stamp_file = f.name
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy", LD_PRELOAD=str(stamp_lib),
               PRESENT_STAMP=stamp_file)
    if cpus:
        cmd = ["taskset", "-c", cpus, *cmd]
    start = time.monotonic_ns()  # CLOCK_MONOTONIC, the stamp's clock
    proc = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(proc.pid, 0)
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"floor_pair: {' '.join(map(str, cmd))} failed ({os.waitstatus_to_exitcode(status)})")
    values = dict(line.split() for line in Path(stamp_file).read_text().splitlines() if line.strip())
    os.unlink(stamp_file)
    presents = [int(v) for v in values["presents_ns"].split(",")]
    # A scene built a few frames in (a run behind its loading frames) shows after the longest
    # of the first gaps.
    gaps = [(presents[i + 1] - presents[i], i + 1) for i in range(min(len(presents), 10) - 1)]
    built = max(gaps)[1] if gaps else 0
    return {"first_ms": (presents[0] - start) / 1e6, "built_ms": (presents[built] - start) / 1e6, "peak_mib": usage.ru_maxrss / 1024.0,
            "busy_ms": float(values["busy_median_ms"]) if "busy_median_ms" in values else None}


def full_farm_save(game: Path, folder: Path) -> None:
    """A save with every island open, every kind at its animal limit, bars of one second and the
    opening story read."""
    subprocess.run([str(game), "--data-dir", str(folder), "--scene", "HUBScene", "--headless", "--frames", "2"],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    settings = folder / "settings.json"
    data = json.loads(settings.read_text())
    stats = dict(p.split(":", 1) for p in data["PLAYER_STATS_V01"]["s"].split("|") if ":" in p)
    for kind in ("Chicken", "Sheep", "Goat", "Cow", "Pig"):
        stats[kind + "Count"] = "10"  # every price list is ten long
        stats[kind + "ProgressBarDuration"] = "1"
        stats[kind + "LockButton"] = "1"  # every island open
    stats["VNIndex"] = "1"
    data["PLAYER_STATS_V01"]["s"] = "|".join(f"{k}:{v}" for k, v in stats.items())
    settings.write_text(json.dumps(data))


def main() -> None:
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--game", type=Path, default=ROOT / "build" / "timberfarm")
    ap.add_argument("--runs", type=int, default=5, help="pairs per figure (1..50)")
    ap.add_argument("--only", choices=["start", "memory", "farm"], help="one group of figures")
    args = ap.parse_args()
    if not 1 <= args.runs <= 50:
        sys.exit("floor_pair: --runs takes 1 to 50")
    if not args.game.exists():
        sys.exit(f"floor_pair: no game at {args.game}")
    floor, stamp = build_floor(ROOT / "build" / "floor")
    work = Path(tempfile.mkdtemp(prefix="floor_pair"))
    try:
        # The floor's picture: the hub as the game draws it, so both fill the same kind of screen.
        png = work / "hub1080.png"
        env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
        subprocess.run([str(args.game), "--data-dir", str(work / "shot"), "--scene", "HUBScene", "--size",
                        "1920x1080", "--frames", "5", "--screenshot", str(png)], env=env, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

        def pair(name, scene, size, frames, key, save=None, cpus=None, floor_key=None):
            game_values, floor_values = [], []
            for i in range(args.runs):
                folder = work / f"d{time.monotonic_ns()}"
                if save:
                    shutil.copytree(save, folder)
                g = run([str(args.game), "--data-dir", str(folder), "--scene", scene, "--size", size, "--frames",
                         str(frames)], stamp, cpus)
                f = run([str(floor), "--png", str(png), "--font", FONT, "--size", size, "--frames", str(frames)],
                        stamp, cpus)
                game_values.append(g[key])
                floor_values.append(f[floor_key or key])
                shutil.rmtree(folder, ignore_errors=True)
            gm, fm = statistics.median(game_values), statistics.median(floor_values)
            unit = "MiB" if key == "peak_mib" else "ms"
            spread = f"game {min(game_values):.1f}-{max(game_values):.1f}, floor {min(floor_values):.1f}-{max(floor_values):.1f}"
            print(f"{name:<44} game {gm:7.1f} {unit:<3}  floor {fm:7.1f} {unit:<3}  {gm / fm:5.2f}x   ({spread})",
                  flush=True)

        print(f"game {args.game}, {args.runs} paired runs each, medians")
        if args.only in (None, "start"):
            pair("start to first frame, hub 1920x1080", "HUBScene", "1920x1080", FRAMES_START, "first_ms")
            pair("start to first frame, menu 1920x1080", "MainMenu", "1920x1080", FRAMES_START, "first_ms")
            pair("start to first frame, Level1 1920x1080", "Level1", "1920x1080", FRAMES_START, "first_ms")
            pair("start to Level1 built, 1920x1080 (vs floor's 1st)", "Level1", "1920x1080", FRAMES_START,
                 "built_ms", floor_key="first_ms")
        if args.only in (None, "memory"):
            pair("peak memory, hub 1920x1080, 600 frames", "HUBScene", "1920x1080", FRAMES_RUN, "peak_mib")
            pair("peak memory, hub 1280x720, 600 frames", "HUBScene", "1280x720", FRAMES_RUN, "peak_mib")
        if args.only in (None, "farm"):
            save = work / "farm"
            full_farm_save(args.game, save)
            pair("full farm hub 1920x1080, cpus 0-3, ms/frame", "HUBScene", "1920x1080", FRAMES_RUN, "busy_ms",
                 save=save, cpus="0-3")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
