#!/usr/bin/python3
"""End-to-end run of `tallowen --record FILE --subject NAME --profile FILE` under X11: an
enrolment and a test typed with XTest at known moments are recorded with latencies taken
from the key events' own timestamps, and the profile is saved in the file given.

Usage (inside desktop-session.sh): test_recording.py PROGRAM
"""

import os
import sys

sys.dont_write_bytecode = True  # keep the source tree clean
import desktop  # noqa: E402
from desktop import Accessibility, Program, Screen, check  # noqa: E402

PIN = "27182818"
SUBJECT = "e2e-subject"
# Keys 2 to 8 of each entry, in 1/64 s periods after its first key, pressed mid-period.
ENTRIES = [
    ("set", [20, 45, 60, 90, 110, 130, 150]),
    ("verify", [24, 44, 66, 90, 105, 131, 155]),
    ("test", [22, 50, 70, 95, 120, 140, 160]),
]
HEADER = ("subject,session,entry,latency1,latency2,latency3,latency4,latency5,latency6,"
          "latency7,kind,style_level,numeric_level,hold1,hold2,hold3,hold4,hold5,hold6,hold7,"
          "hold8")


def type_entry(screen, ticks):
    keycodes = [screen.keycode(digit) for digit in PIN]
    desktop.on_schedule(desktop.mid_period_offsets(ticks),
                        [lambda k=k: screen.tap(k) for k in keycodes])


def replayed_ticks(latencies):
    """Press times in whole periods from the first key, summed exactly in microseconds."""
    ticks, total_us = [], 0
    for latency in latencies:
        whole, _, decimals = latency.partition(".")
        total_us += int(whole) * 1000 + int((decimals + "000")[:3])
        ticks.append(total_us * 64 // 1_000_000)
    return ticks


def record_a_session(screen, program, data_home, record, profile):
    run = Program(program, data_home,
                  ["--record", record, "--subject", SUBJECT, "--profile", profile])
    try:
        a11y = Accessibility(run.pid, desktop.START_TIMEOUT)
        main_window = screen.wait_mapped(desktop.MAIN_TITLE, desktop.START_TIMEOUT)
        check(os.path.exists(record), "the record file is not made at start")
        screen.wait_unmapped(desktop.SPLASH_TITLE, desktop.SPLASH_SECONDS + desktop.START_TIMEOUT)
        a11y.wait_text(desktop.STATUS_LINE, desktop.STATUS_NO_PIN, desktop.STEP_TIMEOUT)

        screen.click(main_window, desktop.MAIN_BUTTONS["New PIN"])
        a11y.wait_text(desktop.STATUS_LINE, desktop.STATUS_SET_PREFIX, desktop.STEP_TIMEOUT)
        type_entry(screen, ENTRIES[0][1])
        a11y.wait_text(desktop.STATUS_LINE, desktop.STATUS_VERIFY_PREFIX, desktop.STEP_TIMEOUT)
        type_entry(screen, ENTRIES[1][1])
        a11y.wait_text(desktop.STATUS_LINE, desktop.STATUS_START_TEST, desktop.STEP_TIMEOUT)
        levels = [str(a11y.level(desktop.STYLE_READ_OUT)),
                  str(a11y.level(desktop.NUMERIC_READ_OUT))]

        screen.click(main_window, desktop.MAIN_BUTTONS["Start"])
        a11y.wait_text(desktop.STATUS_LINE, desktop.STATUS_TEST_PREFIX, desktop.STEP_TIMEOUT)
        type_entry(screen, ENTRIES[2][1])
        result = screen.wait_mapped(desktop.RESULT_TITLE, 2 * desktop.STEP_TIMEOUT)
        screen.click(result, desktop.RESULT_OK)
        screen.wait_unmapped(desktop.RESULT_TITLE, desktop.STEP_TIMEOUT)
        status = desktop.quit_program(screen, main_window, run, True, desktop.STEP_TIMEOUT)
        check(status == 0, f"the program ended with status {status}")
    finally:
        run.kill()
    return run.profile_path, levels


def check_rows(record, levels):
    """The rows of the entries, the test's with the levels that the read-outs showed."""
    with open(record, encoding="utf-8") as file:
        lines = file.read().splitlines()
    check(lines[0] == HEADER, f"header {lines[0]!r}")
    check(len(lines) == 1 + len(ENTRIES), f"{len(lines) - 1} rows, not {len(ENTRIES)}")
    check(oct(os.stat(record).st_mode & 0o777) == "0o600", "the record file is not 0600")
    for number, ((kind, ticks), line) in enumerate(zip(ENTRIES, lines[1:]), start=1):
        fields = line.split(",")
        check(fields[:3] == [SUBJECT, "1", str(number)] and fields[10] == kind,
              f"row {number}: {line!r}")
        check(fields[11:13] == (levels if kind == "test" else ["", ""]),
              f"row {number}: levels {fields[11:13]}, not {levels} for a test and none otherwise")
        check(PIN not in line, f"row {number} holds the PIN")
        latencies = fields[3:10]
        # X11 stamps its events in whole milliseconds; the row keeps them as they came.
        check(all(latency.isdigit() for latency in latencies),
              f"row {number}: latencies {latencies} are not whole milliseconds")
        check(replayed_ticks(latencies) == ticks,
              f"row {number}: latencies {latencies} replay to {replayed_ticks(latencies)}, "
              f"not {ticks}")


def main(program, data_home):
    screen = Screen()
    screen.set_num_lock(True)
    record = os.path.join(data_home, "mine.csv")
    profile = os.path.join(data_home, "participant-1", "profile.bin")
    default_profile, levels = record_a_session(screen, program, data_home, record, profile)
    check_rows(record, levels)
    check(desktop.Profile(profile).pin == PIN, "the profile was not saved in the file given")
    check(not os.path.exists(default_profile), "the default profile was written")
    print(f"passed: {len(ENTRIES)} rows recorded in {record}")


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    with desktop.private_data_home() as data_home:
        main(sys.argv[1], data_home)
