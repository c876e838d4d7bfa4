#!/usr/bin/python3
"""End-to-end run of `tallowen --verifier manhattan-scaled --record FILE` under X11: an
enrolment and two tests typed with XTest at known moments; the rhythm block that the Result
window shows (read through AT-SPI) and the score and decision on each test's row equal
tallowen-eval's sequential replay of the recording, and the template is saved beside the
profile, mode 0600.

Usage (inside desktop-session.sh): test_verifier.py PROGRAM EVAL_PROGRAM
"""

import csv
import os
import subprocess
import sys

sys.dont_write_bytecode = True  # keep the source tree clean
import desktop  # noqa: E402
from desktop import Accessibility, Program, Screen, check  # noqa: E402

PIN = "31415926"
# Keys 2 to 8 of each entry, in 1/64 s periods after its first key, pressed mid-period: a
# test close to the enrolment and one far from it.
SET = [20, 45, 60, 90, 110, 130, 150]
VERIFY = [24, 44, 66, 90, 105, 131, 155]
TESTS = [[22, 44, 63, 90, 108, 130, 152], [60, 90, 100, 200, 230, 280, 300]]
CLASSIC_ROWS = 18


def run_session(screen, program, data_home, record):
    """The rhythm block of each test's Result window."""
    run = Program(program, data_home, ["--verifier", "manhattan-scaled", "--record", record])
    blocks = []
    try:
        a11y = Accessibility(run.pid, desktop.START_TIMEOUT)
        main_window = screen.wait_mapped(desktop.MAIN_TITLE, desktop.START_TIMEOUT)
        screen.wait_unmapped(desktop.SPLASH_TITLE, desktop.SPLASH_SECONDS + desktop.START_TIMEOUT)
        a11y.wait_text(desktop.STATUS_LINE, desktop.STATUS_NO_PIN, desktop.STEP_TIMEOUT)
        screen.click(main_window, desktop.MAIN_BUTTONS["New PIN"])
        a11y.wait_text(desktop.STATUS_LINE, desktop.STATUS_SET_PREFIX, desktop.STEP_TIMEOUT)
        desktop.type_timed(screen, PIN, SET)
        a11y.wait_text(desktop.STATUS_LINE, desktop.STATUS_VERIFY_PREFIX, desktop.STEP_TIMEOUT)
        desktop.type_timed(screen, PIN, VERIFY)
        a11y.wait_text(desktop.STATUS_LINE, desktop.STATUS_START_TEST, desktop.STEP_TIMEOUT)
        for ticks in TESTS:
            screen.click(main_window, desktop.MAIN_BUTTONS["Start"])
            a11y.wait_text(desktop.STATUS_LINE, desktop.STATUS_TEST_PREFIX, desktop.STEP_TIMEOUT)
            desktop.type_timed(screen, PIN, ticks)
            result = screen.wait_mapped(desktop.RESULT_TITLE, 2 * desktop.STEP_TIMEOUT)
            rows = a11y.rows(desktop.REPORT_LIST)
            check(len(rows) == CLASSIC_ROWS + 3, f"the report has {len(rows)} rows, not 21")
            blocks.append(rows[CLASSIC_ROWS:])
            screen.click(result, desktop.RESULT_OK)
            screen.wait_unmapped(desktop.RESULT_TITLE, desktop.STEP_TIMEOUT)
        status = desktop.quit_program(screen, main_window, run, True, desktop.STEP_TIMEOUT)
        check(status == 0, f"the program ended with status {status}")
    finally:
        run.kill()
    return run.profile_path, blocks


def replayed_tests(eval_program, record, scores):
    """tallowen-eval's sequential replay of the recording: each test's score and decision."""
    subprocess.run([eval_program, record, "--protocol", "sequential", "--bootstrap", "0",
                    "--scores", scores], check=True, stdout=subprocess.DEVNULL)
    with open(scores, encoding="utf-8") as file:
        return [(float(row["score"]), row["decision"]) for row in csv.DictReader(file)]


def main(program, eval_program, data_home):
    screen = Screen()
    screen.set_num_lock(True)
    record = os.path.join(data_home, "mine.csv")
    profile, blocks = run_session(screen, program, data_home, record)
    replayed = replayed_tests(eval_program, record, os.path.join(data_home, "scores.csv"))
    check(len(replayed) == len(TESTS), f"the replay has {len(replayed)} tests, not {len(TESTS)}")
    for number, (block, (score, decision)) in enumerate(zip(blocks, replayed), start=1):
        verdict = "  Rhythm accepted" if decision == "accepted" else "  Rhythm refused"
        check(block[0].startswith(verdict) and "manhattan-scaled" in block[0],
              f"test {number}: {block[0]!r}, the replay {decision}")
        check(block[1].startswith(f"  Score : {score:.3f}   Threshold : "),
              f"test {number}: {block[1]!r}, the replay {score:.3f}")
        # Every key was released, so the test is scored on its holds too; the near test joins
        # the template of the enrolment's two entries, the far one does not.
        check(block[2] == "  Template : 3 entries", f"test {number}: {block[2]!r}")
    with open(record, encoding="utf-8") as file:
        rows = [line.split(",") for line in file.read().splitlines()]
    check(rows[0][-2:] == ["verifier_score", "verifier_decision"], f"header {rows[0]}")
    recorded = [(float(row[-2]), row[-1]) for row in rows[1:] if row[10] == "test"]
    check(recorded == replayed, f"the rows recorded {recorded}, the replay gave {replayed}")
    check([decision for _, decision in replayed] == ["accepted", "refused"],
          f"the tests were {replayed}, not a near one accepted and a far one refused")
    template = profile + ".rhythm"
    check(os.path.exists(template), "the template was not saved beside the profile")
    check(oct(os.stat(template).st_mode & 0o777) == "0o600", "the template is not 0600")
    with open(template, encoding="utf-8") as file:
        check(PIN not in file.read(), "the template holds the PIN")
    print(f"passed: {len(TESTS)} tests scored as tallowen-eval replays them")


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    with desktop.private_data_home() as data_home:
        main(sys.argv[1], sys.argv[2], data_home)
