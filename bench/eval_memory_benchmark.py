#!/usr/bin/python3
"""The evaluation's peak memory and time against the number of tests, beside its own estimate.

Writes seeded synthetic data sets into a temporary folder (and removes them): N subjects x E
entries in Tallowen's own layout, each subject with a rhythm of its own that its entries
scatter around by about 15 %. Each run is a child process of its own, so that its peak
resident set (getrusage's ru_maxrss) is the program's alone. The estimate is the one that
the program prints when it refuses a run for --max-memory 1. Runs whose estimate is above
the memory available are not started: the program would refuse them too.

A benchmark, not a test. Usage: eval_memory_benchmark.py PROGRAM [THREADS]
"""

import os
import random
import re
import subprocess
import sys
import tempfile
import time

THREADS = sys.argv[2] if len(sys.argv) > 2 else "8"

# (subjects, entries, options): the default protocol growing, the scores file, the sweep,
# a detector, and the 10,000-subject goal, also with the bootstrap.
RUNS = [
    (500, 20, []),
    (1000, 20, []),
    (2000, 20, []),
    (3000, 20, []),
    (1000, 20, ["--scores", "scores.csv"]),
    (2000, 20, ["--scores", "scores.csv"]),
    (1000, 20, ["--impostor-entries", "1"]),
    (5000, 3, []),
    (5000, 3, ["--impostor-entries", "1"]),
    (300, 40, ["--enrol-sweep", "--window", "10"]),
    (1000, 20, ["--detectors", "manhattan-scaled"]),
    (10000, 20, []),
    (10000, 20, ["--bootstrap", "1000"]),
    (10000, 20, ["--impostor-entries", "1"]),
]


def write_data(path, subjects, entries):
    r = random.Random(1)
    with open(path, "w") as out:
        out.write("subject,session,entry," + ",".join("latency%d" % k for k in range(1, 8)) + "\n")
        for s in range(subjects):
            base = [r.uniform(80, 400) for _ in range(7)]
            rows = []
            for e in range(entries):
                times = ",".join("%d" % max(0, round(b * r.gauss(1, 0.15))) for b in base)
                rows.append("s%d,1,%d,%s\n" % (s, e + 1, times))
            out.write("".join(rows))


def estimate(program, arguments):
    """The program's estimate in GiB and its count of tests, from its refusal."""
    done = subprocess.run([program] + arguments + ["--max-memory", "1"], capture_output=True,
                          text=True)
    found = re.search(r"of (\d+) tests needs about ([\d.]+) (\w)iB", done.stderr)
    scale = {"K": 2**-20, "M": 2**-10, "G": 1, "T": 2**10}[found.group(3)]
    return int(found.group(1)), float(found.group(2)) * scale


def measure(program, arguments, folder):
    """Peak RSS in GiB, seconds and exit status of one run."""
    start = time.monotonic()
    with open(os.devnull, "w") as devnull:
        child = subprocess.Popen([program] + arguments, cwd=folder, stdout=devnull,
                                 stderr=subprocess.PIPE)
        _, status, usage = os.wait4(child.pid, 0)
        child.stderr.close()
    return usage.ru_maxrss / 2**20, time.monotonic() - start, os.waitstatus_to_exitcode(status)


def available_gib():
    with open("/proc/meminfo") as info:
        for line in info:
            if line.startswith("MemAvailable:"):
                return int(line.split()[1]) / 2**20
    return 0.0


def main():
    program = os.path.abspath(sys.argv[1])
    print("%-9s %-34s %13s %9s %9s %9s %10s" % ("data", "options", "tests", "estimate",
                                                   "peak RSS", "seconds", "ns a test"))
    with tempfile.TemporaryDirectory() as folder:
        for subjects, entries, options in RUNS:
            data = os.path.join(folder, "%dx%d.csv" % (subjects, entries))
            if not os.path.exists(data):
                write_data(data, subjects, entries)
            arguments = [data, "--threads", THREADS, "--bootstrap", "0"] + options
            tests, gib = estimate(program, arguments)
            label = "%dx%d" % (subjects, entries)
            shown = " ".join(options) or "(default)"
            if gib > 0.8 * available_gib():
                print("%-9s %-34s %13d %7.2f G %9s %9s %10s" % (label, shown, tests, gib,
                                                                "not run", "", ""))
                continue
            peak, seconds, status = measure(program, arguments, folder)
            print("%-9s %-34s %13d %7.2f G %7.2f G %9.2f %10.1f%s" % (
                label, shown, tests, gib, peak, seconds, 1e9 * seconds / tests,
                "" if status == 0 else "  exit %d" % status))
            sys.stdout.flush()


main()
