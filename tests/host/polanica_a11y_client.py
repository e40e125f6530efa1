"""An accessibility client against the real polanica, as a screen reader or
UI automation tool is: it reads the program's whole accessibility tree every
50 ms through AT-SPI while it drives the program through its pages with the
buttons' own actions and resizes the window between 1280 x 720 and
1280 x 320. Like a real client, each reading asks for the children it counted
in the reading before, which may have gone in between.

Run by polanica_a11y.sh inside a private D-Bus session and X server:
    python3 polanica_a11y_client.py <polanica> <x11_close_window> <work dir>
Exits 0 when the program survived every change, reported a frame and closed
with exit code 0; prints what went wrong otherwise.
"""

import json
import os
import signal
import sqlite3
import subprocess
import sys
import time
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

# libatspi marks the action calls deprecated for C; they are what Python has.
warnings.filterwarnings("ignore", category=DeprecationWarning)

TITLE = "ポラニカアプリ"
PACE = 0.05  # between two readings of the tree
STEP_TIMEOUT = 30.0  # for one change to show
MAX_NODES = 4000  # one reading; the real tree has a few hundred

START = "家づくりの希望を整理する"
NEXT = "次へ"
FAMILY_DONE = "暮らしを振り返る"
TO_BASIC = "基本情報へ進む"
BACK = "戻る"
LEAVE = "保存してあとで続ける"
RESUME = "この端末の下書きから続ける"
SAVE_DRAFT = "一時保存してトップへ"
SAVED_LIST = "保存した回答を見る・直す"
APP_BAR_BACK = "Back"
# The newest of the seeded interviews: its delete button, inside its row's cell.
NEWEST_ROW = "山田 太郎さんの回答を削除"
# The list's search field, and the line over the table when nothing matches.
SEARCH = "検索"
NO_MATCH = "条件に合う回答や下書きはありません"
SEEDED = 60


class Failure(Exception):
    pass


class Program:
    """The polanica process and its top-level X window."""

    def __init__(self, path, work):
        env = dict(os.environ)
        env.update(
            QT_QPA_PLATFORM="xcb",
            QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
            # A preferences store of its own, never the user's.
            XDG_DATA_HOME=os.path.join(work, "data"),
            XDG_CONFIG_HOME=os.path.join(work, "config"),
            XDG_CACHE_HOME=os.path.join(work, "cache"),
        )
        self.log_path = os.path.join(work, "polanica.log")
        self.log = open(self.log_path, "wb")
        self.process = subprocess.Popen([path], env=env, stdout=self.log, stderr=subprocess.STDOUT)
        self.window = None

    def alive(self):
        return self.process.poll() is None

    def check_alive(self, doing):
        if not self.alive():
            raise Failure(
                "polanica ended %s with %s\n%s" % (doing, describe_exit(self.process.returncode), self.output())
            )

    def output(self):
        self.log.flush()
        with open(self.log_path, "rb") as log:
            return log.read().decode("utf-8", "replace")[-4000:]

    def find_window(self):
        found = subprocess.run(
            ["xdotool", "search", "--onlyvisible", "--name", "^%s$" % TITLE], capture_output=True, text=True
        ).stdout.split()
        self.window = found[0] if found else None
        return self.window

    def resize(self, width, height):
        subprocess.run(["xdotool", "windowsize", self.window, str(width), str(height)], check=True)


def describe_exit(code):
    if code is None:
        return "no exit"
    if code < 0:
        try:
            return "signal %s" % signal.Signals(-code).name
        except ValueError:
            return "signal %d" % -code
    return "exit code %d" % code


def call(default, function, *args):
    """One request to the program; a node that went away answers `default`."""
    try:
        return function(*args)
    except GLib.Error:
        return default


def is_showing(node):
    states = call(None, node.get_state_set)
    return states is not None and states.contains(Atspi.StateType.SHOWING)


class Reader:
    """Reads the tree again and again, keeping each node's child count for
    the next reading."""

    def __init__(self, program, app):
        self.program = program
        self.app = app
        self.counts = {}
        self.readings = 0
        self.nodes = 0

    def read(self):
        """One reading of the whole tree; returns the showing push buttons by name."""
        counts = {}
        buttons = {}
        stack = [self.app]
        visited = 0
        while stack and visited < MAX_NODES:
            node = stack.pop()
            visited += 1
            count = call(0, node.get_child_count)
            counts[node] = count
            # Every child counted a moment ago, and every child there is now.
            for index in range(max(count, self.counts.get(node, 0))):
                child = call(None, node.get_child_at_index, index)
                if child is not None and index < count:
                    stack.append(child)
            if call(None, node.get_role) == Atspi.Role.PUSH_BUTTON and is_showing(node):
                buttons.setdefault(call("", node.get_name), []).append(node)
        self.counts = counts
        self.readings += 1
        self.nodes += visited
        self.program.check_alive("while a client read its accessibility tree")
        return buttons

    def read_until(self, wanted, doing):
        """Reads every PACE seconds until a showing button named `wanted` is there."""
        deadline = time.monotonic() + STEP_TIMEOUT
        while True:
            buttons = self.read()
            if wanted in buttons:
                return buttons
            if time.monotonic() > deadline:
                raise Failure("%s: no button %r within %.0f s; showing: %s" % (doing, wanted, STEP_TIMEOUT, sorted(buttons)))
            time.sleep(PACE)


def find_showing(root, role, name):
    """The first showing node of `role` named `name` under `root`, or None."""
    stack = [root]
    visited = 0
    while stack and visited < MAX_NODES:
        node = stack.pop()
        visited += 1
        if call(None, node.get_role) == role and call("", node.get_name) == name and is_showing(node):
            return node
        for index in range(call(0, node.get_child_count)):
            child = call(None, node.get_child_at_index, index)
            if child is not None:
                stack.append(child)
    return None


def search_list(reader, text, shows):
    """Types `text` into the saved list's search through its editable text,
    reading the tree until a showing node of `shows` (role, name) is there."""
    field = find_showing(reader.app, Atspi.Role.TEXT, SEARCH)
    if field is None:
        raise Failure("no showing search field named %r" % SEARCH)
    editable = call(None, field.get_editable_text_iface)
    if editable is None or not call(False, editable.set_text_contents, text):
        raise Failure("the search field took no text")
    deadline = time.monotonic() + STEP_TIMEOUT
    while find_showing(reader.app, *shows) is None:
        reader.read()
        if time.monotonic() > deadline:
            raise Failure("searching %r: no %r within %.0f s" % (text, shows[1], STEP_TIMEOUT))
        time.sleep(PACE)
    reader.read()


def press(button, name):
    action = call(None, button.get_action_iface)
    if action is not None:
        for index in range(call(0, action.get_n_actions)):
            if call("", action.get_action_name, index) == "Press" and call(False, action.do_action, index):
                return
    raise Failure("the button %r has no press action that worked" % name)


def seed_saved_interviews(work):
    """A store as an earlier version left it: SEEDED saved interviews, the
    newest of them 山田 太郎's, so the list has rows, cells and buttons."""
    sample = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "saved_hearing_full.json")
    with open(sample, encoding="utf-8") as f:
        record = json.load(f)
    records = []
    for index in range(SEEDED):
        copy = dict(record)
        copy["id"] = "a11y-%03d" % index
        copy["createdAt"] = "2026-01-01T09:%02d:00.000000" % (index % 60)
        if index != SEEDED - 1:
            copy["customerName"] = "利用者 %03d" % index
            copy["basicInfo"] = dict(record["basicInfo"], customerName=copy["customerName"])
        records.append(copy)
    folder = os.path.join(work, "data", "Soramine", "Polanica")
    os.makedirs(folder, exist_ok=True)
    db = sqlite3.connect(os.path.join(folder, "preferences.sqlite3"))
    db.execute("CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)")
    db.execute("INSERT INTO preferences VALUES (?, ?)",
               ("saved_hearings_json_v1", json.dumps(records, ensure_ascii=False, separators=(",", ":"))))
    db.commit()
    db.close()


def find_application(desktop, program):
    deadline = time.monotonic() + 60
    while time.monotonic() < deadline:
        program.check_alive("before it registered with the accessibility bus")
        for index in range(call(0, desktop.get_child_count)):
            app = call(None, desktop.get_child_at_index, index)
            if app is not None and call(-1, app.get_process_id) == program.process.pid:
                return app
        time.sleep(PACE)
    raise Failure("polanica did not register with the accessibility bus within 60 s")


def find_frame(app):
    for index in range(call(0, app.get_child_count)):
        child = call(None, app.get_child_at_index, index)
        if child is not None and call(None, child.get_role) == Atspi.Role.FRAME:
            return child
    return None


# The tour, 34 page changes: (button to press, button that shows the next
# page is there). Each page has a button of its own to tell it by.
def tour():
    steps = [(START, NEXT), (NEXT, FAMILY_DONE), (FAMILY_DONE, TO_BASIC)]
    for _ in range(8):
        steps += [(TO_BASIC, SAVE_DRAFT), (BACK, TO_BASIC)]
    for _ in range(5):
        steps += [(LEAVE, RESUME), (RESUME, TO_BASIC)]
    steps.append((LEAVE, RESUME))
    # The saved list: a table whose cells hold the row buttons.
    steps += [(SAVED_LIST, NEWEST_ROW), (APP_BAR_BACK, START), (SAVED_LIST, NEWEST_ROW), (APP_BAR_BACK, START)]
    return steps


def run(polanica, close_window, work):
    Atspi.init()
    desktop = Atspi.get_desktop(0)
    # Starts the accessibility bus and its registry before the program looks for them.
    call(0, desktop.get_child_count)

    seed_saved_interviews(work)
    program = Program(polanica, work)
    try:
        app = find_application(desktop, program)
        app.set_cache_mask(Atspi.Cache.NONE)
        reader = Reader(program, app)
        reader.read_until(START, "the home screen")

        deadline = time.monotonic() + 30
        while not program.find_window():
            if time.monotonic() > deadline:
                raise Failure("no window titled %s" % TITLE)
            time.sleep(PACE)

        frame = find_frame(app)
        if frame is None or call("", frame.get_name) != TITLE:
            raise Failure("the program's window is no frame named %s to assistive technology" % TITLE)

        heights = [320, 720]
        changes = 0
        for name, expected in tour():
            buttons = reader.read_until(name, "before pressing %r" % name)
            if len(buttons[name]) != 1:
                raise Failure("%d buttons named %r show" % (len(buttons[name]), name))
            press(buttons[name][0], name)
            changes += 1
            # The window changes size while the page changes and the client reads.
            program.resize(1280, heights[changes % 2])
            reader.read()
            program.resize(1280, heights[(changes + 1) % 2])
            reader.read_until(expected, "after pressing %r" % name)
            print("ok %d: %s, then %s shows" % (changes, name, expected), flush=True)

        # A search that matches nothing, then none: the line over the empty
        # table comes and goes while the client reads.
        buttons = reader.read_until(SAVED_LIST, "before the search")
        press(buttons[SAVED_LIST][0], SAVED_LIST)
        reader.read_until(NEWEST_ROW, "after opening the list to search")
        search_list(reader, "該当しない名前", (Atspi.Role.LABEL, NO_MATCH))
        search_list(reader, "", (Atspi.Role.PUSH_BUTTON, NEWEST_ROW))
        print("ok: a search without rows, then all rows again", flush=True)

        for _ in range(6):
            program.resize(1280, 320)
            reader.read()
            program.resize(1280, 720)
            reader.read()
        print("read the tree %d times, %d nodes in all" % (reader.readings, reader.nodes), flush=True)

        program.check_alive("at the end")
        subprocess.run([close_window, program.window], check=True)
        try:
            code = program.process.wait(timeout=15)
        except subprocess.TimeoutExpired:
            raise Failure("polanica still running 15 s after its window was closed")
        if code != 0:
            raise Failure("polanica closed with %s\n%s" % (describe_exit(code), program.output()))
    finally:
        if program.alive():
            program.process.kill()
            program.process.wait()


def main():
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    try:
        run(*sys.argv[1:])
    except Failure as failure:
        print("FAIL: %s" % failure, file=sys.stderr)
        return 1
    print("ok: polanica survived %d page changes and window resizes under a reading client" % len(tour()))
    return 0


if __name__ == "__main__":
    sys.exit(main())
