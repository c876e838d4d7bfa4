"""Drives the real Tallowen program on an X11 display from outside.

Input goes in only as real X11 events (XTest key presses and pointer clicks at the windows'
layout positions); the program is observed only through X11 (window titles, mapping,
geometry, screen pixels) and through the accessibility bus (texts of the status line, the
read-outs and the report). Run it inside desktop-session.sh, which provides the display,
the D-Bus session and private XDG folders.
"""

import os
import struct
import subprocess
import tempfile
import time

import pyatspi
from gi.repository import Atspi, GLib
from Xlib import X, XK, display, error
from Xlib import xobject
from Xlib.ext import xtest

MAIN_TITLE = "Tallowen  [ Level 1 ]"
RESULT_TITLE = "Result"
SPLASH_TITLE = "Brindlemark"
KEYPAD_QUESTION_TITLE = " Keypad "
SAVE_QUESTION_TITLE = " Save Profile "

STATUS_NO_PIN = "   System Ready [ No PIN Set ]"
STATUS_SET_PREFIX = "   System Ready : Set PIN [ 8 Digits ] = "
STATUS_VERIFY_PREFIX = "   System Ready : Verify PIN [ 8 Digits ] = "
STATUS_START_TEST = "   System Ready : Start Test "
STATUS_TEST_PREFIX = "   System Ready : Start Test [ 8 Digits ] = "
STATUS_TEST_COMPLETED = "   System Ready : Test Completed "

STATUS_LINE = "Status line"
STYLE_READ_OUT = "S error level read-out"
NUMERIC_READ_OUT = "N error level read-out"
REPORT_LIST = "Result report"
LEVEL_SUFFIX = "%  +/- "

# Client sizes of the main, Result and splash windows.
MAIN_SIZE = (496, 286)
RESULT_SIZE = (330, 366)
SPLASH_SIZE = (459, 222)


def _centre(*rects):
    """Centre of the last rectangle, each (left, top[, width, height]) inside the one before."""
    left = sum(rect[0] for rect in rects)
    top = sum(rect[1] for rect in rects)
    return left + rects[-1][2] // 2, top + rects[-1][3] // 2


# Panels of the main window, from the window's client area inwards.
_PANEL1, _PANEL3 = (8, 72), (8, 8)
_PANEL4, _PANEL5 = (8, 48), (8, 8)
_PANEL6, _PANEL7 = (256, 48), (8, 8)

# Places to click, in client coordinates of their window.
MAIN_BUTTONS = {
    "New PIN": _centre(_PANEL1, _PANEL3, _PANEL6, _PANEL7, (12, 10, 161, 25)),
    "Start": _centre(_PANEL1, _PANEL3, _PANEL6, _PANEL7, (12, 44, 161, 25)),
    "Exit": _centre(_PANEL1, _PANEL3, _PANEL6, _PANEL7, (12, 78, 161, 25)),
}
_KEY_PLACES = {
    "7": (8, 8), "8": (72, 8), "9": (136, 8),
    "4": (8, 32), "5": (72, 32), "6": (136, 32),
    "1": (8, 56), "2": (72, 56), "3": (136, 56),
    "0": (72, 80),
}
KEYPAD_KEYS = {
    digit: _centre(_PANEL1, _PANEL3, _PANEL4, _PANEL5, (left, top, 65, 25))
    for digit, (left, top) in _KEY_PLACES.items()
}
RESULT_OK = _centre((56, 320, 209, 33))
# The status line's rectangle in the main window's client area.
STATUS_LINE_RECT = (_PANEL1[0] + _PANEL3[0] + 8, _PANEL1[1] + _PANEL3[1] + 10, 449, 24)


# Generous bounds for a sanitizer build on a loaded machine; waits end as soon as they can.
START_TIMEOUT = 30
STEP_TIMEOUT = 10
SPLASH_SECONDS = 6.0

# The timer service's grid: every captured time is a count of 1/64 s periods.
PERIOD_MS = 15.625
SPIN_S = 0.002


def check(condition, message):
    if not condition:
        raise AssertionError(message)


def mid_period_offsets(ticks):
    """Offsets in ms from an entry's first key for keys 2 to 8 that fall `ticks` periods
    after it, each at the middle of its period, so that a key moved by less than half a
    period still gives the same press time."""
    return [(tick + 0.5) * PERIOD_MS for tick in ticks]


def wait_until(deadline):
    """Sleeps until just before an absolute monotonic deadline, then spins up to it."""
    remaining = deadline - time.monotonic() - SPIN_S
    if remaining > 0:
        time.sleep(remaining)
    while time.monotonic() < deadline:
        pass


def on_schedule(offsets, actions):
    """Runs the first action 50 ms from now and the others at the offsets (ms) after it, on
    the monotonic clock, which is also the clock of the X server's timestamps; returns how
    late each went out, in ms."""
    start = time.monotonic() + 0.05
    lateness = []
    for action, offset_ms in zip(actions, [0.0] + list(offsets)):
        deadline = start + offset_ms / 1000
        wait_until(deadline)
        action()
        lateness.append((time.monotonic() - deadline) * 1000)
    return lateness


def type_timed(screen, digits, ticks):
    """Taps the 8 digits' keys now and at the mid-period offsets of `ticks` after it."""
    keycodes = [screen.keycode(digit) for digit in digits]
    on_schedule(mid_period_offsets(ticks), [lambda k=k: screen.tap(k) for k in keycodes])


def wait_for(what, probe, timeout, interval=0.02):
    """Polls `probe` until it returns a true value, which is returned; raises on timeout."""
    deadline = time.monotonic() + timeout
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > deadline:
            raise TimeoutError(f"timed out after {timeout} s waiting for {what}")
        time.sleep(interval)


class Screen:
    """The X display: top-level windows, XTest input and screenshots."""

    def __init__(self):
        self.display = display.Display()
        self.root = self.display.screen().root
        if not self.display.has_extension("XTEST"):
            raise RuntimeError("the X server has no XTEST extension")
        self._net_wm_name = self.display.intern_atom("_NET_WM_NAME")
        self._utf8 = self.display.intern_atom("UTF8_STRING")
        self._net_wm_state = self.display.intern_atom("_NET_WM_STATE")
        self._net_wm_state_above = self.display.intern_atom("_NET_WM_STATE_ABOVE")

    def _title(self, window):
        prop = window.get_full_property(self._net_wm_name, self._utf8)
        if prop is not None:
            return prop.value.decode("utf-8")
        name = window.get_wm_name()
        return name.decode("latin-1") if isinstance(name, bytes) else name

    def window(self, title):
        """The top-level window with exactly this title, or None."""
        for window in self.root.query_tree().children:
            try:
                if self._title(window) == title:
                    return window
            except error.XError:
                pass  # destroyed while we looked
        return None

    def mapped(self, title):
        """The window with this title if it exists and is mapped, else None."""
        window = self.window(title)
        try:
            if window is not None and window.get_attributes().map_state == X.IsViewable:
                return window
        except error.XError:
            pass
        return None

    def wait_mapped(self, title, timeout):
        return wait_for(f"window '{title}' to be mapped", lambda: self.mapped(title), timeout)

    def has_focus(self, window):
        """Whether the keyboard focus is on this top-level window or on one inside it."""
        try:
            focus = self.display.get_input_focus().focus
            while isinstance(focus, xobject.drawable.Window) and focus.id != self.root.id:
                if focus.id == window.id:
                    return True
                focus = focus.query_tree().parent
        except error.XError:
            pass  # destroyed while we looked
        return False

    def wait_focused(self, title, timeout):
        """Waits until the window is mapped and holds the keyboard focus, so that a key sent
        now reaches it and not the window that had the focus before it."""
        window = self.wait_mapped(title, timeout)
        wait_for(f"window '{title}' to take the focus", lambda: self.has_focus(window), timeout)
        return window

    def wait_unmapped(self, title, timeout):
        wait_for(f"window '{title}' to go", lambda: self.mapped(title) is None, timeout)

    def geometry(self, window):
        """(left, top, width, height) of the window's client area on the screen."""
        geometry = window.get_geometry()
        origin = window.translate_coords(self.root, 0, 0)
        return -origin.x, -origin.y, geometry.width, geometry.height

    def keycode(self, keysym_name):
        keycode = self.display.keysym_to_keycode(XK.string_to_keysym(keysym_name))
        if keycode == 0:
            raise RuntimeError(f"no key for {keysym_name}")
        return keycode

    def tap(self, keycode):
        """Presses and releases a key at once; the press is stamped when the server takes it."""
        xtest.fake_input(self.display, X.KeyPress, keycode)
        xtest.fake_input(self.display, X.KeyRelease, keycode)
        self.display.flush()

    def type_text(self, text, pause):
        for char in text:
            self.tap(self.keycode(char))
            time.sleep(pause)

    def press_return(self):
        self.tap(self.keycode("Return"))

    def press_escape(self):
        self.tap(self.keycode("Escape"))

    def click(self, window, place):
        left, top, _, _ = self.geometry(window)
        xtest.fake_input(self.display, X.MotionNotify, x=left + place[0], y=top + place[1])
        xtest.fake_input(self.display, X.ButtonPress, 1)
        xtest.fake_input(self.display, X.ButtonRelease, 1)
        self.display.flush()

    def num_lock_on(self):
        keycode = self.keycode("Num_Lock")
        for index, keycodes in enumerate(self.display.get_modifier_mapping()):
            if keycode in keycodes:
                return bool(self.root.query_pointer().mask & (1 << index))
        raise RuntimeError("Num_Lock is bound to no modifier")

    def set_num_lock(self, on):
        if self.num_lock_on() != on:
            self.tap(self.keycode("Num_Lock"))
            wait_for(f"Num Lock {'on' if on else 'off'}", lambda: self.num_lock_on() == on, 5)

    def stays_on_top(self, window):
        """Whether the window asks the window manager to keep it above the others."""
        prop = window.get_full_property(self._net_wm_state, X.AnyPropertyType)
        return prop is not None and self._net_wm_state_above in prop.value

    def wait_on_top(self, window, timeout=5):
        """Waits until the window is the topmost one. Xvfb has no window manager that would
        keep a stays-on-top window there, so this holds only if the program raises no other
        window above it."""
        wait_for("the window to be on top",
                 lambda: self.root.query_tree().children[-1] == window, timeout)

    def screenshot(self, window, path, timeout=5):
        """Saves what the screen shows of the window's client area as a PNG, once two grabs
        in a row agree (the program may still be painting)."""
        left, top, width, height = self.geometry(window)
        crop = f"{width}x{height}+{left}+{top}"
        previous = None

        def settled():
            nonlocal previous
            subprocess.run(
                ["import", "-display", os.environ["DISPLAY"], "-window", "root", "-crop",
                 crop, "+repage", path],
                check=True,
            )
            pixels = image_pixels(path, (0, 0, width, height))
            same, previous = pixels == previous, pixels
            return same

        wait_for(f"a steady picture of {crop}", settled, timeout)
        return path


def image_size(path):
    out = subprocess.run(
        ["identify", "-format", "%w %h", path], check=True, capture_output=True, text=True
    ).stdout
    width, height = out.split()
    return int(width), int(height)


def image_pixels(path, rect):
    """The (r, g, b) pixels of a rectangle (left, top, width, height) of an image."""
    left, top, width, height = rect
    raw = subprocess.run(
        ["convert", path, "-crop", f"{width}x{height}+{left}+{top}", "+repage", "-depth", "8",
         "rgb:-"],
        check=True,
        capture_output=True,
    ).stdout
    return [tuple(raw[i : i + 3]) for i in range(0, len(raw), 3)]


class Accessibility:
    """The program's widgets as the accessibility bus shows them."""

    def __init__(self, pid, timeout):
        # A busy GUI thread must not stall a poll for libatspi's default 25 s.
        Atspi.set_timeout(2000, 5000)
        self.app = wait_for(
            "the program on the accessibility bus", lambda: self._application(pid), timeout
        )
        self._found = {}

    @staticmethod
    def _application(pid):
        try:
            for app in pyatspi.Registry.getDesktop(0):
                if app is not None and app.get_process_id() == pid:
                    return app
        except GLib.Error:
            pass
        return None

    def find(self, name, role):
        """The widget with this accessible name and role, or None; found once, then kept."""

        def matches(acc):
            return acc is not None and acc.name == name and acc.getRole() == role

        if (name, role) not in self._found:
            try:
                found = pyatspi.findDescendant(self.app, matches)
            except GLib.Error:
                return None
            if found is None:
                return None
            self._found[name, role] = found
        return self._found[name, role]

    def _read(self, name, role, read):
        """read(widget), or None while the widget cannot be found or read."""
        widget = self.find(name, role)
        try:
            return None if widget is None else read(widget)
        except GLib.Error:
            self._found.pop((name, role), None)
            return None

    def text(self, name):
        """The text of the line edit with this accessible name, or None if it cannot be read."""
        return self._read(name, pyatspi.ROLE_TEXT, lambda edit: edit.queryText().getText(0, -1))

    def wait_text(self, name, expected, timeout):
        try:
            return wait_for(f"{name} '{expected}'", lambda: self.text(name) == expected, timeout)
        except TimeoutError as timeout_error:
            raise TimeoutError(f"{timeout_error}; it reads '{self.text(name)}'") from None

    def level(self, name):
        """The level that a read-out shows ("7%  +/- " is 7)."""
        text = self.text(name)
        if text is None or not text.endswith(LEVEL_SUFFIX):
            raise AssertionError(f"{name} reads {text!r}")
        return int(text[: -len(LEVEL_SUFFIX)])

    def button_exists(self, caption):
        """Whether a push button has this caption now."""

        def matches(acc):
            return (acc is not None and acc.name == caption
                    and acc.getRole() == pyatspi.ROLE_PUSH_BUTTON)

        try:
            return pyatspi.findDescendant(self.app, matches) is not None
        except GLib.Error:
            return False

    def rows(self, name):
        """The rows of the list with this accessible name."""
        return self._read(name, pyatspi.ROLE_LIST, lambda rows: [row.name for row in rows])


def profile_path(data_home):
    """Where the program keeps its profile when XDG_DATA_HOME is `data_home`."""
    return os.path.join(data_home, "Tallowen", "Temp", "Profile.bin")


class Program:
    """One run of the program, with its own profile folder."""

    def __init__(self, path, data_home, arguments=()):
        self.profile_path = profile_path(data_home)
        env = dict(
            os.environ,
            XDG_DATA_HOME=data_home,
            QT_QPA_PLATFORM="xcb",
            QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
        )
        self.started = time.monotonic()
        self.process = subprocess.Popen([path, *arguments], env=env)
        self.pid = self.process.pid

    def wait_exit(self, timeout):
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            raise TimeoutError(f"the program did not end within {timeout} s") from None

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()


def quit_program(screen, main_window, run, save, timeout):
    """Clicks "Exit", answers the save question (Return is Yes, Escape is No) and waits for the
    program to end; returns its exit status."""
    screen.click(main_window, MAIN_BUTTONS["Exit"])
    screen.wait_focused(SAVE_QUESTION_TITLE, timeout)
    if save:
        screen.press_return()
    else:
        screen.press_escape()
    return run.wait_exit(timeout)


def private_data_home():
    """A fresh folder to stand in for XDG_DATA_HOME, removed when the context ends."""
    return tempfile.TemporaryDirectory(prefix="tallowen-data-")


class Profile:
    """The saved 100-byte profile record."""

    def __init__(self, path):
        with open(path, "rb") as file:
            self.raw = file.read()
        if len(self.raw) != 100:
            raise AssertionError(f"the profile has {len(self.raw)} bytes, not 100")
        self.pin_set = self.raw[0]
        self.pin = self.raw[1:9].decode("latin-1")
        self.times = list(struct.unpack_from("<10I", self.raw, 12))
        self.intervals = list(struct.unpack_from("<10I", self.raw, 52))
        self.style_level, self.numeric_level = struct.unpack_from("<2i", self.raw, 92)
