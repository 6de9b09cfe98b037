#!/usr/bin/env python3
"""End-to-end cases: runs the built tool on the case tables beside this file and compares its
output file, stdout, stderr and exit status byte for byte.

    python3 tests/e2e/run.py [-k TEXT] [--platform posix|windows] [-j N] [-v] [--tables DIR] PROGRAM [ARGS...]

PROGRAM [ARGS...] is the command prefix that starts the tool, so a Windows build runs as
    run.py --platform windows /usr/lib/wine/wine64 /path/tavrenso.exe
Each case runs in a fresh temporary directory that is its working directory, with relative file
names (Wine maps them like any other), standard input from /dev/null, no controlling terminal and
no TAVRENSO_MESSAGES (unless the case sets it).
"""

import argparse
import concurrent.futures
import glob
import importlib
import os
import select
import shlex
import shutil
import subprocess
import sys
import tempfile
import threading
import time

try:  # POSIX only; without them the terminal cases cannot run, and are skipped
    import fcntl
    import termios
except ImportError:
    fcntl = termios = None

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True  # the tables are imported; leave no __pycache__ in the tree

import caselib  # noqa: E402  (needs HERE on the path)
from caselib import ABSENT, DIR, KEPT, Hardlink, Symlink  # noqa: E402

# Tables are every cases_*.py here, plus the cases that need a pseudo-terminal: the key wait, and
# the messages as a terminal shows them.
TABLES = sorted(glob.glob(os.path.join(HERE, "cases_*.py"))) + [os.path.join(HERE, name)
                                                                 for name in ("pause_tty.py", "screen_tty.py")]

# Cases skipped on the Windows build (run under Wine), and why:
# - tty cases: the key wait there reads the Windows console, which a Unix pseudo-terminal is not;
#   its no-console path is covered by the -p cases that run without a terminal. Cases that only
#   look at a stream on the screen do run: Wine makes a console of a Unix terminal, and writes
#   what the tool writes to that console in the terminal's encoding.
# - posix cases: they name /proc or /dev paths, which a Windows program has no access to; or a
#   file named *, which Windows forbids; or pass file names that are not text in the machine's
#   encoding, which Wine turns into its ANSI code page by the locale, changing them before the
#   tool sees them.
SKIP_REASON = {"tty": "needs a POSIX terminal", "posix": "POSIX paths or byte names"}


# ---------------------------------------------------------------------------- laying out a case

def lay_out(root, files):
    # Targets before the links that point at them.
    ordered = sorted(files.items(), key=lambda kv: isinstance(kv[1], (Symlink, Hardlink)))
    for path, content in ordered:
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        if content is DIR:
            os.mkdir(full)
        elif isinstance(content, Symlink):
            os.symlink(caselib.word_bytes(content.target), full)
        elif isinstance(content, Hardlink):
            os.link(os.path.join(root, caselib.word_bytes(content.target)), full)
        else:
            with open(full, "wb") as f:
                f.write(content)


def path_state(full):
    """What a path holds, following links; a link's own target is part of the state."""
    if not os.path.lexists(full):
        return ("absent",)
    link = os.readlink(full) if os.path.islink(full) else None
    if os.path.isdir(full):
        return ("dir", link)
    try:
        with open(full, "rb") as f:
            return ("file", link, f.read())
    except OSError as e:
        return ("unreadable", link, e.strerror)


def all_paths(root):
    found = set()
    for dirpath, dirnames, filenames in os.walk(root):
        for name in dirnames + filenames:
            found.add(os.path.relpath(os.path.join(dirpath, name), root))
    return found


def expected_paths(c):
    paths = set()
    for path in list(c.files) + ([c.output] if c.out is not ABSENT else []):
        if os.path.isabs(path):
            continue  # a device such as /dev/null, outside the case's directory
        path = os.path.normpath(path)
        while path not in (b"", b"."):
            paths.add(path)
            path = os.path.dirname(path)
    return paths


# ---------------------------------------------------------------------------- running the tool

def environment(c):
    env = {name: value for name, value in os.environ.items() if name != "TAVRENSO_MESSAGES"}
    for name, value in c.env.items():
        if value is None:
            env.pop(name, None)
        else:
            env[name] = value
    return env


def run_plain(c, argv, cwd, timeout):
    try:
        # A session of its own: the tool has no controlling terminal, so /dev/tty cannot open
        # and a pause ends at once instead of hanging the run.
        p = subprocess.run(argv, cwd=cwd, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                           timeout=timeout, start_new_session=os.name == "posix", env=environment(c))
    except subprocess.TimeoutExpired as e:
        return None, e.stdout or b"", e.stderr or b"", [f"no end after {timeout} s (killed)"]
    return p.returncode, p.stdout, p.stderr, []


class _Collector(threading.Thread):
    def __init__(self, stream):
        super().__init__(daemon=True)
        self.stream, self.data = stream, bytearray()

    def run(self):
        for chunk in iter(lambda: os.read(self.stream.fileno(), 4096), b""):
            self.data += chunk


RAW_FLAGS = {"ECHO": termios.ECHO, "ICANON": termios.ICANON, "ISIG": termios.ISIG} if termios else {}


def read_ready(fd, into):
    while select.select([fd], [], [], 0.05)[0]:
        try:
            chunk = os.read(fd, 4096)
        except OSError:  # the terminal's other side is gone
            return
        if not chunk:
            return
        into += chunk


# Wine hides the cursor while it writes to a console on a Unix terminal; that is Wine's, not the tool's.
WINE_CURSOR = (b"\x1b[?25l", b"\x1b[?25h")


def run_under_terminal(c, argv, cwd, timeout):
    """The tool with a pseudo-terminal as its controlling terminal (its stdio stay pipes and
    /dev/null, but for the stream that c.tty.screen puts on the terminal): the prompt must come,
    the tool must wait in raw mode, end on the key, and leave the terminal as it found it with
    nothing of the key unread."""
    problems = []
    master, slave = os.openpty()
    stop = threading.Event()
    screen = bytearray()  # what reaches the terminal: the echo of the typeahead, or a stream of the tool

    def drain_master():  # keeps the terminal's output queue from filling up
        while not stop.is_set():
            read_ready(master, screen)

    drainer = threading.Thread(target=drain_master, daemon=True)
    drainer.start()
    try:
        if c.tty.screen:  # the tool's bytes reach the screen as written, with no LF turned into CR LF
            attrs = termios.tcgetattr(slave)
            attrs[1] &= ~termios.OPOST
            termios.tcsetattr(slave, termios.TCSANOW, attrs)
        cooked = termios.tcgetattr(slave)
        if c.tty.typeahead:
            os.write(master, c.tty.typeahead)

        def take_terminal():
            os.setsid()
            fcntl.ioctl(slave, termios.TIOCSCTTY, 0)

        proc = subprocess.Popen(argv, cwd=cwd, stdin=subprocess.DEVNULL,
                                stdout=slave if c.tty.screen == "out" else subprocess.PIPE,
                                stderr=slave if c.tty.screen == "err" else subprocess.PIPE,
                                preexec_fn=take_terminal, env=environment(c))
        out, err = [_Collector(stream) if stream else None for stream in (proc.stdout, proc.stderr)]
        for collector in (out, err):
            if collector:
                collector.start()
        arrived = screen if c.tty.screen == "err" else err.data  # the standard error seen so far
        deadline = time.monotonic() + timeout
        while len(arrived) < len(c.err) and proc.poll() is None and time.monotonic() < deadline:
            time.sleep(0.01)
        if c.tty.waits:
            time.sleep(0.3)
            if proc.poll() is not None:
                problems.append("ended without waiting for a key")
            else:
                lflag = termios.tcgetattr(slave)[3]
                still_on = [name for name, bit in RAW_FLAGS.items() if lflag & bit]
                if still_on:
                    problems.append("terminal not raw while waiting: " + " ".join(still_on) + " on")
                os.write(master, c.tty.keys)
        try:
            proc.wait(timeout=3)
        except subprocess.TimeoutExpired:
            problems.append("still waiting 3 s after the key" if c.tty.waits else "waited for a key")
            proc.kill()
            proc.wait()
        for collector in (out, err):
            if collector:
                collector.join()
        stop.set()
        drainer.join()
        read_ready(master, screen)  # the last of what the tool wrote to the terminal
        shown = bytes(screen)
        for sequence in WINE_CURSOR:
            shown = shown.replace(sequence, b"")
        stdout = shown if c.tty.screen == "out" else bytes(out.data)
        stderr = shown if c.tty.screen == "err" else bytes(err.data)
        restored = termios.tcgetattr(slave)
        if restored != cooked:
            problems.append("terminal mode not restored: " + describe_mode_change(cooked, restored))
        left = unread_input(slave)
        if left:
            problems.append(f"left unread on the terminal: {left!r}")
        return proc.returncode, stdout, stderr, problems
    finally:
        stop.set()
        drainer.join()
        os.close(slave)
        os.close(master)


def describe_mode_change(before, after):
    names = ["iflag", "oflag", "cflag", "lflag", "ispeed", "ospeed", "cc"]
    changed = [n for n, b, a in zip(names, before, after) if b != a]
    lflag_lost = [n for n, bit in RAW_FLAGS.items() if before[3] & bit and not after[3] & bit]
    return ", ".join(changed) + (" (" + " ".join(lflag_lost) + " off)" if lflag_lost else "")


def unread_input(slave):
    attrs = termios.tcgetattr(slave)
    attrs[3] &= ~termios.ICANON  # a partial line counts as unread too
    attrs[6][termios.VMIN], attrs[6][termios.VTIME] = 0, 0
    termios.tcsetattr(slave, termios.TCSANOW, attrs)
    left = b""
    while select.select([slave], [], [], 0.05)[0]:
        chunk = os.read(slave, 4096)
        if not chunk:
            break
        left += chunk
    return left


# ---------------------------------------------------------------------------- checking

def check_case(c, prefix, timeout, keep):
    root = os.fsencode(tempfile.mkdtemp(prefix="tavrenso-e2e-"))
    try:
        lay_out(root, c.files)
        before = {path: path_state(os.path.join(root, path)) for path in c.files}
        output_before = path_state(os.path.join(root, c.output))
        argv = prefix + c.args
        runner = run_under_terminal if c.tty else run_plain
        try:
            status, stdout, stderr, problems = runner(c, argv, root, timeout)
        except OSError as e:  # a missing or half-written binary: a failed case, not a crash
            return [f"the tool could not be started: {e}"], []
        diffs = []  # (label, expected, got)
        # A failing status with nothing written at all is no outcome the tools have: every
        # failure writes its message. Under Wine it is a program that never started.
        c.silent_failure = status not in (0, None) and not stdout and not stderr
        if status != c.status:
            problems.append(f"exit status: expected {c.status}, got {status}")
        if stdout != c.stdout:
            diffs.append(("stdout", c.stdout, stdout))
        if stderr != c.err:
            diffs.append(("stderr", c.err, stderr))
        problems += check_output(c, root, output_before, diffs)
        for path, was in before.items():
            if os.path.normpath(path) != os.path.normpath(c.output) and path_state(os.path.join(root, path)) != was:
                problems.append(f"{show_name(path)} was changed, and only the output may be")
        for path in sorted(all_paths(root) - expected_paths(c)):
            problems.append(f"{show_name(path)} appeared, and nothing but the output may")
        return problems, diffs
    finally:
        if keep:
            print(f"kept {os.fsdecode(root)} for {c.name}")
        else:
            shutil.rmtree(root, ignore_errors=True)


def check_output(c, root, before, diffs):
    name = show_name(c.output)
    now = path_state(os.path.join(root, c.output))
    if c.out is ABSENT:
        return [] if now == ("absent",) else [f"output {name} exists, and must not"]
    if c.out is KEPT:
        if now == before:
            return []
        if before[0] == now[0] == "file":
            diffs.append((f"output {name} (must be kept as it was)", before[2], now[2]))
            return []
        return [f"output {name} must be kept as it was: was {before[0]}, is {now[0]}"]
    if now[0] != "file":
        return [f"output {name}: expected {len(c.out)} bytes, but it is {now[0]}"]
    if now[2] != c.out:
        diffs.append((f"output {name}", c.out, now[2]))
    return []


def show_name(path):
    return os.fsdecode(path)


# ---------------------------------------------------------------------------- reporting

def char_starts(data):
    """Offsets where a Shift-JIS character begins, walking from the first byte."""
    starts, i = [], 0
    while i < len(data):
        starts.append(i)
        i += 2 if (0x81 <= data[i] <= 0x9F or 0xE0 <= data[i] <= 0xFC) and i + 1 < len(data) else 1
    return starts


def text_column(data, begin, end, starts):
    cells = []
    for i in (s for s in starts if begin <= s < end):
        size = 2 if i + 1 < len(data) and (0x81 <= data[i] <= 0x9F or 0xE0 <= data[i] <= 0xFC) else 1
        piece = data[i:i + size]
        try:
            ch = piece.decode("cp932")
        except UnicodeDecodeError:
            ch = None
        if size == 2 and i + 1 < end and ch is not None:
            cells.append(ch)  # two columns wide, like its two bytes
        elif size == 1 and ch is not None and (0x20 <= piece[0] <= 0x7E or 0xA1 <= piece[0] <= 0xDF):
            cells.append(ch)
        else:
            cells.append("." * min(size, end - i))
    if starts and begin not in starts and begin > 0:
        cells.insert(0, ".")  # the trail byte of a character begun on the row before
    return "".join(cells)


def hex_dump(data, first, indent="      "):
    begin = max(0, first // 16 * 16 - 32)
    end = min(len(data), begin + 256)
    starts = char_starts(data)
    lines = [] if begin == 0 else [indent + f"... {begin} bytes before"]
    for row in range(begin, end, 16):
        chunk = data[row:min(row + 16, end)]
        hexes = " ".join(f"{b:02x}" for b in chunk)
        lines.append(indent + f"{row:06x}  {hexes:<47}  {text_column(data, row, row + len(chunk), starts)}")
    if end < len(data):
        lines.append(indent + f"... {len(data) - end} bytes after")
    if not data:
        lines.append(indent + "(no bytes)")
    return "\n".join(lines)


def readable(data, limit=300):
    text = data.decode("cp932", "backslashreplace")
    return repr(text if len(text) <= limit else text[:limit] + "...")


def report(c, problems, diffs, prefix):
    lines = [f"FAIL {c.table}: {c.name}  ({c.where})",
             "  command: " + " ".join(shlex.quote(os.fsdecode(w)) for w in prefix + c.args)]
    lines += ["  " + p for p in problems]
    for label, expected, got in diffs:
        first = next((i for i, (a, b) in enumerate(zip(expected, got)) if a != b), min(len(expected), len(got)))
        lines.append(f"  {label} differs at byte {first} (expected {len(expected)} bytes, got {len(got)})")
        lines.append(f"    expected: {readable(expected)}")
        lines.append(hex_dump(expected, first))
        lines.append(f"    got:      {readable(got)}")
        lines.append(hex_dump(got, first))
    return "\n".join(lines)


# ---------------------------------------------------------------------------- main

def load_tables(folder=None):
    """The tables beside this file; or, for another program of the family, every cases_*.py in folder
    and its terminal cases, *_tty.py."""
    paths = TABLES
    if folder is not None:
        folder = os.path.abspath(folder)
        sys.path.insert(0, folder)
        paths = sorted(glob.glob(os.path.join(folder, "cases_*.py"))) + sorted(glob.glob(os.path.join(folder, "*_tty.py")))
        if not paths:
            raise SystemExit(f"no cases_*.py in {folder}")
    for path in paths:
        importlib.import_module(os.path.splitext(os.path.basename(path))[0])
    seen = {}
    for c in caselib.CASES:
        key = (c.table, c.name)
        if key in seen:
            raise SystemExit(f"{c.where}: case name already used at {seen[key]}")
        seen[key] = c.where
    return caselib.CASES


def skip_reason(c, platform):
    if c.tty and termios is None:
        return SKIP_REASON["tty"]
    if platform == "windows":
        if c.tty and (c.tty.waits or not c.tty.screen):
            return SKIP_REASON["tty"]
        if c.posix:
            return SKIP_REASON["posix"]
    return None


def main():
    # A failure's report quotes the command line, whose byte words come as surrogate escapes.
    sys.stdout.reconfigure(errors="backslashreplace")
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("-k", action="append", default=[], metavar="TEXT",
                        help="run only cases whose 'table: name' holds TEXT (repeatable, any matches)")
    parser.add_argument("--platform", choices=["posix", "windows"],
                        default=os.environ.get("TAVRENSO_E2E_PLATFORM"),
                        help="the tool's platform (default: $TAVRENSO_E2E_PLATFORM, else windows when the "
                             "command names a .exe, else posix)")
    parser.add_argument("-j", type=int, default=os.cpu_count() or 1, help="cases run at once")
    parser.add_argument("--timeout", type=float, default=20.0, help="seconds one run may take")
    parser.add_argument("--keep", action="store_true", help="keep each case's directory")
    parser.add_argument("-v", action="store_true", help="name every case run")
    parser.add_argument("--tables", metavar="DIR",
                        help="run the tables cases_*.py of DIR (another program's) instead of tavrenso's")
    parser.add_argument("program", nargs=argparse.REMAINDER, help="the command that starts the tool")
    options = parser.parse_args()
    if not options.program:
        parser.error("the command that starts the tool is missing")
    prefix = [os.fsencode(os.path.abspath(options.program[0]) if os.path.exists(options.program[0])
                          else options.program[0])]
    prefix += [os.fsencode(os.path.abspath(w) if os.path.isfile(w) else w) for w in options.program[1:]]
    platform = options.platform or ("windows" if any(w.lower().endswith(b".exe") for w in prefix) else "posix")

    chosen = [c for c in load_tables(options.tables)
              if not options.k or any(k.lower() in f"{c.table}: {c.name}".lower() for k in options.k)]
    skipped = [c for c in chosen if skip_reason(c, platform)]
    to_run = [c for c in chosen if not skip_reason(c, platform)]
    plain = [c for c in to_run if not c.tty]
    # Terminal cases fork with a preexec hook, which must not race with other threads: run last, alone.
    terminal = [c for c in to_run if c.tty]

    if platform == "windows" and to_run:
        # Wine builds its prefix on the first start; cases started together would race on that
        # and fail with Wine's own messages. One start beforehand, its result unused.
        subprocess.run(prefix, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       timeout=120, cwd=tempfile.gettempdir())
    results = {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, options.j)) as pool:
        futures = {pool.submit(check_case, c, prefix, options.timeout, options.keep): c for c in plain}
        for future in concurrent.futures.as_completed(futures):
            results[id(futures[future])] = future.result()
    if platform == "windows":
        # Seen under load: Wine now and then fails to start a program, which then exits with 1
        # and writes nothing. Such a case runs once more, alone; a real failure fails again.
        for c in plain:
            problems, diffs = results[id(c)]
            if (problems or diffs) and getattr(c, "silent_failure", False):
                print(f"note: {c.name}: nothing written and status {c.status} expected; run once more", flush=True)
                results[id(c)] = check_case(c, prefix, options.timeout, options.keep)
    for c in terminal:
        results[id(c)] = check_case(c, prefix, options.timeout, options.keep)

    failed = 0
    for c in to_run:
        problems, diffs = results[id(c)]
        if problems or diffs:
            failed += 1
            print(report(c, problems, diffs, prefix), flush=True)
        elif options.v:
            print(f"ok   {c.table}: {c.name}")
    reasons = sorted({skip_reason(c, platform) for c in skipped})
    if skipped:
        print(f"{len(skipped)} skipped on {platform} ({'; '.join(reasons)})")
    print(f"{len(to_run) - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
