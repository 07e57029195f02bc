#!/usr/bin/env python3
"""Random-input runs of the headless program, to find crashes, sanitizer
reports, hangs and impossible states.

Each seed makes one run: a machine (processor, coprocessor, display mode,
adapter, mouse, memory, pace) and a script of keys from the whole key
reference, with Shift, Ctrl and Alt, mouse moves, motions, presses, clicks and
double clicks, and frame and time gates, some beginning with the mouse before
the program has drawn anything; a fifth of the runs start from a
saved view (--view) at an extreme place: inside the Sun, at the warp limits,
millions of light-years out, in any orientation. Two scripts in five end by calming the
program down (Esc stops every motion, the quit question is answered "n"), so
the run goes idle and every command it started has finished; one in five
calms it and then starts a motion (warp, a spin, a roll, a drift, the tour),
so the run must last until --max-frames. A run fails when

  - it exits with anything but 0, or writes to stderr (sanitizer reports),
  - it does not end within --timeout seconds (a hang),
  - its state file is missing or not JSON, holds a number that is not finite
    or out of its range, reports more frames than --max-frames, or has camera
    axes that are not unit vectors; when the run ended before --max-frames
    (every command finished) the axes must also be orthogonal,
  - it ends before --max-frames with a motion going, or after a script that
    ends by starting one that this machine always runs.

Each seed also feeds the program a damaged star table (--catalog): a small
table in one of the two CSV forms, maybe gzip-compressed, with bytes, lines
and columns changed. Such a run must either run (exit 0, nothing on stderr)
or be refused with exactly one line "vicinoscope: FILE:LINE: ..." and exit 2,
without writing its state file.

A failing seed prints one command that reproduces it, and with --shrink the
script is cut down to a shorter one that fails the same way.

  tools/fuzz.py --binary build-sanitize/vicinoscope --budget 300    # CI's seeds
  tools/fuzz.py --binary build-sanitize/vicinoscope --frames 10000000 --frames-per-run 5000
  tools/fuzz.py --binary build/vicinoscope --seed 1234 --shrink     # one seed
"""

import argparse
import concurrent.futures
import datetime
import json
import math
import os
import random
import shlex
import subprocess
import sys
import tempfile
import threading
import time

NAMED_KEYS = ["Enter", "Space", "Tab", "BS", "Ins", "Del", "Home", "End", "PgUp", "PgDn",
              "Up", "Down", "Left", "Right"] + ["F%d" % n for n in range(1, 11)]
LETTERS = "abcdefghijklmnopqrstuvwxyz"
DIGITS = "1234567890"
# The keys of the key reference that type a character.
COMMAND_CHARS = ("1234567890 ,./wWmMiIcCaArRlLuUdDsSnNgGfFhHxXvVeEtT+-bB<>=" + "kKzZoOpPjJyY!?#")
# Esc, q and Q lead to the quit question, which almost any key answers with
# "leave": kept rare so that most runs go on.
QUIT_KEYS = ["q", "Q", "<Esc>"]
# Modifier combinations that give no key (the script refuses them).
NO_KEY = {("C", "Tab"), ("A", "Tab"), ("A", "Esc"), ("A", "Enter"), ("A", "BS")} | {("C", d) for d in DIGITS}

MODES = ["", "e", "v", "8", "E", "V"]


def typed(c):
    return {"<": "<lt>", ">": "<gt>"}.get(c, c)


def random_key(rng):
    r = rng.random()
    if r < 0.004:
        return rng.choice(QUIT_KEYS)
    if r < 0.55:
        return typed(rng.choice(COMMAND_CHARS))
    if r < 0.62:
        return typed(chr(rng.randint(32, 126)))
    if r < 0.85:
        return "<%s>" % rng.choice(NAMED_KEYS)
    # A modifier with a named key, a letter or a digit.
    while True:
        mod = rng.choice("SCA")
        key = rng.choice(NAMED_KEYS + ["Esc"] + list(LETTERS) + list(DIGITS))
        if (mod, key) not in NO_KEY:
            return "<%s-%s>" % (mod, key)


def random_mouse(rng):
    r = rng.random()
    if r < 0.3:
        # Edges, corners and the panel matter most.
        x = rng.choice([0, 1, 2, 320, 560, 637, 638, 639, rng.randint(0, 639), rng.randint(-40, 700)])
        y = rng.choice([0, 1, 160, 175, 240, 340, 349, 470, 479, rng.randint(0, 479), rng.randint(-40, 520)])
        return "<move %d %d>" % (x, y)
    if r < 0.45:
        return "<mickeys %d %d>" % (rng.randint(-120, 120), rng.randint(-120, 120))
    if r < 0.8:
        return "<%s>" % rng.choice(["click", "rclick", "dclick", "rdclick"])
    return "<%s %s>" % (rng.choice(["press", "release"]), rng.choice("LR"))


def random_gate(rng):
    if rng.random() < 0.6:
        return "<frames %d>" % rng.choice([0, 1, 2, 5, 10, 20, rng.randint(0, 60), rng.randint(0, 400)])
    return "<ms %d>" % rng.choice([0, 1, 50, 175, 250, 1000, 1500, rng.randint(0, 3000), rng.randint(0, 200000)])


# Esc stops every motion or asks the quit question, which "n" answers with
# "stay" (given time: the question throws away keys typed ahead of it); a
# second round for the run whose first Esc only stopped the motions.
CALM_TAIL = ["<ms 300>", "<Esc>", "<ms 2000>", "n", "<ms 300>", "<Esc>", "<ms 2000>", "n"]

# A fifth of the runs end by starting a motion on the calmed program (buttons
# let go first, so no click waits for its release): the run must then last
# until --max-frames. Each starter with what it needs: "any" machine, a 386
# or coprocessor for warp by key, a 386 for the tour and for warp by mouse.
MOTION_TAIL_HEAD = ["<release L>", "<release R>"] + CALM_TAIL
MOTION_STARTERS = [
    (["<S-Right>"], "any"), (["<C-Up>"], "any"), (["C"], "any"), (["R"], "any"),
    (["0", "<Space>"], "warp"), (["e"], "386"), (["<move 500 300>", "<rclick>"], "386 mouse"),
    # Both buttons at once: a left click turns, then the right click starts
    # warp in a frame step that draws nothing until the warp's first frame.
    (["<move 500 300>", "<frames 1>", "<press L>", "<press R>", "<release L>", "<release R>"], "386 mouse"),
]


def motion_starter(tokens):
    """The starter and its need when the tokens end with a motion tail, else None."""
    for starter, need in MOTION_STARTERS:
        tail = MOTION_TAIL_HEAD + starter
        if tokens[-len(tail):] == tail:
            return starter, need
    return None


def key_behind_held_button(tokens):
    """True when a key comes while the script holds a mouse button: the
    program may wait for the release with the key untaken, and such a run
    ends like an idle one."""
    held = set()
    for t in tokens:
        if t.startswith("<press "):
            held.add(t[7])
        elif t.startswith("<release "):
            held.discard(t[9])
        elif t in ("<click>", "<dclick>"):
            held.discard("L")
        elif t in ("<rclick>", "<rdclick>"):
            held.discard("R")
        elif held and not t.startswith(("<move ", "<mickeys ", "<frames ", "<ms ")):
            return True
    return False


def motion_must_last(args, tokens):
    """True when the run ends by starting a motion that this machine always runs."""
    found = motion_starter(tokens)
    if not found:
        return False
    need = found[1]
    is386 = "--cpu" not in args
    if need == "any":
        return True
    if need == "warp":
        return is386 or "--no-fpu" not in args
    return False  # the tour may end by itself, and F10 may have put the mouse away


def random_view(rng):
    """A saved view for --view: an extreme or ordinary place, any orientation."""
    r = rng.random()
    if r < 0.15:
        position = [0.0, 0.0, 0.0]  # inside the Sun
    else:
        reach = rng.choice([1e-6, 0.01, 1, 10, 100, 9999.9, 10000.1, 24999.9, 25000.1, 1e5, 1e6, 4.8e6])
        v = [rng.gauss(0, 1) for _ in range(3)]
        n = math.sqrt(sum(c * c for c in v)) or 1.0
        position = [c / n * reach for c in v]
    # A random rotation from a unit quaternion; its columns are right, down, forward.
    q = [rng.gauss(0, 1) for _ in range(4)]
    n = math.sqrt(sum(c * c for c in q))
    w, x, y, z = (c / n for c in q)
    right = [1 - 2 * (y * y + z * z), 2 * (x * y + w * z), 2 * (x * z - w * y)]
    down = [2 * (x * y - w * z), 1 - 2 * (x * x + z * z), 2 * (y * z + w * x)]
    forward = [2 * (x * z + w * y), 2 * (y * z - w * x), 1 - 2 * (x * x + y * y)]
    return {"cameraPositionLy": position, "cameraRight": right, "cameraDown": down, "cameraForward": forward}


def make_run(seed, frames_per_run):
    """The machine arguments, the script tokens, the --max-frames and the saved view (or None) of one seed."""
    rng = random.Random(seed)
    view = random_view(rng) if rng.random() < 0.2 else None
    args = []
    cpu = rng.choice(["386", "386", "386", "286", "8086"])
    if cpu != "386":
        args += ["--cpu", cpu]
    if rng.random() < 0.2:
        args.append("--no-fpu")
    if rng.random() < 0.1:
        args += ["--adapter", "ega"]
    if rng.random() < 0.2:
        args.append("--no-mouse")
    if rng.random() < 0.2:
        args += ["--memory", str(rng.choice([640, 400, 300, 260, 200, 150]))]
    if rng.random() < 0.2:
        args += ["--fps", str(rng.choice([0, 10, 70]))]
    # The opening flight takes some 900 frames on a 386: most runs go without
    # it, some skip it with its two letters, a few fly it whole.
    opening = rng.random()
    if opening < 0.8:
        args.append("--no-intro")
    mode = rng.choice(MODES)
    if mode:
        args.append(mode)
    tokens = ["o", "k"] if 0.8 <= opening < 0.9 else []
    # Some scripts begin with the mouse, before the program has drawn anything.
    if rng.random() < 0.2:
        tokens = [random_mouse(rng) for _ in range(rng.randint(1, 3))] + tokens
    for _ in range(rng.randint(1, 120)):
        r = rng.random()
        tokens.append(random_key(rng) if r < 0.6 else random_mouse(rng) if r < 0.8 else random_gate(rng))
    if tokens[0] == "@":
        tokens.insert(0, "<frames 0>")  # a leading @ would name a script file
    ending = rng.random()
    flown_whole = cpu == "386" and opening >= 0.9  # the flight reads and drops every key for 936 frames
    if ending < 0.2 and not flown_whole:
        tokens += MOTION_TAIL_HEAD + rng.choice(MOTION_STARTERS)[0]
    elif ending < 0.6:
        tokens += CALM_TAIL
    max_frames = rng.randint(frames_per_run // 4, frames_per_run)
    return args, tokens, max_frames, view


TABLE_HEADERS = {
    "astronomer": ["name", "hip", "ra", "dec", "parallax_mas", "vmag", "pm_ra_mas", "pm_dec_mas"],
    "export": ["index", "name", "x", "y", "z", "luminosity"],
}
ODD_VALUES = ["", "nan", "inf", "-inf", "1e400", "-0", "0", "360", "360.0001", "-90", "90.5", "1e-300",
              "2147483648", "-2147483649", "4294967296", "0x10", " 5 ", "\"7\"", "\"", "\"a\"\"b\"", "\xff\xfe",
              "A" * 70, "\t", "#", "Anon 3", "9" * 30]


def damaged_table(rng):
    """(bytes, suffix) of a small star table with a few random faults."""
    form = rng.choice(sorted(TABLE_HEADERS))
    header = list(TABLE_HEADERS[form])
    rows = []
    for i in range(rng.randint(0, 12)):
        if form == "astronomer":
            rows.append(["Star %d" % i, str(rng.randint(1, 120000)), "%.5f" % rng.uniform(0, 360),
                         "%.5f" % rng.uniform(-90, 90), "%.3f" % rng.uniform(0.2, 800), "%.2f" % rng.uniform(-2, 15),
                         "%.1f" % rng.uniform(-900, 900), "%.1f" % rng.uniform(-900, 900)])
        else:
            rows.append([str(i), "Star %d" % i] + [str(rng.randint(-2 ** 31, 2 ** 31 - 1)) for _ in range(3)] +
                        [str(rng.randint(0, 2 ** 32 - 1))])
    lines = [",".join(header)] + [",".join(r) for r in rows]
    for _ in range(rng.randint(0, 4)):
        kind = rng.randrange(7)
        at = rng.randrange(len(lines))
        if kind == 0:  # a value replaced
            cells = lines[at].split(",")
            cells[rng.randrange(len(cells))] = rng.choice(ODD_VALUES)
            lines[at] = ",".join(cells)
        elif kind == 1:  # a line dropped or repeated
            if rng.random() < 0.5:
                del lines[at]
            else:
                lines.insert(at, lines[at])
            if not lines:
                lines = [""]
        elif kind == 2:  # a column dropped, renamed or repeated in the header
            cells = lines[0].split(",")
            c = rng.randrange(len(cells))
            choice = rng.randrange(3)
            if choice == 0:
                del cells[c]
            elif choice == 1:
                cells[c] = rng.choice(["RA", "distance_pc", "distance_ly", "x", "vmag", "bogus", ""])
            else:
                cells.append(cells[c])
            lines[0] = ",".join(cells)
        elif kind == 3:  # a field added or removed
            cells = lines[at].split(",")
            if rng.random() < 0.5 and len(cells) > 1:
                del cells[rng.randrange(len(cells))]
            else:
                cells.insert(rng.randrange(len(cells) + 1), rng.choice(ODD_VALUES))
            lines[at] = ",".join(cells)
        elif kind == 4:  # a comment or blank line
            lines.insert(at, rng.choice(["# note", "", "   ", "#,ra,dec"]))
        elif kind == 5:  # a very long line
            lines[at] = lines[at] + "," + "9" * rng.choice([100, 4090, 5000])
        else:
            pass
    data = ("\r\n" if rng.random() < 0.2 else "\n").join(lines).encode("utf-8", "surrogateescape")
    data = bytearray(data + (b"\n" if rng.random() < 0.8 else b""))
    for _ in range(rng.choice([0, 0, 1, 3])):  # bytes changed
        if data:
            data[rng.randrange(len(data))] = rng.randrange(256)
    suffix = ".csv"
    if rng.random() < 0.25:
        import gzip
        data = bytearray(gzip.compress(bytes(data), mtime=0))
        suffix = ".csv.gz"
        if rng.random() < 0.5 and len(data) > 20:  # damaged inside the gzip stream
            if rng.random() < 0.5:
                data = data[:rng.randrange(10, len(data))]
            else:
                data[rng.randrange(10, len(data))] ^= 1 + rng.randrange(255)
    return bytes(data), suffix


def table_run(binary, seed, timeout, workdir):
    """(kind, detail, reproduce) of a damaged table's run, kind None when it behaved."""
    rng = random.Random(seed * 7919 + 17)
    data, suffix = damaged_table(rng)
    path = os.path.join(workdir, "seed-%d.table%s" % (seed, suffix))
    state = os.path.join(workdir, "seed-%d.table-state.json" % seed)
    with open(path, "wb") as f:
        f.write(data)
    _remove(state)
    cmd = [binary, "--headless", "--no-intro", "--catalog", path, "--script", "NGx<Enter>E<frames 5><Esc>",
           "--max-frames", "60", "--state", state]
    try:
        run = subprocess.run(cmd, capture_output=True, timeout=timeout)
    except subprocess.TimeoutExpired:
        return "table hang", "", " ".join(map(shlex.quote, cmd))
    err = run.stderr.decode("utf-8", "replace")
    wrote = os.path.exists(state)
    kind, detail = None, ""
    if run.returncode == 0:
        if err or not wrote:
            kind, detail = "table run", "exit 0 with stderr %r or no state" % err[:200]
    elif run.returncode == 2:
        one_line = err.count("\n") == 1 and err.endswith("\n")
        if not one_line or not err.startswith("vicinoscope: %s:" % path) or wrote:
            kind, detail = "table refusal", "not one 'vicinoscope: FILE:LINE:' line, or ran: %r" % err[:300]
    else:
        kind, detail = "table exit", "exit %d: %r" % (run.returncode, err[:300])
    if kind is None:
        _remove(path)
    _remove(state)
    return kind, detail, " ".join(map(shlex.quote, cmd))


def write_view(view, directory, name):
    path = os.path.join(directory, name)
    with open(path, "w") as f:
        json.dump(view, f)
    return path


def command(binary, args, script, max_frames, state, view_path=None):
    view = ["--view", view_path] if view_path else []
    return [binary, "--headless", "--max-frames", str(max_frames), "--state", state, "--script", script] + view + args


def check_state(state, max_frames, args=(), tokens=()):
    """None, or what is wrong with the state file."""
    frames = state.get("framesPresented")
    if not isinstance(frames, int) or not 0 <= frames <= max_frames:
        return "framesPresented %r beyond --max-frames %d" % (frames, max_frames)
    # A run that ends by starting a motion never goes idle: it lasts until
    # --max-frames, whatever the motion (unless the script quit the program).
    if (motion_starter(list(tokens)) and not key_behind_held_button(list(tokens)) and state.get("quitRequested") == 0
            and frames < max_frames):
        moving = state.get("warpOn") == 1 or state.get("exploreOn") == 1 or (
            isinstance(state.get("motions"), dict) and 1 in state["motions"].values())
        if moving or motion_must_last(list(args), list(tokens)):
            return "the run ended after %d frames with a motion going, before --max-frames %d" % (frames, max_frames)

    def number(key, low=None, high=None, whole=True):
        v = state.get(key)
        if not isinstance(v, (int, float)) or isinstance(v, bool) or not math.isfinite(v):
            return "%s is %r" % (key, v)
        if whole and not isinstance(v, int):
            return "%s is %r, not a whole number" % (key, v)
        if (low is not None and v < low) or (high is not None and v > high):
            return "%s is %r, outside %r..%r" % (key, v, low, high)
        return None

    checks = [("displayMode", 0, 2), ("cpuIs386", 0, 1), ("drawnStarCount", 3003, 7780), ("centreStar", -1, 7779),
              ("centreStarSecond", -1, 7779), ("hoverStar", -1, 7779), ("warpOn", 0, 1), ("warpReversed", 0, 1),
              ("speedLevel", 0, 9), ("fastMode", 0, 1), ("exploreOn", 0, 1), ("labelsOn", 0, 1),
              ("labelLevel", 0, 14), ("labelCount", 0, 410), ("plainLabelColours", 0, 1), ("blandColours", 0, 1),
              ("paletteLevel", 1, 5), ("commandBarMode", 0, 2), ("statusPanelOn", 0, 1), ("toSunLineOn", 0, 1),
              ("centerLineOn", 0, 1), ("nearestLineOn", 0, 1), ("near2LineOn", 0, 1), ("near3LineOn", 0, 1),
              ("near4LineOn", 0, 1), ("mouseLineOn", 0, 1), ("quitRequested", 0, 1)]
    for key, low, high in checks:
        problem = number(key, low, high)
        if problem:
            return problem
    nearest = state.get("nearestStars")
    if not isinstance(nearest, list) or len(nearest) != 4 or any(
            not isinstance(n, int) or not -1 <= n <= 7779 for n in nearest):
        return "nearestStars is %r" % (nearest,)
    motions = state.get("motions")
    if not isinstance(motions, dict) or len(motions) != 10 or any(v not in (0, 1) for v in motions.values()):
        return "motions is %r" % (motions,)

    def triple(key):
        v = state.get(key)
        if not isinstance(v, list) or len(v) != 3 or any(
                not isinstance(c, (int, float)) or isinstance(c, bool) or not math.isfinite(c) for c in v):
            return None
        return v

    vectors = {}
    for key in ["cameraPositionLy", "cameraPosition", "cameraRight", "cameraDown", "cameraForward", "warpDirection"]:
        vectors[key] = triple(key)
        if vectors[key] is None:
            return "%s is %r" % (key, state.get(key))
    problem = number("distanceFromSunLy", 0, None, whole=False)
    if problem:
        return problem
    ly = vectors["cameraPositionLy"]
    if any(abs(c) >= 8388608 for c in ly):
        return "cameraPositionLy %r beyond the program's range" % (ly,)
    if any(abs(a - b * 8388608) > 1e-9 * max(1.0, abs(a)) for a, b in zip(ly, vectors["cameraPosition"])):
        return "cameraPositionLy and cameraPosition disagree"
    if abs(math.sqrt(sum(c * c for c in ly)) - state["distanceFromSunLy"]) > 1e-9 * max(1.0, state["distanceFromSunLy"]):
        return "distanceFromSunLy does not match cameraPositionLy"

    def dot(a, b):
        return sum(x * y for x, y in zip(a, b))

    axes = [vectors["cameraRight"], vectors["cameraDown"], vectors["cameraForward"]]
    for name, axis in zip(["cameraRight", "cameraDown", "cameraForward"], axes):
        if abs(dot(axis, axis) - 1) > 1e-9:
            return "%s is not a unit vector (length squared %r)" % (name, dot(axis, axis))
    if frames < max_frames:
        # The run went idle or quit: every command it started has finished.
        worst = max(abs(dot(axes[0], axes[1])), abs(dot(axes[0], axes[2])), abs(dot(axes[1], axes[2])))
        if worst > 1e-9:
            return "camera axes not orthogonal after the last command finished (dot %r)" % worst
    return None


def run_once(binary, args, tokens, max_frames, timeout, workdir, view_path=None):
    """(failure kind or None, detail, frames presented)."""
    script = "".join(tokens)
    fd, state_path = tempfile.mkstemp(suffix=".json", dir=workdir)
    os.close(fd)
    os.unlink(state_path)
    env = dict(os.environ)
    env.setdefault("ASAN_OPTIONS", "detect_leaks=0")
    env.setdefault("UBSAN_OPTIONS", "print_stacktrace=1")
    try:
        result = subprocess.run(command(binary, args, script, max_frames, state_path, view_path), stdin=subprocess.DEVNULL,
                                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=timeout, env=env)
    except subprocess.TimeoutExpired:
        _remove(state_path)
        return "hang", "no end within %d s" % timeout, 0
    stderr = result.stderr.decode(errors="replace")
    try:
        if "Sanitizer" in stderr or "runtime error:" in stderr:
            return "sanitizer", stderr.strip().splitlines()[0] if stderr.strip() else "", 0
        if result.returncode != 0:
            return "exit %d" % result.returncode, stderr.strip()[:300], 0
        if stderr.strip():
            return "stderr", stderr.strip()[:300], 0
        try:
            with open(state_path) as f:
                state = json.load(f)
        except (OSError, ValueError) as e:
            return "state file", str(e), 0
        problem = check_state(state, max_frames, args, tokens)
        frames = state.get("framesPresented", 0) if isinstance(state.get("framesPresented"), int) else 0
        if problem:
            return "state", problem, frames
        return None, "", frames
    finally:
        _remove(state_path)


def _remove(path):
    try:
        os.unlink(path)
    except OSError:
        pass


def shrink(binary, args, tokens, max_frames, timeout, workdir, kind, budget_runs, view_path=None):
    """A shorter token list (and fewer machine arguments) failing the same way."""
    runs = 0

    def fails(a, t):
        nonlocal runs
        runs += 1
        return run_once(binary, a, t, max_frames, timeout, workdir, view_path)[0] == kind

    chunk = max(1, len(tokens) // 2)
    while chunk >= 1 and runs < budget_runs:
        i = 0
        removed = False
        while i < len(tokens) and runs < budget_runs:
            candidate = tokens[:i] + tokens[i + chunk:]
            if candidate != tokens and fails(args, candidate):
                tokens = candidate
                removed = True
            else:
                i += chunk
        if not removed:
            chunk //= 2
    # Machine arguments: drop each option (with its value) or the mode word.
    i = 0
    while i < len(args) and runs < budget_runs:
        width = 2 if args[i] in ("--cpu", "--adapter", "--memory", "--fps") else 1
        candidate = args[:i] + args[i + width:]
        if fails(candidate, tokens):
            args = candidate
        else:
            i += width
    return args, tokens


def reproduce_line(binary, args, tokens, max_frames, failures_dir, seed, view):
    script = "".join(tokens)
    if len(script) > 1500 or view:
        os.makedirs(failures_dir, exist_ok=True)
    if len(script) > 1500:
        path = os.path.join(failures_dir, "seed-%d.script" % seed)
        with open(path, "w") as f:
            f.write(script)
        script = "@" + path
    view_path = write_view(view, failures_dir, "seed-%d.view.json" % seed) if view else None
    return " ".join(shlex.quote(w) for w in command(binary, args, script, max_frames, "state.json", view_path))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--binary", default="build-sanitize/vicinoscope")
    parser.add_argument("--seed", type=int, action="append", help="run this seed (may be repeated)")
    parser.add_argument("--fixed-seeds", type=int, default=24, help="seeds 1..N always run first")
    parser.add_argument("--date-seeds", type=int, default=8, help="then N seeds taken from today's date")
    parser.add_argument("--budget", type=float, default=0, help="stop starting runs after this many seconds")
    parser.add_argument("--forever", action="store_true", help="after the listed seeds, fresh ones until stopped")
    parser.add_argument("--frames", type=int, default=0, help="keep drawing new seeds until this many frames")
    parser.add_argument("--frames-per-run", type=int, default=600, help="largest --max-frames of a run")
    parser.add_argument("--timeout", type=int, default=300, help="seconds before a run counts as hung")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    parser.add_argument("--shrink", action="store_true", help="cut failing scripts down")
    parser.add_argument("--shrink-runs", type=int, default=300)
    parser.add_argument("--failures", default="fuzz-failures", help="where long reproducing scripts go")
    options = parser.parse_args()

    if not os.access(options.binary, os.X_OK):
        sys.exit("fuzz: no program at %s (build it first)" % options.binary)

    if options.seed:
        seeds = iter(options.seed)
    else:
        today = int(datetime.date.today().strftime("%Y%m%d"))
        first = list(range(1, options.fixed_seeds + 1)) + [today * 1000 + k for k in range(options.date_seeds)]

        def more():
            yield from first
            if options.frames or options.forever:
                n = 0
                while True:  # the long run by hand: fresh seeds from the date on
                    yield today * 1000 + options.date_seeds + n
                    n += 1
        seeds = more()

    started = time.monotonic()
    lock = threading.Lock()
    totals = {"runs": 0, "frames": 0, "failures": 0}
    workdir = tempfile.mkdtemp(prefix="vicinoscope-fuzz-")

    def out_of_budget():
        if options.budget and time.monotonic() - started > options.budget:
            return True
        return bool(options.frames) and totals["frames"] >= options.frames

    def one(seed):
        kind, detail, line = table_run(options.binary, seed, options.timeout, workdir)
        if kind is not None:
            with lock:
                totals["failures"] += 1
                print("FAIL seed %d: %s: %s\n  %s" % (seed, kind, detail, line), flush=True)
        args, tokens, max_frames, view = make_run(seed, options.frames_per_run)
        view_path = write_view(view, workdir, "seed-%d.view.json" % seed) if view else None
        try:
            kind, detail, frames = run_once(options.binary, args, tokens, max_frames, options.timeout, workdir,
                                            view_path)
            with lock:
                totals["runs"] += 1
                totals["frames"] += frames
            if kind is None:
                return
            if options.shrink:
                args, tokens = shrink(options.binary, args, tokens, max_frames, options.timeout, workdir, kind,
                                      options.shrink_runs, view_path)
        finally:
            if view_path:
                _remove(view_path)
        line = reproduce_line(options.binary, args, tokens, max_frames, options.failures, seed, view)
        with lock:
            totals["failures"] += 1
            print("FAIL seed %d: %s: %s\n  %s" % (seed, kind, detail, line), flush=True)

    with concurrent.futures.ThreadPoolExecutor(max_workers=options.jobs) as pool:
        pending = set()
        for seed in seeds:
            if out_of_budget():
                break
            pending.add(pool.submit(one, seed))
            if len(pending) >= options.jobs * 2:
                done, pending = concurrent.futures.wait(pending, return_when=concurrent.futures.FIRST_COMPLETED)
                for f in done:
                    f.result()
        for f in concurrent.futures.as_completed(pending):
            f.result()
    try:
        os.rmdir(workdir)
    except OSError:
        pass
    elapsed = time.monotonic() - started
    print("fuzz: %d runs, %d frames, %d failed, %.0f s (%s)" % (
        totals["runs"], totals["frames"], totals["failures"], elapsed, options.binary))
    print("%d passed, %d failed" % (totals["runs"] - totals["failures"], totals["failures"]))
    sys.exit(1 if totals["failures"] else 0)


if __name__ == "__main__":
    main()
