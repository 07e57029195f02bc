#!/usr/bin/env python3
"""Checks that the tests catch every named mutant of tools/mutants.txt.

The tree (tracked and new files, as they are now) is copied into a scratch
directory, by default build-mutants/tree at the top of the tree, and built
there in build-mutants/tree/build with the same layout as build/, so the
shared compiler cache serves both. Only the test programs the mutants name
are built. First the unchanged copy must pass those tests; then, one at a
time, each mutant's line is replaced, its tests built and run, and at least
one of them must fail. The file is put back after each.

Exit status: 0 when every mutant was caught; 1 when a mutant survived, a
mutant's line is not found exactly once (a moved or edited line: update the
list), a mutant does not build, or the unchanged tests fail.

With --since COMMIT it makes its own mutants instead: a small seeded random
sample (--count) of flipped comparisons and logic, nudged constants and
dropped statements in the source lines (src/, or --paths) that changed since
COMMIT (`git diff`, the work tree included), each run against the test programs
that include the changed file's header (or every test program when none
does, or the ones --tests names). It prints every mutant with its verdict;
survivors are a missing test or an equivalent mutant, and make the exit
status 1. A mutant that does not build is reported and not counted.
"""
import argparse
import filecmp
import os
import random
import re
import shutil
import subprocess
import sys
import time
from pathlib import Path

TOP = Path(__file__).resolve().parent.parent


def read_mutants(path):
    mutants = []
    block = {}
    keys = ("name", "file", "line", "with", "tests", "filter")

    def finish():
        if not block:
            return
        missing = [k for k in ("name", "file", "line", "with", "tests") if k not in block]
        if missing:
            sys.exit(f"{path}: mutant {block.get('name', '?')!r} lacks {', '.join(missing)}")
        mutants.append(dict(block))
        block.clear()

    for number, raw in enumerate(path.read_text().splitlines(), 1):
        if raw.startswith("#"):
            continue
        if not raw.strip():
            finish()
            continue
        key, sep, value = raw.partition(":")
        if not sep or key.strip() not in keys:
            sys.exit(f"{path}:{number}: expected 'key: value' with a key of {', '.join(keys)}")
        block[key.strip()] = value.strip()
    finish()
    return mutants


def mutate(text, mutant):
    """The file's text with the mutant's line replaced; raises when the line is not there exactly once."""
    lines = text.split("\n")
    hits = [i for i, line in enumerate(lines) if line.strip() == mutant["line"]]
    if len(hits) != 1:
        where = "not found" if not hits else f"found {len(hits)} times"
        raise LookupError(f"{mutant['file']}: line {where}: {mutant['line']}")
    i = hits[0]
    indent = lines[i][: len(lines[i]) - len(lines[i].lstrip())]
    lines[i] = indent + mutant["with"]
    return "\n".join(lines)


def tree_files():
    out = subprocess.run(
        ["git", "ls-files", "-z", "--cached", "--others", "--exclude-standard"],
        cwd=TOP, check=True, capture_output=True,
    ).stdout.decode()
    return [f for f in out.split("\0") if f and (TOP / f).is_file()]


def sync_copy(copy):
    """Copies the tree into `copy`, touching only files whose contents differ (so make rebuilds little)."""
    wanted = set(tree_files())
    for name in wanted:
        source, target = TOP / name, copy / name
        if target.is_file() and filecmp.cmp(source, target, shallow=False):
            continue
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(source, target)
    for path in (copy / "src", copy / "tests", copy / "tools"):
        if not path.is_dir():
            continue
        for f in path.rglob("*"):
            if f.is_file() and str(f.relative_to(copy)) not in wanted:
                f.unlink()


def run(cmd, cwd, log, env=None):
    with open(log, "ab") as out:
        out.write(f"\n$ {' '.join(cmd)}\n".encode())
        out.flush()
        return subprocess.run(cmd, cwd=cwd, stdout=out, stderr=subprocess.STDOUT, env=env).returncode


def build(build_dir, targets, log, jobs):
    return run(["cmake", "--build", str(build_dir), f"-j{jobs}", "--target", *targets], TOP, log)


def run_tests(build_dir, tests, gtest_filter, log):
    """True when every test passes."""
    env = dict(os.environ, SDL_VIDEODRIVER="dummy")
    ok = True
    for test in tests:
        cmd = [str(build_dir / "tests" / test)]
        if gtest_filter:
            cmd.append(f"--gtest_filter={gtest_filter}")
        if run(cmd, build_dir, log, env) != 0:
            ok = False
    return ok


# ---------------------------------------------------------------- random sample

# Binary operators as the code writes them, with a blank on each side (so no
# template brackets, includes, shifts or arrows).
FLIPS = [(" < ", " >= "), (" > ", " <= "), (" <= ", " < "), (" >= ", " > "), (" == ", " != "),
         (" != ", " == "), (" && ", " || "), (" || ", " && ")]
NUMBER = re.compile(r"(?<![\w.])(\d+\.\d+|\d+)(?![\w.])")
STRING = re.compile(r'"(?:[^"\\]|\\.)*"' + r"|'(?:[^'\\]|\\.)*'")


def changed_lines(since, paths):
    """{file: [line numbers]} of the C++ lines under `paths` added or changed since `since`."""
    diff = subprocess.run(["git", "diff", "-U0", "--no-color", since, "--", *paths], cwd=TOP, check=True,
                          capture_output=True, text=True).stdout
    changed, current = {}, None
    for line in diff.splitlines():
        if line.startswith("+++ "):
            name = line[4:]
            current = name[2:] if name.startswith("b/") and name.endswith((".cpp", ".h")) else None
        elif line.startswith("@@") and current:
            m = re.match(r"@@ -\S+ \+(\d+)(?:,(\d+))? @@", line)
            start, count = int(m.group(1)), int(m.group(2) or "1")
            changed.setdefault(current, []).extend(range(start, start + count))
    return changed


def line_mutants(text):
    """(what, replacement) pairs for one line of code."""
    stripped = text.strip()
    if not stripped or stripped.startswith(("#", "//", "/*", "*", "static_assert")):
        return []
    code, sep, comment = text.partition("//")
    # Positions inside string and character literals are left alone.
    masked = STRING.sub(lambda m: "\0" * len(m.group()), code)
    out = []
    for old, new in FLIPS:
        at = masked.find(old)
        while at >= 0:
            out.append(("'%s' to '%s'" % (old.strip(), new.strip()), code[:at] + new + code[at + len(old):]))
            at = masked.find(old, at + 1)
    for m in NUMBER.finditer(masked):
        value = code[m.start():m.end()]
        if "." in value:
            nudged = format(float(value) * 1.1, ".6g")
            nudged += "" if "." in nudged or "e" in nudged else ".0"
        else:
            nudged = str(int(value) + 1)
        out.append(("%s to %s" % (value, nudged), code[:m.start()] + nudged + code[m.end():]))
    statement = code.strip()
    simple = (statement.endswith(";") and "{" not in statement and "}" not in statement
              and not statement.startswith(("return", "case", "default", "break", "continue"))
              and statement.count(";") == 1 and "(" in statement)
    if simple:
        indent = text[: len(text) - len(text.lstrip())]
        out.append(("statement dropped", indent + ";"))
    return [(what, line + sep + comment if sep else line) for what, line in out]


def tests_for(file, test_programs):
    """The test programs whose sources include `file`'s header, else all of them."""
    header = re.sub(r"^src/", "", re.sub(r"\.cpp$", ".h", file))
    using = [t for t in test_programs
             if ('#include "%s"' % header) in (TOP / "tests" / (t + ".cpp")).read_text()]
    return using or list(test_programs)


def sample_mutants(since, count, seed, chosen_tests, paths=("src",)):
    programs = sorted(p.stem for p in (TOP / "tests").glob("*_test.cpp"))
    candidates = []
    for file, numbers in sorted(changed_lines(since, paths).items()):
        path = TOP / file
        if not path.is_file():
            continue
        lines = path.read_text().split("\n")
        if lines and "GENERATED" in lines[0]:
            continue  # data written by a generator: its own checks guard it
        tests = chosen_tests or tests_for(file, programs)
        for n in numbers:
            if n - 1 >= len(lines):
                continue
            for what, replacement in line_mutants(lines[n - 1]):
                candidates.append({"name": "%s:%d: %s" % (file, n, what), "file": file, "lineno": n,
                                   "with": replacement, "tests": " ".join(tests)})
    random.Random(seed).shuffle(candidates)
    return candidates[:count], len(candidates)


def mutate_at(text, mutant):
    lines = text.split("\n")
    lines[mutant["lineno"] - 1] = mutant["with"]
    return "\n".join(lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--list", type=Path, default=TOP / "tools" / "mutants.txt")
    parser.add_argument("--work", type=Path, default=TOP / "build-mutants",
                        help="scratch directory (default build-mutants/ at the top of the tree)")
    parser.add_argument("--only", help="run only the mutants whose name contains this text")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    parser.add_argument("--check-lines", action="store_true",
                        help="only check that every mutant's line is found, build nothing")
    parser.add_argument("--since", metavar="COMMIT",
                        help="instead of the list: a random sample of mutants in the src/ lines changed since COMMIT")
    parser.add_argument("--count", type=int, default=12, help="with --since: how many mutants (default 12)")
    parser.add_argument("--seed", default="0", help="with --since: the sample's seed (default 0)")
    parser.add_argument("--tests", help="with --since: the test programs to run, separated by blanks")
    parser.add_argument("--paths", nargs="+", default=["src"],
                        help="with --since: only the changes in these files or folders (default src)")
    args = parser.parse_args()

    if args.since:
        chosen = args.tests.split() if args.tests else None
        mutants, total = sample_mutants(args.since, args.count, args.seed, chosen, args.paths)
        print(f"{len(mutants)} of {total} possible mutants in the lines changed since {args.since}")
        if not mutants:
            return 0
    else:
        mutants = read_mutants(args.list)
    if args.only:
        mutants = [m for m in mutants if args.only in m["name"]]
        if not mutants:
            print(f"no mutant's name contains {args.only!r}", file=sys.stderr)
            return 1
    # Every line first: a stale list fails before any build.
    problems = []
    for m in mutants:
        if "lineno" in m:
            continue
        try:
            mutate((TOP / m["file"]).read_text(), m)
        except (LookupError, FileNotFoundError) as e:
            problems.append(f"mutant {m['name']!r}: {e}")
    if problems:
        print("\n".join(problems), file=sys.stderr)
        return 1
    if args.check_lines:
        print(f"all {len(mutants)} mutant lines found")
        return 0

    copy = args.work / "tree"
    build_dir = copy / "build"
    log = args.work / "mutants.log"
    args.work.mkdir(parents=True, exist_ok=True)
    log.write_text("")
    sync_copy(copy)
    # The copy sits where build/ sits relative to its sources, so with a
    # base directory above the tree the cache's entries fit both.
    os.environ.setdefault("CCACHE_BASEDIR", str(TOP.parent))
    os.environ.setdefault("CCACHE_NOHASHDIR", "1")  # -g would tie the entries to the build directory
    if shutil.which("ccache"):
        os.environ.setdefault("CMAKE_CXX_COMPILER_LAUNCHER", "ccache")
    env = dict(os.environ)
    with open(log, "ab") as out:
        configured = subprocess.run(
            ["cmake", "-S", str(copy), "-B", str(build_dir), "-DCMAKE_BUILD_TYPE=RelWithDebInfo",
             "-DVICINO_BENCH=OFF"], stdout=out, stderr=subprocess.STDOUT, env=env).returncode
    if configured != 0:
        print(f"configuring the scratch copy failed; see {log}", file=sys.stderr)
        return 1

    all_tests = sorted({t for m in mutants for t in m["tests"].split()})
    started = time.monotonic()
    if build(build_dir, all_tests, log, args.jobs) != 0:
        print(f"the unchanged copy does not build; see {log}", file=sys.stderr)
        return 1
    baseline_failed = [m["name"] for m in mutants
                       if not run_tests(build_dir, m["tests"].split(), m.get("filter"), log)]
    if baseline_failed:
        print("the unchanged tests fail already: " + "; ".join(baseline_failed) + f"; see {log}", file=sys.stderr)
        return 1

    survivors, broken = [], []
    for m in mutants:
        path = copy / m["file"]
        original = path.read_text()
        path.write_text(mutate_at(original, m) if "lineno" in m else mutate(original, m))
        try:
            tests = m["tests"].split()
            if build(build_dir, tests, log, args.jobs) != 0:
                broken.append(m["name"])
                verdict = "DOES NOT BUILD"
            elif run_tests(build_dir, tests, m.get("filter"), log):
                survivors.append(m["name"])
                verdict = "SURVIVED"
            else:
                verdict = "caught"
        finally:
            path.write_text(original)
        print(f"{verdict:>15}  {m['name']}", flush=True)
    # No rebuild to leave the copy as the tree is: each put-back file is newer
    # than the object built from its mutant, so the next build redoes it anyway.

    print(f"{len(mutants)} mutants in {time.monotonic() - started:.0f} s; log in {log}")
    for name in survivors:
        print(f"survived: {name}", file=sys.stderr)
    if args.since:
        # A sampled mutant that does not compile is no finding, only a poor sample.
        for name in broken:
            print(f"does not build (not counted): {name}", file=sys.stderr)
        return 1 if survivors else 0
    for name in broken:
        print(f"does not build (update tools/mutants.txt): {name}", file=sys.stderr)
    return 1 if survivors or broken else 0


if __name__ == "__main__":
    sys.exit(main())
