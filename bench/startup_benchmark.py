#!/usr/bin/python3
"""How long the program takes from exec to its main window being mapped, and its peak
memory by then, side by side with an empty Qt Widgets window of the same size.

The two are started in turn on one display, the one first in even rounds and the other in
odd ones, so that both see the same machine. A start's time runs from just before the
process is spawned to the X server's MapNotify of the window with the awaited title; then
the process is killed and its peak resident set (getrusage's ru_maxrss) read as it ends.

Usage (inside tests/e2e/desktop-session.sh): startup_benchmark.py PROGRAM EMPTY_WINDOW [ROUNDS]
"""

import os
import select
import signal
import statistics
import subprocess
import sys
import time

from Xlib import X, display

TIMEOUT = 30


def one_start(screen, command, title):
    """(ms from exec to the window titled so being mapped, peak RSS in MB)."""
    screen.sync()
    while screen.pending_events():
        screen.next_event()
    started = time.perf_counter()
    program = subprocess.Popen(command, stdout=subprocess.DEVNULL)
    mapped = None
    while mapped is None:
        if time.perf_counter() - started > TIMEOUT:
            program.kill()
            sys.exit("%s: no window %r within %d s" % (command[0], title, TIMEOUT))
        if not screen.pending_events():
            select.select([screen.fileno()], [], [], 0.05)
            continue
        event = screen.next_event()
        if event.type == X.MapNotify and event.window.get_wm_name() == title:
            mapped = time.perf_counter()
    os.kill(program.pid, signal.SIGKILL)
    _, _, usage = os.wait4(program.pid, 0)
    program.returncode = 0
    return (mapped - started) * 1000, usage.ru_maxrss / 1024


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    rounds = int(sys.argv[3]) if len(sys.argv) == 4 else 12
    starts = {
        "tallowen": ([sys.argv[1]], "Tallowen  [ Level 1 ]"),
        "empty Qt window": ([sys.argv[2]], "Empty window"),
    }
    screen = display.Display()
    screen.screen().root.change_attributes(event_mask=X.SubstructureNotifyMask)
    times = {name: [] for name in starts}
    memory = {name: [] for name in starts}
    for name, (command, title) in starts.items():  # a first start of each warms the caches
        one_start(screen, command, title)
    for round_ in range(rounds):
        order = list(starts) if round_ % 2 == 0 else list(reversed(list(starts)))
        for name in order:
            ms, mb = one_start(screen, *starts[name])
            times[name].append(ms)
            memory[name].append(mb)

    print("%d rounds, medians (min - max):" % rounds)
    for name in starts:
        print("  %-16s %6.1f ms (%5.1f - %5.1f)   peak RSS %5.1f MB (%4.1f - %4.1f)"
              % (name, statistics.median(times[name]), min(times[name]), max(times[name]),
                 statistics.median(memory[name]), min(memory[name]), max(memory[name])))
    ratio_time = statistics.median(times["tallowen"]) / statistics.median(times["empty Qt window"])
    ratio_memory = (statistics.median(memory["tallowen"])
                    / statistics.median(memory["empty Qt window"]))
    print("  tallowen / empty: time %.2fx, peak RSS %.2fx" % (ratio_time, ratio_memory))


if __name__ == "__main__":
    main()
