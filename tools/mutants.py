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
"""
import argparse
import filecmp
import os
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


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--list", type=Path, default=TOP / "tools" / "mutants.txt")
    parser.add_argument("--work", type=Path, default=TOP / "build-mutants",
                        help="scratch directory (default build-mutants/ at the top of the tree)")
    parser.add_argument("--only", help="run only the mutants whose name contains this text")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    parser.add_argument("--check-lines", action="store_true",
                        help="only check that every mutant's line is found, build nothing")
    args = parser.parse_args()

    mutants = read_mutants(args.list)
    if args.only:
        mutants = [m for m in mutants if args.only in m["name"]]
    # Every line first: a stale list fails before any build.
    problems = []
    for m in mutants:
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
        path.write_text(mutate(original, m))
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
    for name in broken:
        print(f"does not build (update tools/mutants.txt): {name}", file=sys.stderr)
    return 1 if survivors or broken else 0


if __name__ == "__main__":
    sys.exit(main())
