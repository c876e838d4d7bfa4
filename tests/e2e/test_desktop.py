#!/usr/bin/python3
"""End-to-end run of the real program under X11: enrolment, a test, the save, a second start.

Usage (inside desktop-session.sh): test_desktop.py PROGRAM SCREENSHOT_FOLDER
"""

import os
import sys
import time

sys.dont_write_bytecode = True  # keep the source tree clean
import desktop  # noqa: E402
from desktop import Accessibility, Program, Screen  # noqa: E402
from Xlib import X  # noqa: E402
from Xlib.ext import xtest  # noqa: E402

PIN = "31415926"
# The rhythm of each entry: keys 2 to 8 fall so many 1/64 s periods after the first, each
# pressed in the middle of its period. The set and verify entries enrol the S level 28 and
# the N level 11 with these press times as the profile; the test then lies within both.
SET_TICKS = [20, 45, 60, 90, 110, 130, 150]
VERIFY_TICKS = [24, 44, 66, 90, 105, 131, 155]
TEST_TICKS = [22, 50, 70, 95, 120, 140, 160]
ENROLLED_LEVELS = (28, 11)
PROFILE_TIMES = [22, 44, 63, 90, 107, 130, 152, 0, 0, 0]
PROFILE_INTERVALS = [22, 18, 27, 17, 23, 22, 0, 0, 0, 0]
TEST_LEVELS = (24, 8)
VERDICT = " SUMMARY : Within parameters - would accept"
# Pause between the digits typed around the undo keys: no rhythm implied.
DIGIT_PAUSE = 0.12
# Generous bounds for a sanitizer build on a loaded machine; waits end as soon as they can.
START_TIMEOUT = 30
STEP_TIMEOUT = 10
SPLASH_SECONDS = 6.0


def check(condition, message):
    if not condition:
        raise AssertionError(message)


def check_status_line_colours(shot):
    """The status line is lime text on black: inside its frame every pixel is a shade of
    green on black, mostly black, and some reach full lime."""
    left, top, width, height = desktop.STATUS_LINE_RECT
    inset = 3
    pixels = desktop.image_pixels(shot, (left + inset, top + inset, width - 2 * inset,
                                         height - 2 * inset))
    off_colour = [p for p in pixels if p[0] > 40 or p[2] > 40]
    check(not off_colour, f"status line has pixels other than green on black: {off_colour[:5]}")
    black = sum(1 for p in pixels if p == (0, 0, 0))
    check(black > len(pixels) // 2, f"status line background is not black ({black} black pixels)")
    check(any(p[1] >= 240 for p in pixels), "status line shows no lime text")


def check_shot(screen, title, size, shots, name):
    window = screen.mapped(title)
    check(window is not None, f"window '{title}' is not shown")
    check(screen.geometry(window)[2:] == size, f"window '{title}' is not {size}")
    shot = screen.screenshot(window, os.path.join(shots, name))
    check(desktop.image_size(shot) == size, f"{name} is not {size}")
    return shot


def type_pin_on_schedule(screen, ticks):
    """Types the PIN on the keyboard with its keys at known moments."""
    keycodes = [screen.keycode(digit) for digit in PIN]
    desktop.on_schedule(desktop.mid_period_offsets(ticks),
                        [lambda k=k: screen.tap(k) for k in keycodes])


def click_pin_on_schedule(screen, main_window, ticks):
    """Clicks the PIN on the keypad with its clicks at known moments."""
    desktop.on_schedule(desktop.mid_period_offsets(ticks),
                        [lambda d=d: screen.click(main_window, desktop.KEYPAD_KEYS[d])
                         for d in PIN])


def check_undo_types_nothing(screen, main_window, a11y):
    """Ctrl+Z during a test entry leaves its echo as it was; "ReStart" then opens the
    entry afresh. Keys are handled in order, so had an undo typed a digit, it would stand
    in the echo before the digit typed after it."""
    screen.type_text("12", DIGIT_PAUSE)
    a11y.wait_text(desktop.STATUS_LINE, desktop.STATUS_TEST_PREFIX + "12", STEP_TIMEOUT)
    control = screen.keycode("Control_L")
    for _ in range(2):
        xtest.fake_input(screen.display, X.KeyPress, control)
        screen.tap(screen.keycode("z"))
        xtest.fake_input(screen.display, X.KeyRelease, control)
    screen.type_text("3", DIGIT_PAUSE)
    a11y.wait_text(desktop.STATUS_LINE, desktop.STATUS_TEST_PREFIX + "123", STEP_TIMEOUT)
    screen.click(main_window, desktop.MAIN_BUTTONS["Start"])  # it reads "ReStart" now
    a11y.wait_text(desktop.STATUS_LINE, desktop.STATUS_TEST_PREFIX, STEP_TIMEOUT)


def first_run(screen, program, data_home, shots):
    """Enrols PIN (typed twice), tests it (clicked), saves; returns the levels shown."""
    run = Program(program, data_home)
    try:
        a11y = Accessibility(run.pid, START_TIMEOUT)
        splash = screen.wait_mapped(desktop.SPLASH_TITLE, START_TIMEOUT)
        main_window = screen.wait_mapped(desktop.MAIN_TITLE, START_TIMEOUT)
        check(screen.mapped(desktop.RESULT_TITLE) is None, "the Result window is up at start")
        check(screen.stays_on_top(splash), "the splash does not ask to stay on top")
        screen.wait_on_top(splash)
        check_shot(screen, desktop.SPLASH_TITLE, desktop.SPLASH_SIZE, shots, "splash.png")

        screen.wait_unmapped(desktop.SPLASH_TITLE, SPLASH_SECONDS + START_TIMEOUT)
        shown_for = time.monotonic() - run.started
        check(shown_for >= SPLASH_SECONDS, f"the splash went after {shown_for:.2f} s")
        a11y.wait_text(desktop.STATUS_LINE, desktop.STATUS_NO_PIN, STEP_TIMEOUT)
        check(a11y.level(desktop.STYLE_READ_OUT) == 7, "default S level is not 7")
        check(a11y.level(desktop.NUMERIC_READ_OUT) == 10, "default N level is not 10")
        check(a11y.button_exists("Stop"), "with no PIN the second button is not 'Stop'")

        # Num Lock is off: "New PIN" asks first, and Return answers Yes.
        screen.click(main_window, desktop.MAIN_BUTTONS["New PIN"])
        screen.wait_mapped(desktop.KEYPAD_QUESTION_TITLE, STEP_TIMEOUT)
        screen.press_return()
        screen.wait_unmapped(desktop.KEYPAD_QUESTION_TITLE, STEP_TIMEOUT)
        # The set entry is open; the repaint where the question stood replaces its prompt
        # with status 4, as any repaint during an entry does.
        a11y.wait_text(desktop.STATUS_LINE, desktop.STATUS_START_TEST, STEP_TIMEOUT)

        type_pin_on_schedule(screen, SET_TICKS)
        a11y.wait_text(desktop.STATUS_LINE, desktop.STATUS_SET_PREFIX + PIN, STEP_TIMEOUT)
        a11y.wait_text(desktop.STATUS_LINE, desktop.STATUS_VERIFY_PREFIX, STEP_TIMEOUT)
        type_pin_on_schedule(screen, VERIFY_TICKS)
        a11y.wait_text(desktop.STATUS_LINE, desktop.STATUS_VERIFY_PREFIX + PIN, STEP_TIMEOUT)
        a11y.wait_text(desktop.STATUS_LINE, desktop.STATUS_START_TEST, STEP_TIMEOUT)
        levels = (a11y.level(desktop.STYLE_READ_OUT), a11y.level(desktop.NUMERIC_READ_OUT))
        check(levels == ENROLLED_LEVELS, f"enrolled levels {levels}, not {ENROLLED_LEVELS}")
        shot = check_shot(screen, desktop.MAIN_TITLE, desktop.MAIN_SIZE, shots, "main.png")
        check_status_line_colours(shot)

        # With Num Lock on, "Start" opens the test entry without asking.
        screen.set_num_lock(True)
        screen.click(main_window, desktop.MAIN_BUTTONS["Start"])
        a11y.wait_text(desktop.STATUS_LINE, desktop.STATUS_TEST_PREFIX, STEP_TIMEOUT)
        check(screen.mapped(desktop.KEYPAD_QUESTION_TITLE) is None, "asked about Num Lock")
        click_pin_on_schedule(screen, main_window, TEST_TICKS)
        a11y.wait_text(desktop.STATUS_LINE, desktop.STATUS_TEST_PREFIX + PIN, STEP_TIMEOUT)
        a11y.wait_text(desktop.STATUS_LINE, desktop.STATUS_TEST_COMPLETED, STEP_TIMEOUT)
        result = screen.wait_mapped(desktop.RESULT_TITLE, STEP_TIMEOUT)
        check_report(a11y, levels)
        check_shot(screen, desktop.RESULT_TITLE, desktop.RESULT_SIZE, shots, "result.png")

        screen.click(result, desktop.RESULT_OK)
        screen.wait_unmapped(desktop.RESULT_TITLE, STEP_TIMEOUT)
        status = desktop.quit_program(screen, main_window, run, True, STEP_TIMEOUT)
        check(status == 0, f"the program ended with status {status}")
        return levels, run.profile_path
    finally:
        run.kill()


def check_report(a11y, levels):
    rows = desktop.wait_for("the report rows", lambda: a11y.rows(desktop.REPORT_LIST),
                            STEP_TIMEOUT)
    check(len(rows) == 18, f"the report has {len(rows)} rows")
    check(rows[2] == f"                ---- PIN ( {PIN} ) ----", f"PIN row: {rows[2]!r}")
    style = f"       STYLE :    Test Level : {TEST_LEVELS[0]}       Set Level : {levels[0]}"
    numeric = f" NUMERIC :    Test Level : {TEST_LEVELS[1]}       Set Level : {levels[1]}"
    check(rows[4] == style, f"STYLE row: {rows[4]!r}, not {style!r}")
    check(rows[5] == numeric, f"NUMERIC row: {rows[5]!r}, not {numeric!r}")
    check(rows[7] == VERDICT, f"SUMMARY row: {rows[7]!r}")


def check_profile(path, levels):
    profile = desktop.Profile(path)
    check(profile.pin_set == 1, f"enrolled flag is {profile.pin_set}")
    check(profile.pin == PIN, f"saved PIN is {profile.pin!r}")
    check((profile.style_level, profile.numeric_level) == levels,
          f"saved levels {profile.style_level}, {profile.numeric_level} differ from {levels}")
    # The midpoints of the two entries' press times and intervals, in timer periods.
    check(profile.times == PROFILE_TIMES, f"press times {profile.times}, not {PROFILE_TIMES}")
    check(profile.intervals == PROFILE_INTERVALS,
          f"intervals {profile.intervals}, not {PROFILE_INTERVALS}")
    return profile.raw


def second_run(screen, program, data_home, levels, saved):
    """A new start finds the PIN; undo keys type nothing; answering No at exit leaves the
    file as it was."""
    run = Program(program, data_home)
    try:
        a11y = Accessibility(run.pid, START_TIMEOUT)
        main_window = screen.wait_mapped(desktop.MAIN_TITLE, START_TIMEOUT)
        a11y.wait_text(desktop.STATUS_LINE, desktop.STATUS_START_TEST, STEP_TIMEOUT)
        check(a11y.button_exists("Start"), "with a PIN the second button is not 'Start'")
        check((a11y.level(desktop.STYLE_READ_OUT), a11y.level(desktop.NUMERIC_READ_OUT))
              == levels, "the read-outs do not show the saved levels")
        # The splash stays on top of "Exit" until it goes.
        screen.wait_unmapped(desktop.SPLASH_TITLE, SPLASH_SECONDS + START_TIMEOUT)
        # Here, not in the timed test entry: "ReStart" leaves the keystroke clock running,
        # which would move the periods of the entry typed after it.
        screen.click(main_window, desktop.MAIN_BUTTONS["Start"])
        a11y.wait_text(desktop.STATUS_LINE, desktop.STATUS_TEST_PREFIX, STEP_TIMEOUT)
        check_undo_types_nothing(screen, main_window, a11y)
        status = desktop.quit_program(screen, main_window, run, False, STEP_TIMEOUT)
        check(status == 0, f"the program ended with status {status}")
    finally:
        run.kill()
    with open(run.profile_path, "rb") as file:
        check(file.read() == saved, "answering No changed the profile")


def main(program, shots, data_home):
    os.makedirs(shots, exist_ok=True)
    screen = Screen()
    screen.set_num_lock(False)
    levels, profile_path = first_run(screen, program, data_home, shots)
    saved = check_profile(profile_path, levels)
    second_run(screen, program, data_home, levels, saved)
    print(f"passed: levels S {levels[0]}, N {levels[1]}; screenshots in {shots}")


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    with desktop.private_data_home() as data_home:
        main(sys.argv[1], sys.argv[2], data_home)
