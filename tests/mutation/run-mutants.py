#!/usr/bin/python3
"""Mutation check: applies each deliberate bug of mutants.py to a scratch copy of the tree,
builds it, runs the tests and tells which bugs the tests caught and which survived.

Usage: tests/mutation/run-mutants.py [--scratch DIR] [--jobs N] [--tests REGEX] [ID ...]

The scratch copy (default: a folder under /tmp named after the tree) keeps its build folder
between runs, so only the mutated file and what links it are rebuilt for each bug. The
end-to-end and package tests are left out. Exits non-zero when a bug survived, a row is
stale or a mutated tree does not build.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from mutants import MUTANTS  # noqa: E402

FAILED_TEST = re.compile(r"Test\s+#\d+: (\S+).*\*\*\*(?:Failed|Timeout|Exception)")
TREE = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))


def run(command, cwd, log):
    with open(log, "w") as out:
        return subprocess.run(command, cwd=cwd, stdout=out, stderr=subprocess.STDOUT).returncode


def copy_tree(scratch):
    """Copies the tracked and new files of the tree, as they are now, into scratch/src."""
    listed = subprocess.run(["git", "ls-files", "-z", "--cached", "--others",
                             "--exclude-standard"], cwd=TREE, check=True,
                            capture_output=True).stdout.decode().split("\0")
    source = os.path.join(scratch, "src")
    for name in filter(None, listed):
        origin = os.path.join(TREE, name)
        if not os.path.isfile(origin):
            continue  # deleted but not yet committed
        target = os.path.join(source, name)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        # Unchanged files keep their times, so the build folder stays valid between runs; a
        # changed one is written now, so that it is newer than anything built from it.
        if not os.path.exists(target) or not same_file(origin, target):
            shutil.copy(origin, target)
    return source


def same_file(a, b):
    with open(a, "rb") as first, open(b, "rb") as second:
        return first.read() == second.read()


def failed_tests(log):
    """The names of the tests that ctest reports as failed in its log."""
    with open(log) as out:
        return [match.group(1) for match in map(FAILED_TEST.search, out) if match]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--scratch", default=os.path.join(
        "/tmp", "tallowen-mutation-" + os.path.basename(TREE)))
    parser.add_argument("--jobs", type=int, default=8)
    parser.add_argument("--tests", default="",
                        help="ctest -R regex, which may name an e2e or package test "
                             "(default: all but those)")
    parser.add_argument("ids", nargs="*", help="mutant ids (default: all)")
    options = parser.parse_args()

    chosen = [m for m in MUTANTS if not options.ids or m.id in options.ids]
    unknown = set(options.ids) - {m.id for m in MUTANTS}
    if unknown:
        sys.exit(f"unknown mutant ids: {', '.join(sorted(unknown))}")

    os.makedirs(options.scratch, exist_ok=True)
    source = copy_tree(options.scratch)
    build = os.path.join(options.scratch, "build")
    logs = os.path.join(options.scratch, "logs")
    os.makedirs(logs, exist_ok=True)
    if run(["cmake", "-S", source, "-B", build, "-DCMAKE_BUILD_TYPE=RelWithDebInfo"],
           options.scratch, os.path.join(logs, "configure.log")) != 0:
        sys.exit(f"configure failed: see {logs}/configure.log")
    build_command = ["cmake", "--build", build, f"-j{options.jobs}"]
    test_command = ["ctest", "--test-dir", build, f"-j{options.jobs}", "--timeout", "120",
                    "--no-tests=error"]
    test_command += ["-R", options.tests] if options.tests else ["-LE", "e2e|package"]
    if run(build_command, options.scratch, os.path.join(logs, "unmutated-build.log")) != 0:
        sys.exit(f"the unmutated tree does not build: see {logs}/unmutated-build.log")
    if run(test_command, options.scratch, os.path.join(logs, "unmutated-test.log")) != 0:
        sys.exit(f"the unmutated tree fails its tests, or --tests selects none: see "
                 f"{logs}/unmutated-test.log")

    outcomes = {}
    for mutant in chosen:
        path = os.path.join(source, mutant.path)
        original = open(path).read() if os.path.exists(path) else ""
        if original.count(mutant.old) != 1:
            outcomes[mutant.id] = ("STALE", f"text found {original.count(mutant.old)} times "
                                            f"in {mutant.path}")
            print(f"{mutant.id:40} STALE", flush=True)
            continue
        started = time.monotonic()
        try:
            with open(path, "w") as out:
                out.write(original.replace(mutant.old, mutant.new))
            build_log = os.path.join(logs, mutant.id + ".build.log")
            test_log = os.path.join(logs, mutant.id + ".test.log")
            if run(build_command, options.scratch, build_log) != 0:
                outcomes[mutant.id] = ("NO-BUILD", build_log)
            elif run(test_command, options.scratch, test_log) != 0:
                outcomes[mutant.id] = ("CAUGHT", ", ".join(failed_tests(test_log)))
            else:
                outcomes[mutant.id] = ("SURVIVED", mutant.breaks)
        finally:
            with open(path, "w") as out:
                out.write(original)
        print(f"{mutant.id:40} {outcomes[mutant.id][0]:8} {time.monotonic() - started:5.0f} s",
              flush=True)
    # Leave the build matching the unmutated tree for the next run.
    run(build_command, options.scratch, os.path.join(logs, "restore-build.log"))

    print()
    for mutant in chosen:
        verdict, detail = outcomes[mutant.id]
        print(f"{verdict:8} {mutant.id}: {mutant.breaks}")
        print(f"         {detail}")
    counts = {v: sum(1 for o in outcomes.values() if o[0] == v)
              for v in ("CAUGHT", "SURVIVED", "STALE", "NO-BUILD")}
    print("\n" + ", ".join(f"{n} {v.lower()}" for v, n in counts.items()))
    return 0 if counts["CAUGHT"] == len(chosen) else 1


if __name__ == "__main__":
    sys.exit(main())
