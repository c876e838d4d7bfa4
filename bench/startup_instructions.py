#!/usr/bin/python3
"""How many instructions the program and the empty Qt window each run from exec to their
main window's map request, counted by callgrind.

Each runs under `valgrind --tool=callgrind --separate-threads=yes
--dump-before=xcb_map_window`: the counts are written once, just before the first window
is mapped (Qt maps a window in xcb_map_window; the main window is the first either program
maps). The program is then ended by SIGTERM, on which callgrind writes the rest, one file
per thread. The main thread's count to the map is what the window's appearance waits for;
the other threads (the font warm-ups, Qt's X11 event reader) run beside it, and their
counts are those of their whole run (none lives long past the map).

Usage (inside tests/e2e/desktop-session.sh): startup_instructions.py PROGRAM EMPTY_WINDOW
"""

import glob
import os
import re
import signal
import subprocess
import sys
import tempfile
import time

TIMEOUT = 120


def instructions(path):
    with open(path) as dump:
        summary = re.search(r"^summary: (\d+)$", dump.read(), re.MULTILINE)
    return int(summary.group(1)) if summary else 0


def counts_to_first_map(command, folder):
    """(main thread's instructions to the first map, the other threads' instructions)."""
    out = os.path.join(folder, "callgrind.out")
    program = subprocess.Popen(
        ["valgrind", "--tool=callgrind", "--separate-threads=yes",
         "--dump-before=xcb_map_window", "--callgrind-out-file=" + out] + command,
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    started = time.monotonic()
    while not os.path.exists(out + ".1-01"):
        if time.monotonic() - started > TIMEOUT or program.poll() is not None:
            program.kill()
            sys.exit("%s: no window mapped under callgrind within %d s" % (command[0], TIMEOUT))
        time.sleep(0.1)
    time.sleep(1)
    program.send_signal(signal.SIGTERM)
    program.wait()
    others = [path for path in glob.glob(out + "-*") if not path.endswith("-01")]
    return instructions(out + ".1-01"), sum(instructions(path) for path in others)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    starts = {"tallowen": [sys.argv[1]], "empty Qt window": [sys.argv[2]]}
    counts = {}
    for name, command in starts.items():
        with tempfile.TemporaryDirectory() as folder:
            counts[name] = counts_to_first_map(command, folder)
    print("instructions from exec to the main window's map request (millions):")
    for name, (main_thread, others) in counts.items():
        print("  %-16s main thread %6.1f   other threads %6.1f (whole run)"
              % (name, main_thread / 1e6, others / 1e6))
    print("  tallowen / empty: main thread %.2fx"
          % (counts["tallowen"][0] / counts["empty Qt window"][0]))


if __name__ == "__main__":
    main()
