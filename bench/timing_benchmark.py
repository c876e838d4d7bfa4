#!/usr/bin/python3
"""How exactly the running program captures key press times, idle and with every core busy.

Each trial starts the program, enrols a PIN whose set and verify entries are typed through
XTest on the same schedule, saves the profile and reads the press times back from it: with
both entries captured alike, the profile's midpoints are the captured times. Every key is
scheduled at the middle of a 1/64 s period, or 3 ms either side of it for two fast keys in
one period, so a captured time that differs from the scheduled period means that the key
was moved by about half a period or more.

Usage (inside tests/e2e/desktop-session.sh): timing_benchmark.py PROGRAM [TRIALS]
"""

import os
import statistics
import subprocess
import sys

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))

import desktop  # noqa: E402
from desktop import Accessibility, Program, Screen  # noqa: E402

PERIOD_MS = desktop.PERIOD_MS
PIN = "27182818"
TIMEOUT = 60
# The levels that an enrolment derives from two entries captured alike: no distances, and
# the first slot counts as a change of direction. Any other levels mean the two captures
# differed, which the rounded-down midpoints alone could hide.
ALIKE_LEVELS = (1, 1)
# Time from the wake-up to the deadline that is spent spinning rather than sleeping.


def schedule(*keys):
    """Offsets in ms from the first key for keys 2 to 8, from (period, shift in ms) each."""
    return [(period + 0.5) * PERIOD_MS + shift for period, shift in keys]


SCHEDULES = {
    "steady (8 periods apart)": schedule(*((8 * k, 0) for k in range(1, 8))),
    "uneven (5 to 20 periods apart)": schedule(
        (5, 0), (18, 0), (25, 0), (45, 0), (48, 0), (59, 0), (68, 0)
    ),
    "fast pairs (two keys in one period)": schedule(
        (0, 0), (10, -3), (10, 3), (20, -3), (20, 3), (30, -3), (30, 3)
    ),
}


def expected_times(offsets):
    return [int(offset // PERIOD_MS) for offset in offsets]


def type_on_schedule(screen, offsets):
    """Types the PIN, its first key 50 ms from now and the others at the offsets after it;
    returns how late each key went out, in ms."""
    keycodes = [screen.keycode(digit) for digit in PIN]
    return desktop.on_schedule(offsets, [lambda k=k: screen.tap(k) for k in keycodes])


def trial(screen, program, data_home, offsets):
    """One enrolment typed on the schedule; returns the saved profile and how late each key
    went out."""
    if os.path.exists(desktop.profile_path(data_home)):
        os.remove(desktop.profile_path(data_home))
    run = Program(program, data_home)
    try:
        a11y = Accessibility(run.pid, TIMEOUT)
        main_window = screen.wait_mapped(desktop.MAIN_TITLE, TIMEOUT)
        screen.wait_unmapped(desktop.SPLASH_TITLE, TIMEOUT)
        a11y.wait_text(desktop.STATUS_LINE, desktop.STATUS_NO_PIN, TIMEOUT)
        screen.click(main_window, desktop.MAIN_BUTTONS["New PIN"])
        a11y.wait_text(desktop.STATUS_LINE, desktop.STATUS_SET_PREFIX, TIMEOUT)
        lateness = type_on_schedule(screen, offsets)
        a11y.wait_text(desktop.STATUS_LINE, desktop.STATUS_VERIFY_PREFIX, TIMEOUT)
        lateness += type_on_schedule(screen, offsets)
        a11y.wait_text(desktop.STATUS_LINE, desktop.STATUS_START_TEST, TIMEOUT)
        if desktop.quit_program(screen, main_window, run, True, TIMEOUT) != 0:
            raise RuntimeError("the program did not end with status 0")
    finally:
        run.kill()
    return desktop.Profile(run.profile_path), lateness


class BusyCores:
    """One busy-loop process per core while the context lasts."""

    def __enter__(self):
        self.loops = [
            subprocess.Popen(["/bin/sh", "-c", "while :; do :; done"])
            for _ in range(os.cpu_count())
        ]
        return self

    def __exit__(self, *exc):
        for loop in self.loops:
            loop.kill()
        for loop in self.loops:
            loop.wait()


def measure(screen, program, data_home, trials, label):
    for name, offsets in SCHEDULES.items():
        expected = expected_times(offsets)
        errors, lateness, alike = [], [], 0
        for _ in range(trials):
            profile, late = trial(screen, program, data_home, offsets)
            errors += [abs(got - want) for got, want in zip(profile.times[:7], expected)]
            lateness += late
            alike += (profile.style_level, profile.numeric_level) == ALIKE_LEVELS
        off = sum(1 for error in errors if error)
        print(
            f"{label:<14} {name:<36} off {off:>2} of {len(errors):>3}"
            f"   median {statistics.median(errors):g}   max {max(errors)}"
            f"   alike {alike} of {trials}   keys late <= {max(lateness):.2f} ms",
            flush=True,
        )


def drive_in_real_time():
    """Where permitted, sends keys at real-time priority, so that the lateness measured is the
    X server's and the program's rather than this driver's. Processes started from here (the
    program, the busy loops) get the normal policy back."""
    try:
        os.sched_setscheduler(0, os.SCHED_FIFO | os.SCHED_RESET_ON_FORK, os.sched_param(10))
        return "real-time"
    except PermissionError:
        return "normal"


def main(program, trials):
    screen = Screen()
    screen.set_num_lock(True)
    priority = drive_in_real_time()
    print(f"Each schedule: {trials} enrolment(s) of 7 press times; keys sent at {priority} "
          "priority.\n"
          "off: press times outside their scheduled 1/64 s period; median, max: by how many\n"
          "periods; alike: enrolments whose set and verify entries were captured alike.")
    with desktop.private_data_home() as data_home:
        measure(screen, program, data_home, trials, "idle")
        with BusyCores() as busy:
            measure(screen, program, data_home, trials, f"{len(busy.loops)} cores busy")


if __name__ == "__main__":
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    main(sys.argv[1], int(sys.argv[2]) if len(sys.argv) == 3 else 5)
