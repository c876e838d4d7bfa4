#!/usr/bin/python3
"""End-to-end run of `tallowen --record FILE` under X11: entries typed and clicked with XTest,
with known presses and releases, are recorded with holds and latencies equal to the
differences of the X server's own stamps of those events, which the X RECORD extension
reports; the entries whose releases cannot all be told (a key that repeats) have none.

Usage (inside desktop-session.sh): test_holds.py PROGRAM
"""

import os
import sys
import threading
import time

sys.dont_write_bytecode = True  # keep the source tree clean
import desktop  # noqa: E402
from desktop import Accessibility, Program, Screen, check  # noqa: E402
from Xlib import X, display  # noqa: E402
from Xlib.ext import record, xtest  # noqa: E402
from Xlib.protocol import rq  # noqa: E402

# Its last three digits alike, so that a held 6th key repeats into the 7th and 8th.
PIN = "27182888"
HOLD_COLUMNS = slice(13, 21)


class ServerStamps:
    """The X server's own stamps of every key and button press and release, as the X RECORD
    extension reports them, from a connection of its own on a thread of its own."""

    def __init__(self):
        self._control = display.Display()
        if not self._control.has_extension("RECORD"):
            raise RuntimeError("the X server has no RECORD extension")
        self._context = self._control.record_create_context(
            0, [record.AllClients],
            [{"core_requests": (0, 0), "core_replies": (0, 0), "ext_requests": (0, 0, 0, 0),
              "ext_replies": (0, 0, 0, 0), "delivered_events": (0, 0),
              "device_events": (X.KeyPress, X.ButtonRelease), "errors": (0, 0),
              "client_started": False, "client_died": False}])
        self._control.sync()
        self._lock = threading.Lock()
        self._events = []
        self._reader = display.Display()
        self._thread = threading.Thread(
            target=lambda: self._reader.record_enable_context(self._context, self._heard),
            daemon=True)
        self._thread.start()

    def _heard(self, reply):
        if reply.category != record.FromServer or reply.client_swapped:
            return
        data = reply.data
        while data:
            event, data = rq.EventField(None).parse_binary_value(
                data, self._reader.display, None, None)
            with self._lock:
                self._events.append((event.type, event.detail, event.time))

    def take(self):
        """The events heard since the last take, in the server's order."""
        with self._lock:
            events, self._events = self._events, []
        return events

    def close(self):
        self._control.record_disable_context(self._context)
        self._control.record_free_context(self._context)
        self._control.sync()


def expected_row(events, keycodes):
    """The latencies and holds in ms that the stamps give: a typed digit is taken at its key's
    press and held until that key's release; a clicked one is taken at the button's release
    and held from its press. A held key's repeated presses are digits without holds."""
    taken, down = [], {}  # taken: (stamp, the press it is held from, or None)
    releases = {}
    for kind, detail, stamp in events:
        source = ("button" if kind in (X.ButtonPress, X.ButtonRelease) else "key", detail)
        if kind == X.KeyPress and source in down:
            taken.append((stamp, None))  # a repeat
        elif kind in (X.KeyPress, X.ButtonPress):
            down[source] = stamp
            if kind == X.KeyPress and detail in keycodes:
                taken.append((stamp, (source, stamp)))
        elif source in down:
            pressed = down.pop(source)
            releases[(source, pressed)] = stamp
            if kind == X.ButtonRelease:
                taken.append((stamp, (source, pressed)))
    taken = taken[:8]
    stamps = [stamp for stamp, _ in taken]
    latencies = [str(b - a) for a, b in zip(stamps, stamps[1:])]
    holds = ["" if press is None else str(releases[press] - press[1]) for _, press in taken]
    return latencies, holds


class Keys:
    """Presses and releases of the PIN's keys and keypad buttons at planned moments."""

    def __init__(self, screen, main_window):
        self.screen = screen
        self.main_window = main_window

    def press(self, digit):
        return lambda: self._key(X.KeyPress, digit)

    def release(self, digit):
        return lambda: self._key(X.KeyRelease, digit)

    def _key(self, kind, digit):
        xtest.fake_input(self.screen.display, kind, self.screen.keycode(digit))
        self.screen.display.flush()

    def button_down(self, digit):
        def down():
            left, top, _, _ = self.screen.geometry(self.main_window)
            x, y = desktop.KEYPAD_KEYS[digit]
            xtest.fake_input(self.screen.display, X.MotionNotify, x=left + x, y=top + y)
            xtest.fake_input(self.screen.display, X.ButtonPress, 1)
            self.screen.display.flush()
        return down

    def button_up(self):
        def up():
            xtest.fake_input(self.screen.display, X.ButtonRelease, 1)
            self.screen.display.flush()
        return up


def plan(keys, presses, holds, clicked=()):
    """(offset ms, action) for the PIN's keys pressed at `presses` ms and held `holds` ms."""
    steps = []
    for position, (at, hold) in enumerate(zip(presses, holds)):
        digit = PIN[position]
        if position in clicked:
            steps += [(at, keys.button_down(digit)), (at + hold, keys.button_up())]
        else:
            steps += [(at, keys.press(digit)), (at + hold, keys.release(digit))]
    return sorted(steps, key=lambda step: step[0])


def play(steps):
    start = steps[0][0]
    desktop.on_schedule([at - start for at, _ in steps[1:]], [action for _, action in steps])


EVEN = [0, 180, 390, 560, 760, 950, 1150, 1330]


def entries(keys):
    """(name, plan, repeats) of each test entry."""
    # Keys 1, 2, 3 and 5 come up after the next goes down (the 6th to 8th are one key).
    rollover = [230, 240, 260, 90, 230, 120, 100, 110]
    return [
        ("ordinary", plan(keys, EVEN, [95, 80, 110, 70, 100, 85, 90, 105]), False),
        ("rollover", plan(keys, EVEN, rollover), False),
        ("long hold", plan(keys, EVEN, [90, 620, 100, 80, 90, 100, 95, 900]), False),
        ("clicked digit", plan(keys, EVEN, [90, 100, 85, 130, 95, 90, 100, 95], clicked=(3,)),
         False),
        # The 6th key, held, repeats after the server's delay: the repeats give the 7th and
        # 8th digits.
        ("auto-repeat", plan(keys, EVEN[:6], [90, 100, 85, 95, 80, 1000]), True),
    ]


def run_entries(screen, program, data_home, record):
    run = Program(program, data_home, ["--record", record, "--subject", "e2e"])
    stamps = ServerStamps()
    measured = []
    try:
        a11y = Accessibility(run.pid, desktop.START_TIMEOUT)
        main_window = screen.wait_mapped(desktop.MAIN_TITLE, desktop.START_TIMEOUT)
        screen.wait_unmapped(desktop.SPLASH_TITLE, desktop.SPLASH_SECONDS + desktop.START_TIMEOUT)
        a11y.wait_text(desktop.STATUS_LINE, desktop.STATUS_NO_PIN, desktop.STEP_TIMEOUT)
        keys = Keys(screen, main_window)
        keycodes = {screen.keycode(digit) for digit in PIN}

        screen.click(main_window, desktop.MAIN_BUTTONS["New PIN"])
        a11y.wait_text(desktop.STATUS_LINE, desktop.STATUS_SET_PREFIX, desktop.STEP_TIMEOUT)
        stamps.take()
        for prompt in (desktop.STATUS_VERIFY_PREFIX, desktop.STATUS_START_TEST):
            play(plan(keys, EVEN, [60] * 8))
            a11y.wait_text(desktop.STATUS_LINE, prompt, desktop.STEP_TIMEOUT)
            measured.append(("enrolment", expected_row(stamps.take(), keycodes), False))

        for name, steps, repeats in entries(keys):
            screen.display.change_keyboard_control(
                auto_repeat_mode=X.AutoRepeatModeOn if repeats else X.AutoRepeatModeOff)
            screen.display.sync()
            screen.click(main_window, desktop.MAIN_BUTTONS["Start"])
            a11y.wait_text(desktop.STATUS_LINE, desktop.STATUS_TEST_PREFIX, desktop.STEP_TIMEOUT)
            stamps.take()
            print(f"typing the {name} entry", flush=True)
            play(steps)
            a11y.wait_text(desktop.STATUS_LINE, desktop.STATUS_TEST_PREFIX + PIN,
                           desktop.STEP_TIMEOUT)
            time.sleep(1.2)  # past the row's wait
            measured.append((name, expected_row(stamps.take(), keycodes), repeats))
            result = screen.wait_mapped(desktop.RESULT_TITLE, 2 * desktop.STEP_TIMEOUT)
            screen.click(result, desktop.RESULT_OK)
            screen.wait_unmapped(desktop.RESULT_TITLE, desktop.STEP_TIMEOUT)
        screen.display.change_keyboard_control(auto_repeat_mode=X.AutoRepeatModeOn)
        status = desktop.quit_program(screen, main_window, run, False, desktop.STEP_TIMEOUT)
        check(status == 0, f"the program ended with status {status}")
    finally:
        stamps.close()
        run.kill()
    return measured


def check_rows(record, measured):
    with open(record, encoding="utf-8") as file:
        rows = [line.split(",") for line in file.read().splitlines()[1:]]
    check(len(rows) == len(measured), f"{len(rows)} rows, not {len(measured)}")
    for number, (row, (name, (latencies, holds), repeats)) in enumerate(zip(rows, measured), 1):
        check(row[3:10] == latencies,
              f"row {number} ({name}): latencies {row[3:10]}, the stamps give {latencies}")
        wanted = [""] * 8 if repeats else holds
        check(row[HOLD_COLUMNS] == wanted,
              f"row {number} ({name}): holds {row[HOLD_COLUMNS]}, the stamps give {wanted}")
        print(f"{name}: latencies {','.join(row[3:10])} ms; holds "
              f"{','.join(row[HOLD_COLUMNS]) or '(none)'} ms; stamps {','.join(holds)} ms")


def main(program, data_home):
    screen = Screen()
    screen.set_num_lock(True)
    record = os.path.join(data_home, "mine.csv")
    measured = run_entries(screen, program, data_home, record)
    check_rows(record, measured)
    print(f"passed: {len(measured)} rows with the X server's holds and latencies")


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    with desktop.private_data_home() as data_home:
        main(sys.argv[1], data_home)
