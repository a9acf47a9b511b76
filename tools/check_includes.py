#!/usr/bin/env python3
"""Fails when a source includes a header of a module its own module does not declare.

Every module gets the whole source root as its include folder, so the compiler lets any file
include any header; this check holds the includes to the module graph instead. The graph is read
from the tf_module calls of CMakeLists.txt:

- a module's file may include its own headers and those of the modules in its DEPS (directly:
  a module that uses a header says so, even when another dependency would bring it along), and
  every module in its DEPS must be used by at least one include;
- nlohmann/ and SDL headers count as the packages nlohmann_json::nlohmann_json and PkgConfig::SDL2;
- the programs and libraries outside the modules (app/, tools/, bench/, tests/) may include what
  the libraries they link bring, directly or through DEPS.

Usage: tools/check_includes.py [source root]   (exit status 1 and one line per fault)
       tools/check_includes.py --derive          (what each module's includes use)
"""
import os
import re
import sys

ARGS = [a for a in sys.argv[1:] if not a.startswith("--")]
ROOT = os.path.abspath(ARGS[0] if ARGS else os.path.join(os.path.dirname(__file__), ".."))

# Include prefixes that stand for an outside package.
PACKAGES = {"nlohmann/": "nlohmann_json::nlohmann_json", "SDL": "PkgConfig::SDL2"}

# The libraries and programs outside the tf_module calls: the files they own (path prefixes)
# and what they link. Kept beside their CMake lines: tests/CMakeLists.txt (engine_testing_picture
# and the test programs), tools/CMakeLists.txt (tf_player, gen_sounds), bench/CMakeLists.txt and
# the root's timberfarm.
OUTSIDE = [
    ("engine/testing/picture.", ["engine_testing", "engine_sdl"]),
    ("tools/player/", ["game_scenes", "engine_sdl"]),
    ("tools/gen_sounds/", []),
    ("app/", ["game_scenes", "engine_sdl"]),
    ("bench/", ["game_scenes", "engine_testing", "engine_sdl"]),
    ("tests/game/", ["game_scenes", "engine_testing", "engine_testing_picture", "engine_sdl", "tf_player"]),
    ("tests/engine/sdl/", ["engine_sdl", "engine_testing", "engine_testing_picture"]),
    ("tests/engine/", ["engine_testing"]),  # and engine_<folder>, or engine_headless without one
    ("tests/app/", ["game_scenes", "engine_testing"]),
    ("tests/", ["engine_testing"]),
]
OUTSIDE_LIBS = {"engine_testing_picture": "engine/testing/picture.", "tf_player": "tools/player/"}
SKIP = ("build", ".git", "content", "docs")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def read_modules():
    text = open(os.path.join(ROOT, "CMakeLists.txt"), encoding="utf-8").read()
    text = re.sub(r"#[^\n]*", "", text)
    modules = {}
    for body in re.findall(r"\btf_module\(([^)]*)\)", text):
        words = body.split()
        name, part = words[0], None
        m = modules[name] = {"DIRS": [], "DEPS": [], "EXCLUDE": []}
        for w in words[1:]:
            if w in m:
                part = w
            elif part:
                m[part].append(w)
    return modules


def owner(path, modules):
    """The module or outside library a file belongs to, by the longest matching folder."""
    best, length = None, -1
    for name, m in modules.items():
        for d in m["DIRS"]:
            if path.startswith(d + "/") and len(d) > length:
                best, length = name, len(d)
    for name, prefix in OUTSIDE_LIBS.items():
        if path.startswith(prefix) and len(prefix) > length:
            best, length = name, len(prefix)
    return best


def closure(libs, deps):
    seen, todo = set(), list(libs)
    while todo:
        lib = todo.pop()
        if lib in seen:
            continue
        seen.add(lib)
        todo.extend(deps.get(lib, []))
    return seen


def main():
    modules = read_modules()
    deps = {name: m["DEPS"] for name, m in modules.items()}
    for prefix, libs in OUTSIDE:
        for name, p in OUTSIDE_LIBS.items():
            if p == prefix:
                deps[name] = libs
    faults, used = [], {name: set() for name in modules}
    for folder, dirs, files in os.walk(ROOT):
        rel_folder = os.path.relpath(folder, ROOT)
        if rel_folder != "." and (rel_folder.split(os.sep)[0] in SKIP or rel_folder.startswith("build")):
            dirs[:] = []
            continue
        for f in sorted(files):
            if not f.endswith((".cpp", ".h")):
                continue
            path = os.path.normpath(os.path.join(rel_folder, f)).replace(os.sep, "/")
            own = owner(path, modules)
            if own in modules:
                allowed, where = set(deps[own]) | {own}, "module " + own + " does not declare"
            else:
                prefix, libs = next(((p, l) for p, l in OUTSIDE if path.startswith(p)), (None, None))
                if prefix is None:
                    continue
                libs = list(libs)
                if prefix == "tests/engine/":
                    area = path.split("/")[2]
                    libs.append("engine_" + area if "engine_" + area in modules else "engine_headless")
                if prefix == "tests/game/":
                    area = path.split("/")[2]
                    if "game_" + area in modules:
                        libs.append("game_" + area)
                allowed, where = closure(libs, deps), "none of the libraries " + prefix + " links brings in"
                if own:
                    allowed.add(own)
            lines = open(os.path.join(ROOT, path), encoding="utf-8", errors="replace").read().splitlines()
            for n, line in enumerate(lines, 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                header = m.group(2)
                target = next((pkg for p, pkg in PACKAGES.items() if header.startswith(p)), None)
                if target is None and m.group(1) == '"':
                    if not os.path.exists(os.path.join(ROOT, header)):
                        header = os.path.normpath(os.path.join(os.path.dirname(path), header)).replace(os.sep, "/")
                    if header.startswith("tests/"):
                        if not path.startswith("tests/"):
                            faults.append(f"{path}:{n}: includes the test header {header}")
                        continue
                    target = owner(header, modules)
                if target is None:
                    continue
                if own in modules and target != own:
                    used[own].add(target)
                if target not in allowed:
                    faults.append(f"{path}:{n}: includes {header} of {target}, which {where}")
    for name, m in modules.items():
        for d in m["DEPS"]:
            checked = d in modules or d in PACKAGES.values()
            if checked and d not in used[name]:
                faults.append(f"CMakeLists.txt: {name} declares {d} but includes none of its headers")
    if "--derive" in sys.argv:
        for name in modules:
            print(name, "DEPS", " ".join(sorted(used[name])))
        return 0
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} fault(s) against the module graph of CMakeLists.txt", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
