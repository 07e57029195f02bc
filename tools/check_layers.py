#!/usr/bin/env python3
"""Fails when a source file includes a header from a higher layer.

The program is layered from the emulated PC at the bottom to the shell at the
top. Each file belongs to a module (its path without the extension); LAYERS
below gives each module its level, first matching pattern wins. A file may
include headers of its own module, of lower levels, and of its own folder at
the same level. The *_state.h headers hold only declarations of the globals a
subsystem shares, so they sit low and everyone above may read them; they
include nothing but the standard library, the star tables and geometry.

Also fails when anything outside src/platform/ includes a host's headers.

Usage: tools/check_layers.py [SRC_DIR]     (default: src next to this tool)
"""
import fnmatch
import pathlib
import re
import sys

# (pattern on the module path relative to src/, level, what lives there)
LAYERS = [
    ("platform/*", 0, "the emulated PC and its hosts"),
    ("catalog/catalog", 1, "star tables"),
    ("catalog/catalog_data", 1, "star tables (generated)"),
    ("catalog/figures", 1, "constellation figures"),
    ("catalog/figure_data", 1, "constellation figures (generated)"),
    ("geometry/*", 2, "vectors, view frame, view state"),
    ("shell/shell_state", 3, "start-up facts and frame-step words, declarations only"),
    ("flight/flight_state", 3, "flight flags and motion profile, declarations only"),
    ("journeys/journey_state", 3, "tracked, hover and tour state, declarations only"),
    ("render/projection_state", 3, "projection arrays and results, declarations only"),
    ("shell/key_codes", 3, "the program's key codes"),
    ("display/*", 4, "display modes, frame memory, fonts, text, mouse interface"),
    ("render/projection", 5, "star projection"),
    ("render/figure_projection", 5, "where the constellation figures fall"),
    ("overlay/*", 6, "status lines, labels, command bar"),
    ("catalog/picker", 6, "star picker"),
    ("journeys/pointer_hover", 6, "what lies under the pointer"),
    ("render/scene", 7, "redraw variants and the frame composer"),
    ("render/figure_lines", 7, "the constellation figures' lines"),
    ("journeys/turning", 8, "turning toward a point"),
    ("flight/*", 9, "warp and automatic motion"),
    ("journeys/*", 10, "flights, the tour, mouse clicks"),
    ("shell/*", 11, "start-up, main loop, key table, introduction"),
    ("main", 12, "the program's entry"),
]

HOST_HEADERS = re.compile(r"#\s*include\s*[<\"](SDL|emscripten)")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)


def level_of(module):
    for pattern, level, _ in LAYERS:
        if fnmatch.fnmatchcase(module, pattern):
            return level
    return None


def folder(module):
    return module.split("/")[0] if "/" in module else ""


def check(src):
    problems = []
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        rel = path.relative_to(src).as_posix()
        module = rel.rsplit(".", 1)[0]
        level = level_of(module)
        if level is None:
            problems.append(f"{rel}: no layer for module '{module}' (add it to LAYERS)")
            continue
        text = path.read_text(encoding="utf-8", errors="replace")
        if not rel.startswith("platform/") and HOST_HEADERS.search(text):
            problems.append(f"{rel}: includes a host's headers outside src/platform/")
        for included in INCLUDE.findall(text):
            target = included.rsplit(".", 1)[0]
            if target == module:
                continue
            target_level = level_of(target)
            if target_level is None:
                problems.append(f"{rel}: includes '{included}', which has no layer")
            elif target_level > level or (target_level == level and folder(target) != folder(module)):
                problems.append(f"{rel} (level {level}) includes {included} (level {target_level}): upward")
    return problems


def main():
    src = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent / "src"
    problems = check(src)
    for p in problems:
        print(p, file=sys.stderr)
    if problems:
        print(f"{len(problems)} layering problem(s)", file=sys.stderr)
        return 1
    print("layers: every include points downward")
    return 0


if __name__ == "__main__":
    sys.exit(main())
