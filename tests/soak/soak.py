#!/usr/bin/env python3
"""Drives the real demonstration program with random input for a long time.

Runs on an X display (soak.sh starts one under Xvfb). Clicks and drags over
the whole window, drags the indicator about, types texts in many scripts (some
thousands of characters long) and raises error boxes; samples the program's
resident memory as it goes. Fails when the program dies, stops answering (an
error box does not come or does not go) or its memory still grows after the
warm-up. Closes it with its own button at the end and wants exit code 0.
"""

import argparse
import csv
import os
import random
import signal
import subprocess
import sys
import time

# The window's client area (demo/FormTest2.form): 358 x 618.
WIDTH, HEIGHT = 358, 618
CLOSE_BUTTON = (104, 568, 105, 22)    # never clicked before the end
CHANGE_BUTTON = (32, 248, 105, 22)    # clicked only when the edit's text is known
EDIT_CENTRE = (82, 227)
TRACK_BAR = (16, 536, 313, 20)
INDICATOR_SIZE = (100, 80)
# The indicator is dragged only within this band, so it never covers the
# controls below it and a click meant for them still reaches them.
INDICATOR_BAND = (0, 0, WIDTH - INDICATOR_SIZE[0], 120)
BELOW_BAND = 210
SHORT_TEXT = 40

SCRIPTS = {
    "latin": (0x21, 0x7E),
    "latin1": (0xC0, 0xFF),
    "cyrillic": (0x410, 0x44F),
    "greek": (0x391, 0x3C9),
    "hebrew": (0x5D0, 0x5EA),
    "arabic": (0x621, 0x64A),
    "devanagari": (0x905, 0x939),
    "thai": (0xE01, 0xE2E),
    "hangul": (0xAC00, 0xAC00 + 2000),
    "cjk": (0x4E00, 0x4E00 + 3000),
    "emoji": (0x1F600, 0x1F64F),
}


def inside(point, rect, margin=6):
    x, y = point
    rx, ry, rw, rh = rect
    return rx - margin <= x < rx + rw + margin and ry - margin <= y < ry + rh + margin


class Failure(Exception):
    pass


class Soak:
    def __init__(self, args):
        self.args = args
        self.rng = random.Random(args.seed)
        self.indicator = [16, 17]
        self.process = None
        self.clipboard = None
        # Qt's line edit keeps one undo step per character inserted or removed,
        # for as long as the edit lives and nothing sets its text by program:
        # memory that grows with what was typed, not with time. Undoing the
        # last entry before the next one (2 steps: its removal and its text;
        # one more is harmless) lets Qt drop it, so the history stays one entry
        # long and what remains is everything else the program holds.
        self.undo = [] if args.keep_undo else ["ctrl+z"] * 3
        self.events = 0
        self.samples = []

    # --- the program -----------------------------------------------------
    def start(self):
        command = self.args.wrap.split() + [self.args.program] if self.args.wrap else [self.args.program]
        self.log = open(os.path.join(self.args.work, "program.log"), "w")
        self.process = subprocess.Popen(command, stdout=self.log, stderr=subprocess.STDOUT)
        found = self.xdotool("search", "--sync", "--onlyvisible", "--name", "^Form1$", timeout=120)
        self.window = found.split()[0]
        # The program's own pid, also when it runs under a wrapper.
        self.pid = int(self.xdotool("getwindowpid", self.window))
        geometry = dict(line.split("=") for line in
                        self.xdotool("getwindowgeometry", "--shell", self.window).split())
        self.origin = (int(geometry["X"]), int(geometry["Y"]))

    def alive(self):
        if self.process.poll() is not None:
            raise Failure(f"the program ended after {self.events} events with code "
                          f"{self.process.returncode}")

    def rss_kb(self):
        with open(f"/proc/{self.pid}/status") as status:
            for line in status:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
        raise Failure("no VmRSS")

    def xdotool(self, *arguments, timeout=60):
        try:
            done = subprocess.run(["xdotool", *arguments], capture_output=True, text=True,
                                  timeout=timeout)
        except subprocess.TimeoutExpired:
            raise Failure(f"xdotool {arguments[0]} took over {timeout} s after {self.events} events")
        if done.returncode != 0:
            raise Failure(f"xdotool {' '.join(arguments[:3])}: {done.stderr.strip()}")
        return done.stdout

    def error_boxes(self):
        done = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^sevseg-demo$"],
                              capture_output=True, text=True, timeout=60)
        return done.stdout.split()

    # --- events, as xdotool commands ------------------------------------------
    def at(self, x, y):
        # Not mousemove --sync: the X server keeps fake events in order anyway,
        # and --sync waits for seconds now and then.
        return ["mousemove", str(self.origin[0] + x), str(self.origin[1] + y)]

    def safe_point(self, top=0):
        while True:
            point = (self.rng.randrange(WIDTH), self.rng.randrange(top, HEIGHT))
            if not inside(point, CLOSE_BUTTON) and not inside(point, CHANGE_BUTTON):
                return point

    def click(self):
        x, y = self.safe_point(top=BELOW_BAND)
        button = self.rng.choice(["1", "1", "1", "4", "5"])  # 4 and 5 turn the wheel
        # Not xdotool's click, which sleeps 100 ms after every click.
        press = ["mousedown", button, "mouseup", button]
        return self.at(x, y) + press * (2 if self.rng.random() < 0.1 else 1)

    def drag(self, start, end, steps):
        commands = self.at(*start) + ["mousedown", "1"]
        for i in range(1, steps + 1):
            commands += self.at(start[0] + (end[0] - start[0]) * i // steps,
                                start[1] + (end[1] - start[1]) * i // steps)
        return commands + ["mouseup", "1"]

    def drag_anything(self):
        return self.drag(self.safe_point(top=BELOW_BAND), self.safe_point(top=BELOW_BAND),
                         self.rng.randint(1, 8))

    def drag_track_bar(self):
        x, y, w, h = TRACK_BAR
        return self.drag((self.rng.randrange(x, x + w), y + h // 2),
                         (self.rng.randrange(x - 20, x + w + 20), y + h // 2), self.rng.randint(1, 6))

    def drag_indicator(self):
        grab = (self.rng.randrange(5, INDICATOR_SIZE[0] - 5), self.rng.randrange(5, INDICATOR_SIZE[1] - 5))
        bx, by, bw, bh = INDICATOR_BAND
        target = [self.rng.randint(bx, bx + bw), self.rng.randint(by, by + bh)]
        start = (self.indicator[0] + grab[0], self.indicator[1] + grab[1])
        end = (target[0] + grab[0], target[1] + grab[1])
        self.indicator = target
        return self.drag(start, end, self.rng.randint(1, 10))

    def text(self, length):
        chosen = self.args.scripts.split(",") if self.args.scripts else sorted(SCRIPTS)
        scripts = self.rng.sample(chosen, self.rng.randint(1, min(3, len(chosen))))
        chars = []
        for _ in range(length):
            low, high = SCRIPTS[self.rng.choice(scripts)]
            chars.append(chr(self.rng.randint(low, high)))
        return "".join(chars)

    def text_length(self):
        return self.rng.randint(1, SHORT_TEXT) if self.rng.random() < 0.7 else \
            self.rng.randint(SHORT_TEXT + 1, self.args.max_text)

    def enter_text(self, text):
        """Replaces the edit's text: short ones typed key by key, long ones pasted,
        since the edit lays its whole text out again after every key."""
        select = self.at(*EDIT_CENTRE) + ["mousedown", "1", "mouseup", "1", "key",
                                          "--clearmodifiers", *self.undo, "ctrl+a"]
        if len(text) <= SHORT_TEXT:
            # type takes the rest of the line, so it ends a batch.
            self.xdotool(*select, "BackSpace", "type", "--delay", "0", "--", text)
            return
        # xclip serves the text until it is stopped; one at a time, each
        # stopped and reaped here before the next.
        self.stop_clipboard()
        self.clipboard = subprocess.Popen(["xclip", "-quiet", "-selection", "clipboard"],
                                          stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                                          stderr=subprocess.DEVNULL)
        self.clipboard.stdin.write(text.encode())
        self.clipboard.stdin.close()
        time.sleep(0.02)  # for xclip to take the selection
        self.xdotool(*select, "key", "--clearmodifiers", "ctrl+v")

    def stop_clipboard(self):
        if self.clipboard:
            self.clipboard.terminate()
            self.clipboard.wait()
            self.clipboard = None

    def press_change(self):
        self.xdotool(*self.at(CHANGE_BUTTON[0] + 50, CHANGE_BUTTON[1] + 11), "mousedown", "1",
                     "mouseup", "1")

    def set_value(self):
        self.enter_text(str(self.rng.randint(-200, 200)))
        self.press_change()

    def error_box(self):
        """A text that is no integer, Изменить, and the box must come and go."""
        self.enter_text("?" + self.text(self.text_length()))
        self.press_change()
        deadline = time.monotonic() + self.args.hang_seconds
        while not self.error_boxes():
            self.alive()
            if time.monotonic() > deadline:
                raise Failure(f"no error box {self.args.hang_seconds} s after a bad text "
                              f"({self.events} events): the program hangs")
            time.sleep(0.05)
        self.dismiss_error_boxes()

    def dismiss_error_boxes(self):
        """Return to each box until none is left. The focus goes to the box
        first: without a window manager nothing else gives it the keyboard."""
        deadline = time.monotonic() + self.args.hang_seconds
        while boxes := self.error_boxes():
            self.alive()
            if time.monotonic() > deadline:
                raise Failure(f"an error box stays {self.args.hang_seconds} s after Return "
                              f"({self.events} events): the program hangs")
            subprocess.run(["xdotool", "windowfocus", boxes[-1], "key", "Return"],
                           capture_output=True, timeout=60)
            for _ in range(20):
                if boxes[-1] not in self.error_boxes():
                    break
                time.sleep(0.05)

    # --- the run ---------------------------------------------------------------
    def sample(self):
        self.alive()
        self.samples.append((self.events, self.rss_kb()))

    def run(self):
        self.started = time.monotonic()
        self.start()
        self.sample()
        moves = [(self.click, 45), (self.drag_anything, 15), (self.drag_track_bar, 10),
                 (self.drag_indicator, 15)]
        kinds, weights = zip(*moves)
        next_sample = self.args.sample_every
        batch = []
        while self.events < self.args.events:
            roll = self.rng.random()
            if roll < 0.02:
                if batch:
                    self.xdotool(*batch)
                    batch = []
                self.error_box()
            elif roll < 0.05:
                self.set_value()
            elif roll < 0.15:
                if batch:
                    self.xdotool(*batch)
                    batch = []
                self.enter_text(self.text(self.text_length()))
            else:
                batch += self.rng.choices(kinds, weights)[0]()
                if len(batch) > 400:
                    self.xdotool(*batch)
                    batch = []
            self.events += 1
            if self.events >= next_sample:
                if batch:
                    self.xdotool(*batch)
                    batch = []
                self.error_box()  # also shows that the program still answers
                self.sample()
                next_sample += self.args.sample_every
                if self.args.verbose:
                    print(f"{self.events} events: {self.samples[-1][1]} kB, "
                          f"{time.monotonic() - self.started:.0f} s", flush=True)
        self.close()

    def close(self):
        self.dismiss_error_boxes()
        self.xdotool(*self.at(CLOSE_BUTTON[0] + 52, CLOSE_BUTTON[1] + 11), "mousedown", "1",
                     "mouseup", "1")
        try:
            code = self.process.wait(timeout=60)
        except subprocess.TimeoutExpired:
            raise Failure("the program did not end after Закрыть")
        if code != 0:
            raise Failure(f"the program ended with code {code}")

    def verdict(self):
        """Peak memory over the last fifth of the run against the fifth after
        the warm-up: a program that has levelled off does not climb between them."""
        total = self.args.events
        warm = total * self.args.warm_up
        early = [kb for n, kb in self.samples if warm < n <= warm + total / 5]
        late = [kb for n, kb in self.samples if n > total * 4 / 5]
        if not early or not late:
            raise Failure("too few samples: raise --events or lower --sample-every")
        growth = max(late) - max(early)
        print(f"soak: {self.events} events; resident memory {self.samples[0][1]} kB at start, "
              f"{max(early)} kB peak after the warm-up, {max(late)} kB peak at the end, "
              f"{self.samples[-1][1]} kB last")
        if growth > self.args.tolerance_kb:
            raise Failure(f"memory still grows after the warm-up: +{growth} kB "
                          f"(tolerance {self.args.tolerance_kb} kB)")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("program")
    parser.add_argument("--events", type=int, default=100000)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--work", default="soak-work", help="folder for the log and samples")
    parser.add_argument("--sample-every", type=int, default=500)
    parser.add_argument("--warm-up", type=float, default=0.2, help="fraction of the events")
    # The heap's high-water mark keeps creeping up after the warm-up: it is set
    # by the largest text an error box has laid out so far (a running maximum
    # over random texts, which rises ever more slowly), and freed pages stay
    # with the process. At 100,000 events that came to 2 MB with no
    # allocation left behind; a leak of some 70 bytes an event still shows.
    parser.add_argument("--tolerance-kb", type=int, default=4096)
    parser.add_argument("--max-text", type=int, default=4000)
    parser.add_argument("--hang-seconds", type=int, default=30)
    parser.add_argument("--wrap", default="", help="a command to run the program under, "
                        "e.g. 'heaptrack -o soak-work/heap'")
    parser.add_argument("--scripts", default="",
                        help="comma-separated scripts to type in (default all): " +
                        ", ".join(sorted(SCRIPTS)))
    parser.add_argument("--keep-undo", action="store_true",
                        help="let the edit's undo history grow with every text entered")
    parser.add_argument("--verbose", action="store_true")
    args = parser.parse_args()
    unknown = [name for name in args.scripts.split(",") if args.scripts and name not in SCRIPTS]
    if unknown:
        parser.error("unknown script: " + ", ".join(unknown))
    os.makedirs(args.work, exist_ok=True)
    soak = Soak(args)
    try:
        try:
            soak.run()
        finally:
            with open(os.path.join(args.work, "rss.csv"), "w", newline="") as out:
                csv.writer(out).writerows([("events", "rss_kb"), *soak.samples])
        soak.verdict()
    except Failure as failure:
        print(f"soak: FAILED: {failure}", file=sys.stderr)
        subprocess.run(["import", "-window", "root", os.path.join(args.work, "failure.png")],
                       capture_output=True, timeout=60)
        return 1
    finally:
        # Also on SIGTERM (see below) or an error: nothing of the soak's outlives it.
        soak.stop_clipboard()
        if soak.process and soak.process.poll() is None:
            soak.process.kill()
            soak.process.wait()
    print("soak: passed")
    return 0


if __name__ == "__main__":
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    sys.exit(main())
