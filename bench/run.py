#!/usr/bin/env python3
"""Benchmark of tavrenso against the programs users would pick instead, and against the copy limit.

    bench/run.py [SIZE_MB] [--rounds N] [--no-peers]   workloads A and B (default 512 MB, 5 rounds)
    bench/run.py --sizes [--rounds N]                  the tool alone on A at 16, 128 and 1024 MB
    bench/run.py --baseline REV                        TAVRENSO_THREADS=1 and start-up against commit REV
    bench/run.py 1000 --no-peers                       tool, limit, check and back on 1 GB of A and B
    bench/run.py [SIZE_MB] --groups [--rounds N]       workload G alone: groups against one layout

Builds the Release tool, tavrenso-check and tavrenso-back (build-release/ at the top of the repository)
and the limit program, writes the workloads into a temporary folder under /tmp, checks that the peers'
outputs equal the tool's byte for byte and that tavrenso-back's lines of the tool's records give the tool
the same records, then runs the commands interleaved (tool, limit, check, back, perl, mawk, gawk, the tool
at each thread count, the tool with --from utf-8 on the same lines in UTF-8, tool, ...) and prints the
medians of wall time, MB/s (10^6 bytes of input per second; tavrenso-back's input is the tool's records),
each command's time relative to the tool, the tool's relative to the limit and the check's relative to
the tool, and peak RSS (from /usr/bin/time), then the thread table: the tool with TAVRENSO_THREADS at 1, 2,
4, 8 and every usable core, its speed-up over one thread and its time over the limit's; then the UTF-8
table: --from utf-8 against the Shift-JIS run, on the threads the tool chooses and on one, against the
goals (UTF8_GOALS). Callgrind counts the instructions per input byte of the tool on 2 MB of A and of
tavrenso-back on the records made of them, and those of --from utf-8 on 2 MB of B in UTF-8 against B.
After A and B (or alone, with --groups), workload G: a file of header, data and trailer groups under
its four layouts with =count and =sum, against the same bytes under one layout (the data layout's items,
no layout lines) and under [*] alone, on the threads the tool chooses and on one, interleaved, with the
goal (GROUPS_GOAL) and the callgrind instructions of each on 4 MB.
The temporary folder is removed at the end (--keep leaves it).

--sizes runs the tool on one thread and on every usable core, for time per GB and peak RSS.
--baseline builds commit REV of this repository (into build-baseline/) and compares it with the
tree: callgrind instructions of TAVRENSO_THREADS=1 on 4 MB of A and of B (the sequential path must
not change), and the start-up on a 1 KB input (instructions, and the median wall time of many
interleaved runs, the tool's own choice of threads).
"""

import argparse
import os
import platform
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

BENCH = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(BENCH)
BUILD = os.path.join(ROOT, "build-release")
TOOL = os.path.join(BUILD, "tavrenso")
CHECK = os.path.join(BUILD, "tavrenso-check")
BACK = os.path.join(BUILD, "tavrenso-back")
# The tool's own choice of threads unless a command sets one.
ENV = {k: v for k, v in os.environ.items() if not k.startswith("TAVRENSO_")}
ENV["LC_ALL"] = "C"
CORES = len(os.sched_getaffinity(0))
THREAD_COUNTS = sorted({1, 2, 4, 8, CORES})
TIME = "/usr/bin/time"                 # Debian package time
GROUP_RECORD = 120                     # workload G's record length (gen.py G_RECORD)
# --from utf-8 on a workload's lines in UTF-8: at most this many times the time of the same
# lines from Shift-JIS (A is ASCII, the same bytes; B's text takes 1.4 times the bytes).
UTF8_GOALS = {"A": 1.1, "B": 1.5}
# Workload G under its layouts (counts and sums made and checked): at most this many times the time
# of the same bytes under one layout, on one thread and on the threads the tool chooses.
GROUPS_GOAL = 1.2


def die(message):
    sys.exit("run.py: " + message)


def run_quietly(argv, what):
    done = subprocess.run(argv, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    if done.returncode != 0:
        sys.stdout.write(done.stdout.decode(errors="replace"))
        die(what + " failed")


def build_tool(source, build, *options, targets=("tavrenso",)):
    run_quietly(["cmake", "-S", source, "-B", build, "-DCMAKE_BUILD_TYPE=Release", *options], "cmake configure")
    run_quietly(["cmake", "--build", build, "--target", *targets, "-j", str(os.cpu_count() or 2)],
                "cmake build")
    return os.path.join(build, "tavrenso")


def build(work):
    build_tool(ROOT, BUILD, targets=("tavrenso", "tavrenso-check", "tavrenso-back"))
    limit = os.path.join(work, "limit")
    run_quietly(["gcc", "-O2", "-o", limit, os.path.join(BENCH, "limit.c")], "building limit.c")
    return limit


def generate(workload, size_mb, folder, utf8=False):
    """The workload's input and definition; with utf8, input-utf8.csv beside them (gen.py --utf-8)."""
    run_quietly([sys.executable, os.path.join(BENCH, "gen.py"), workload, str(size_mb), folder] +
                (["--utf-8"] if utf8 else []), "gen.py " + workload)
    data = os.path.join(folder, "input.csv")
    definition = os.path.join(folder, "def.txt")
    return data, definition


def record_length(definition):
    total = 0
    with open(definition, "rb") as f:
        for line in f:
            if not line.startswith(b"#"):
                total += int(line.split(b",")[1])
    return total + 2                                  # CR LF


def count_lines(path):
    lines = 0
    with open(path, "rb") as f:
        while True:
            block = f.read(1 << 22)
            if not block:
                return lines
            lines += block.count(b"\n")


def timed(argv, stdout_path, rss_path, env=None):
    """Runs argv; returns (seconds, peak RSS in KiB, exit status).

    The peak RSS comes from /usr/bin/time, not from our own wait4: Linux keeps a process's
    high-water mark across exec, so a child forked from this Python would report Python's size.
    """
    argv = [TIME, "-f", "%M", "-o", rss_path] + argv
    out = open(stdout_path, "wb") if stdout_path else subprocess.DEVNULL
    try:
        start = time.perf_counter()
        status = subprocess.call(argv, stdout=out, stderr=subprocess.DEVNULL, env=dict(ENV, **(env or {})))
        seconds = time.perf_counter() - start
    finally:
        if stdout_path:
            out.close()
    with open(rss_path) as f:
        rss = int(f.read().split()[-1])
    return seconds, rss, status


class Command:
    """One contender: its argv and where its output goes (a file argument or its stdout)."""

    def __init__(self, name, argv, output, to_stdout=False, statuses=(0,), env=None, utf8=False):
        self.name, self.argv, self.output, self.to_stdout, self.env = name, argv, output, to_stdout, env
        self.statuses = statuses
        self.utf8 = utf8                              # the tool on the UTF-8 lines: the UTF-8 table
        self.seconds, self.rss = [], []

    def run(self):
        if os.path.exists(self.output):
            os.unlink(self.output)                    # no truncation of a big file inside the timing
        seconds, rss, status = timed(self.argv, self.output if self.to_stdout else None,
                                     self.output + ".rss", self.env)
        if status not in self.statuses:
            die("%s exited with status %d" % (self.name, status))
        return seconds, rss


def workload_commands(workload, data, definition, limit, work, expected_bytes, peers):
    out = lambda name: os.path.join(work, "out-%s-%s" % (workload, name))
    quote = ["-q"] if workload == "B" else []
    tool = lambda name: [TOOL] + quote + ["-f", definition, data, out(name)]
    utf8_tool = lambda name: [TOOL] + quote + ["--from", "utf-8", "-f", definition, utf8_path(data), out(name)]
    commands = [
        Command("tavrenso", tool("tool"), out("tool")),
        Command("limit", [limit, data, out("limit"), str(expected_bytes)], out("limit")),
        # The check reads the same input and writes its report; status 1: the workloads cut on purpose.
        Command("check", [CHECK] + quote + ["-f", definition, data, out("tool")], out("check"), to_stdout=True,
                statuses=(0, 1)),
        # The reverse: the tool's records (kept apart by check_outputs) back to text.
        Command("back", [BACK] + quote + ["-f", definition, records_path(work, workload), out("back")],
                out("back")),
    ]
    commands += [Command("threads=%d" % n, tool("t%d" % n), out("t%d" % n), env={"TAVRENSO_THREADS": str(n)})
                 for n in THREAD_COUNTS]
    # The same lines in UTF-8: as the tool chooses its threads, and on one (against threads=1).
    commands += [Command("utf-8", utf8_tool("u8"), out("u8"), utf8=True),
                 Command("utf-8 t=1", utf8_tool("u8t1"), out("u8t1"), env={"TAVRENSO_THREADS": "1"}, utf8=True)]
    if workload != "A" or not peers:
        return commands
    awk = os.path.join(BENCH, "peer.awk")
    peers = [("perl", ["perl", os.path.join(BENCH, "peer.pl"), definition, data]),
             ("mawk", ["mawk", "-f", awk, "-v", "def=" + definition, data]),
             ("gawk", ["gawk", "-f", awk, "-v", "def=" + definition, data])]
    for name, argv in peers:
        if shutil.which(argv[0]):
            commands.append(Command(name, argv, out(name), to_stdout=True))
        else:
            print("  %s: not installed, left out (apt-get install %s)" % (name, argv[0]))
    return commands


def utf8_path(data):
    return os.path.join(os.path.dirname(data), "input-utf8.csv")


def records_path(work, workload):
    return os.path.join(work, "records-%s" % workload)


def check_back(back, tool, records):
    """tavrenso-back's lines must give the tool the same records again."""
    again = tool.output + ".again"
    argv = [TOOL] + [w for w in tool.argv[1:] if w == "-q"] + ["-f", back.argv[-3], back.output, again]
    status = subprocess.call(argv, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=ENV)
    same = status == 0 and subprocess.call(["cmp", "-s", records, again]) == 0
    print("  back: %d bytes of lines, %s" % (
        os.path.getsize(back.output), "read back by tavrenso as the same records" if same else "ROUND TRIP DIFFERS"))
    os.unlink(again)


def check_outputs(commands, expected_bytes):
    """The first run of each command warms the page cache and gives the outputs to compare."""
    tool = commands[0]
    tool.run()
    size = os.path.getsize(tool.output)
    print("  tavrenso: exit 0, %d bytes (%s)" % (
        size, "as expected" if size == expected_bytes else "EXPECTED %d" % expected_bytes))
    back = next(c for c in commands if c.name == "back")
    shutil.copyfile(tool.output, back.argv[-2])
    for command in commands[1:]:
        command.run()
        if command.name in ("limit", "check"):
            continue
        if command is back:
            check_back(back, tool, back.argv[-2])
            continue
        if command.name.startswith("threads="):
            same = subprocess.run(["cmp", "-s", tool.output, command.output]).returncode == 0
            if not same:
                print("  %s: output DIFFERS from the tool's" % command.name)
            continue
        same = subprocess.run(["cmp", tool.output, command.output], stdout=subprocess.PIPE,
                              stderr=subprocess.STDOUT)
        verdict = "identical to the tool's" if same.returncode == 0 else \
            "DIFFERS: " + same.stdout.decode(errors="replace").strip()
        print("  %s: output %s" % (command.name, verdict))
    return size == expected_bytes


def measure(commands, rounds):
    for _ in range(rounds):
        for command in commands:
            seconds, rss = command.run()
            command.seconds.append(seconds)
            command.rss.append(rss)
    for command in commands:
        os.unlink(command.output)


def print_table(commands, input_bytes, record_bytes):
    tool = commands[0]
    tool_time = statistics.median(tool.seconds)
    limit_time = statistics.median(commands[1].seconds)
    print("  %-11s %9s %9s %10s %12s" % ("command", "median s", "MB/s", "time/tool", "peak RSS"))
    for command in commands:
        if command.name.startswith("threads=") or command.utf8:
            continue
        median = statistics.median(command.seconds)
        ratio = "%.2f" % (median / tool_time)
        read = record_bytes if command.name == "back" else input_bytes
        print("  %-11s %9.3f %9.1f %10s %8.2f MiB" % (
            command.name, median, read / median / 1e6, ratio, max(command.rss) / 1024))
    print("  tavrenso / limit: %.2f (time of the tool, on the threads it chooses, over the time of the "
          "copy limit)" % (tool_time / limit_time))
    check = next(c for c in commands if c.name == "check")
    print("  check / tavrenso: %.2f (time of tavrenso-check over the time of the conversion)" %
          (statistics.median(check.seconds) / tool_time))
    print("  back: tavrenso-back on the tool's records (%.1f MB, its MB/s counts them)" % (record_bytes / 1e6))
    threads = [c for c in commands if c.name.startswith("threads=")]
    one = statistics.median(threads[0].seconds)
    print("  %-11s %9s %9s %10s %10s %12s   (%d cores usable)" % (
        "threads", "median s", "MB/s", "speed-up", "time/limit", "peak RSS", CORES))
    for command in threads:
        median = statistics.median(command.seconds)
        label = command.name.split("=")[1] + (" (all)" if command.name == "threads=%d" % CORES else "")
        print("  %-11s %9.3f %9.1f %9.2fx %10.2f %8.2f MiB" % (
            label, median, input_bytes / median / 1e6, one / median, median / limit_time,
            max(command.rss) / 1024))


def print_utf8_table(commands, workload, input_bytes, utf8_bytes):
    """--from utf-8 on the UTF-8 lines against the same lines from Shift-JIS, with the goal."""
    goal = UTF8_GOALS[workload]
    pairs = [("auto", commands[0], next(c for c in commands if c.name == "utf-8")),
             ("1", next(c for c in commands if c.name == "threads=1"),
              next(c for c in commands if c.name == "utf-8 t=1"))]
    print("  UTF-8 input: --from utf-8 on the same lines in UTF-8 (%.1f MB for %.1f MB of Shift-JIS), goal: "
          "at most %.1f times the Shift-JIS run" % (utf8_bytes / 1e6, input_bytes / 1e6, goal))
    print("  %-11s %9s %9s %10s %12s %12s" % ("threads", "sjis s", "utf-8 s", "utf-8/sjis", "sjis RSS",
                                               "utf-8 RSS"))
    for label, sjis, utf8 in pairs:
        ratio = statistics.median(utf8.seconds) / statistics.median(sjis.seconds)
        print("  %-11s %9.3f %9.3f %10.2f %8.2f MiB %8.2f MiB   %s" % (
            label, statistics.median(sjis.seconds), statistics.median(utf8.seconds), ratio,
            max(sjis.rss) / 1024, max(utf8.rss) / 1024, "goal met" if ratio <= goal else "GOAL NOT MET"))


def instructions_per_byte(work):
    if not shutil.which("valgrind"):
        print("  valgrind: not installed, no instruction count")
        return
    folder = os.path.join(work, "small")
    data, definition = generate("A", 2, folder)
    records = os.path.join(folder, "records")
    report = os.path.join(folder, "callgrind.out")
    count = instructions([TOOL, "-f", definition, data, records], report)
    size = os.path.getsize(data)
    print("  callgrind on %.1f MB of A, one thread: %d instructions, %.2f per input byte" % (
        size / 1e6, count, count / size))
    count = instructions([BACK, "-f", definition, records, os.path.join(folder, "lines")], report)
    size = os.path.getsize(records)
    print("  callgrind, tavrenso-back on its %.1f MB of records: %d instructions, %.2f per input byte" % (
        size / 1e6, count, count / size))
    shutil.rmtree(folder)
    data, definition = generate("B", 2, folder, utf8=True)
    counts = [instructions([TOOL, "-q"] + words + ["-f", definition, path, records], report)
              for words, path in (([], data), (["--from", "utf-8"], utf8_path(data)))]
    print("  callgrind on %.1f MB of B, one thread: %d instructions from Shift-JIS, %d with --from utf-8 on "
          "its %.1f MB in UTF-8 (%.2f times)" % (os.path.getsize(data) / 1e6, counts[0], counts[1],
                                                  os.path.getsize(utf8_path(data)) / 1e6, counts[1] / counts[0]))
    shutil.rmtree(folder)


def instructions(argv, report):
    """Callgrind's instruction count of one run, on one thread (valgrind runs threads one at a time)."""
    done = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=" + report] + argv,
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=dict(ENV, TAVRENSO_THREADS="1"))
    if done.returncode != 0:
        sys.stdout.write(done.stdout.decode(errors="replace"))
        die("callgrind failed")
    with open(report) as f:
        return int(re.search(r"^(?:summary|totals):\s*(\d+)", f.read(), re.M).group(1))


def groups(size_mb, rounds, work):
    """Workload G: the groups' four layouts against the same bytes under one layout."""
    folder = os.path.join(work, "G")
    data, _ = generate("G", size_mb, folder)
    input_bytes = os.path.getsize(data)
    lines = count_lines(data)
    expected = lines * (GROUP_RECORD + 2)             # every record 120 bytes, CR LF
    definitions = [("groups", "def.txt"), ("one", "def-one.txt"), ("[*]", "def-star.txt")]
    print("\nWorkload G: %.1f MB input, %d lines, %.1f MB output, %d rounds" % (
        input_bytes / 1e6, lines, expected / 1e6, rounds))
    commands = []
    for threads in ("auto", "1"):
        for name, file in definitions:
            out = os.path.join(folder, "out-%s-%s" % (file, threads))
            commands.append(Command("%s t=%s" % (name, threads),
                                    [TOOL, "-f", os.path.join(folder, file), data, out], out,
                                    env=None if threads == "auto" else {"TAVRENSO_THREADS": "1"}))
    for command in commands:
        command.run()                                 # warm-up, and the outputs to compare
        size = os.path.getsize(command.output)
        if size != expected:
            die("%s wrote %d bytes, expected %d" % (command.name, size, expected))
    for name, _ in definitions:
        same = subprocess.call(["cmp", "-s", commands[[c.name for c in commands].index(name + " t=auto")].output,
                                commands[[c.name for c in commands].index(name + " t=1")].output]) == 0
        print("  %s: exit 0, %d bytes, %s" % (name, expected, "the same on threads as on one" if same else
                                              "THREADS DIFFER FROM ONE THREAD"))
    measure(commands, rounds)
    median = {c.name: statistics.median(c.seconds) for c in commands}
    print("  %-12s %9s %9s %12s %12s" % ("definition", "median s", "MB/s", "/ one", "peak RSS"))
    for command in commands:
        one = median["one t=" + command.name.split("t=")[1]]
        print("  %-12s %9.3f %9.1f %12.2f %8.2f MiB" % (command.name, median[command.name],
                                                      input_bytes / median[command.name] / 1e6,
                                                      median[command.name] / one, max(command.rss) / 1024))
    for threads in ("auto", "1"):
        ratio = median["groups t=" + threads] / median["one t=" + threads]
        print("  groups / one, threads %s: %.2f (goal: at most %.1f) %s" % (
            threads, ratio, GROUPS_GOAL, "goal met" if ratio <= GROUPS_GOAL else "GOAL NOT MET"))
    shutil.rmtree(folder)
    if not shutil.which("valgrind"):
        return
    data, _ = generate("G", 4, folder)
    counts = {name: instructions([TOOL, "-f", os.path.join(folder, file), data, os.path.join(folder, "out")],
                                 os.path.join(folder, "cg")) for name, file in definitions}
    print("  callgrind on %.1f MB of G, one thread: groups %d, one layout %d, [*] %d instructions; "
          "groups / one %.3f, [*] / one %.3f" % (
              os.path.getsize(data) / 1e6, counts["groups"], counts["one"], counts["[*]"],
              counts["groups"] / counts["one"], counts["[*]"] / counts["one"]))
    shutil.rmtree(folder)


def machine():
    model = ""
    try:
        with open("/proc/cpuinfo") as f:
            model = re.search(r"^model name\s*:\s*(.*)$", f.read(), re.M).group(1)
    except (OSError, AttributeError):
        pass
    return "%s, %d cores usable (%d online), %s" % (
        model or platform.machine(), CORES, os.cpu_count(), platform.platform())


def compare(size_mb, rounds, work, limit, peers):
    for workload in ("A", "B"):
        data, definition = generate(workload, size_mb, os.path.join(work, workload), utf8=True)
        input_bytes = os.path.getsize(data)
        lines = count_lines(data)
        expected = lines * record_length(definition)
        print("\nWorkload %s: %.1f MB input, %d lines, %.1f MB output, %d rounds" % (
            workload, input_bytes / 1e6, lines, expected / 1e6, rounds))
        commands = workload_commands(workload, data, definition, limit, work, expected, peers)
        check_outputs(commands, expected)
        measure(commands, rounds)
        print_table(commands, input_bytes, expected)
        print_utf8_table(commands, workload, input_bytes, os.path.getsize(utf8_path(data)))
        shutil.rmtree(os.path.join(work, workload))
        os.unlink(records_path(work, workload))
    groups(size_mb, rounds, work)
    print()
    instructions_per_byte(work)


def sizes(rounds, work, limit):
    print("\nThe tool on workload A at three sizes, on one thread and on all %d cores, %d rounds each "
          "(median time, largest peak RSS)" % (CORES, rounds))
    print("  %8s %8s %9s %9s %12s %12s" % ("MB", "threads", "median s", "MB/s", "s per GB", "peak RSS"))
    for size_mb in (16, 128, 1024):
        folder = os.path.join(work, "A%d" % size_mb)
        data, definition = generate("A", size_mb, folder)
        input_bytes = os.path.getsize(data)
        out = lambda n: os.path.join(folder, "out-t%d" % n)
        tools = [Command("threads=%d" % n, [TOOL, "-f", definition, data, out(n)], out(n),
                         env={"TAVRENSO_THREADS": str(n)}) for n in (1, CORES)]
        for tool in tools:
            tool.run()                                # warm-up
        measure(tools, rounds)
        for tool in tools:
            median = statistics.median(tool.seconds)
            print("  %8d %8s %9.3f %9.1f %12.3f %8.2f MiB" % (
                size_mb, tool.name.split("=")[1], median, input_bytes / median / 1e6,
                median / input_bytes * 1e9, max(tool.rss) / 1024))
        shutil.rmtree(folder)


def baseline(revision, work):
    """The tree against an earlier commit: the sequential path and the start-up."""
    source = os.path.join(work, "baseline-src")
    os.makedirs(source)
    archive = subprocess.run(["git", "-C", ROOT, "archive", revision], stdout=subprocess.PIPE)
    if archive.returncode != 0:
        die("git archive %s failed" % revision)
    subprocess.run(["tar", "-x", "-C", source], input=archive.stdout, check=True)
    old = build_tool(source, os.path.join(ROOT, "build-baseline"), "-DTAVRENSO_TESTS=OFF")
    print("\nTAVRENSO_THREADS=1 against %s: callgrind instructions on 4 MB (the same path must cost the same)"
          % revision)
    for workload in ("A", "B"):
        folder = os.path.join(work, "small" + workload)
        data, definition = generate(workload, 4, folder)
        quote = ["-q"] if workload == "B" else []
        counts = [instructions([tool] + quote + ["-f", definition, data, os.path.join(folder, "out")],
                               os.path.join(folder, "cg")) for tool in (old, TOOL)]
        print("  %s: %s %d, tree %d (%+.2f%%)" % (workload, revision, counts[0], counts[1],
                                                 100.0 * (counts[1] - counts[0]) / counts[0]))
        if workload == "A":
            small = os.path.join(work, "1k.csv")
            with open(data, "rb") as f, open(small, "wb") as g:
                g.write(f.read(1000))
            start_up(old, TOOL, definition, small, os.path.join(folder, "out-1k"), revision)
        shutil.rmtree(folder)


def start_up(old, new, definition, data, output, revision, runs=500):
    argv = lambda tool: [tool, "-f", definition, data, output]
    counts = [instructions(argv(tool), output + ".cg") for tool in (old, new)]
    seconds = {old: [], new: []}
    for i in range(runs):
        for tool in ((old, new) if i % 2 == 0 else (new, old)):
            start = time.perf_counter()
            subprocess.call(argv(tool), stdout=subprocess.DEVNULL, env=ENV)
            seconds[tool].append(time.perf_counter() - start)
    print("  1 KB of A, the tool's own choice of threads: %s %d instructions, %.3f ms; tree %d (%+.2f%%), "
          "%.3f ms (medians of %d interleaved runs)" % (
              revision, counts[0], statistics.median(seconds[old]) * 1e3, counts[1],
              100.0 * (counts[1] - counts[0]) / counts[0], statistics.median(seconds[new]) * 1e3, runs))


def main():
    parser = argparse.ArgumentParser(description="tavrenso benchmark")
    parser.add_argument("size_mb", nargs="?", type=float, default=512,
                        help="input size of each workload in MB (10^6 bytes), default 512")
    parser.add_argument("--rounds", type=int, help="timed rounds (default 5, or 3 with --sizes)")
    parser.add_argument("--sizes", action="store_true", help="the tool alone at 16, 128 and 1024 MB")
    parser.add_argument("--no-peers", action="store_true", help="leave out perl, mawk and gawk (they take minutes at 1 GB)")
    parser.add_argument("--baseline", metavar="REV", help="compare one thread and start-up with commit REV")
    parser.add_argument("--groups", action="store_true", help="workload G alone: groups against one layout")
    parser.add_argument("--keep", action="store_true", help="keep the temporary folder")
    args = parser.parse_args()
    rounds = args.rounds or (3 if args.sizes else 5)

    for program in ("cmake", "gcc", "cmp", TIME):
        if not shutil.which(program):
            die("%s is missing (Debian packages: cmake, gcc, diffutils, time)" % program)
    work = tempfile.mkdtemp(prefix="tavrenso-bench-", dir="/tmp")
    try:
        limit = build(work)
        print("Machine: " + machine())
        print("Tool: " + TOOL)
        if args.baseline:
            baseline(args.baseline, work)
        elif args.sizes:
            sizes(rounds, work, limit)
        elif args.groups:
            groups(args.size_mb, rounds, work)
        else:
            compare(args.size_mb, rounds, work, limit, not args.no_peers)
    finally:
        if args.keep:
            print("Kept " + work)
        else:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
