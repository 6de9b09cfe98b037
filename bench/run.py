#!/usr/bin/env python3
"""Benchmark of tavrenso against the programs users would pick instead, and against the copy limit.

    bench/run.py [SIZE_MB] [--rounds N]     the comparison on workloads A and B (default 512 MB, 5 rounds)
    bench/run.py --sizes [--rounds N]       the tool alone on A at 16, 128 and 1024 MB (default 3 rounds)
    bench/run.py 1000 --no-peers            tool, limit and tavrenso-check on 1 GB of A and B

Builds the Release tool, tavrenso-check and tavrenso-back (build-release/ at the top of the repository)
and the limit program, writes the workloads into a temporary folder under /tmp, checks that the peers'
outputs equal the tool's byte for byte and that tavrenso-back's lines of the tool's records give the tool
the same records, then runs the commands interleaved (tool, limit, check, back, perl, mawk, gawk, tool, ...)
and prints the medians of wall time, MB/s (10^6 bytes of input per second; tavrenso-back's input is the
tool's records), each command's time relative to the tool, the tool's relative to the limit and the
check's relative to the tool, and peak RSS (from /usr/bin/time). Callgrind counts the instructions per
input byte of the tool on 2 MB of A and of tavrenso-back on the records made of them. The temporary folder
is removed at the end (--keep leaves it).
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
ENV = dict(os.environ, LC_ALL="C")
TIME = "/usr/bin/time"                 # Debian package time


def die(message):
    sys.exit("run.py: " + message)


def run_quietly(argv, what):
    done = subprocess.run(argv, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    if done.returncode != 0:
        sys.stdout.write(done.stdout.decode(errors="replace"))
        die(what + " failed")


def build(work):
    run_quietly(["cmake", "-S", ROOT, "-B", BUILD, "-DCMAKE_BUILD_TYPE=Release"], "cmake configure")
    run_quietly(["cmake", "--build", BUILD, "--target", "tavrenso", "tavrenso-check", "tavrenso-back", "-j",
                 str(os.cpu_count() or 2)],
                "cmake build")
    limit = os.path.join(work, "limit")
    run_quietly(["gcc", "-O2", "-o", limit, os.path.join(BENCH, "limit.c")], "building limit.c")
    return limit


def generate(workload, size_mb, folder):
    run_quietly([sys.executable, os.path.join(BENCH, "gen.py"), workload, str(size_mb), folder],
                "gen.py " + workload)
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


def timed(argv, stdout_path, rss_path):
    """Runs argv; returns (seconds, peak RSS in KiB, exit status).

    The peak RSS comes from /usr/bin/time, not from our own wait4: Linux keeps a process's
    high-water mark across exec, so a child forked from this Python would report Python's size.
    """
    argv = [TIME, "-f", "%M", "-o", rss_path] + argv
    out = open(stdout_path, "wb") if stdout_path else subprocess.DEVNULL
    try:
        start = time.perf_counter()
        status = subprocess.call(argv, stdout=out, stderr=subprocess.DEVNULL, env=ENV)
        seconds = time.perf_counter() - start
    finally:
        if stdout_path:
            out.close()
    with open(rss_path) as f:
        rss = int(f.read().split()[-1])
    return seconds, rss, status


class Command:
    """One contender: its argv and where its output goes (a file argument or its stdout)."""

    def __init__(self, name, argv, output, to_stdout=False, statuses=(0,)):
        self.name, self.argv, self.output, self.to_stdout = name, argv, output, to_stdout
        self.statuses = statuses
        self.seconds, self.rss = [], []

    def run(self):
        if os.path.exists(self.output):
            os.unlink(self.output)                    # no truncation of a big file inside the timing
        seconds, rss, status = timed(self.argv, self.output if self.to_stdout else None,
                                     self.output + ".rss")
        if status not in self.statuses:
            die("%s exited with status %d" % (self.name, status))
        return seconds, rss


def workload_commands(workload, data, definition, limit, work, expected_bytes, peers=True):
    out = lambda name: os.path.join(work, "out-%s-%s" % (workload, name))
    quote = ["-q"] if workload == "B" else []
    commands = [
        Command("tavrenso", [TOOL] + quote + ["-f", definition, data, out("tool")], out("tool")),
        Command("limit", [limit, data, out("limit"), str(expected_bytes)], out("limit")),
        # The check reads the same input and writes its report; status 1: the workloads cut on purpose.
        Command("check", [CHECK] + quote + ["-f", definition, data, out("tool")], out("check"), to_stdout=True,
                statuses=(0, 1)),
        # The reverse: the tool's records (kept apart by check_outputs) back to text.
        Command("back", [BACK] + quote + ["-f", definition, records_path(work, workload), out("back")],
                out("back")),
    ]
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
    print("  %-9s %9s %9s %10s %12s" % ("command", "median s", "MB/s", "time/tool", "peak RSS"))
    for command in commands:
        median = statistics.median(command.seconds)
        ratio = "%.2f" % (median / tool_time)
        read = record_bytes if command.name == "back" else input_bytes
        print("  %-9s %9.3f %9.1f %10s %8.2f MiB" % (
            command.name, median, read / median / 1e6, ratio, max(command.rss) / 1024))
    print("  tavrenso / limit: %.2f (time of the tool over the time of the copy limit)" %
          (tool_time / limit_time))
    check = next(c for c in commands if c.name == "check")
    print("  check / tavrenso: %.2f (time of tavrenso-check over the time of the conversion)" %
          (statistics.median(check.seconds) / tool_time))
    print("  back: tavrenso-back on the tool's records (%.1f MB, its MB/s counts them)" % (record_bytes / 1e6))


def callgrind(argv, folder, what):
    report = os.path.join(folder, "callgrind.out")
    run_quietly(["valgrind", "--tool=callgrind", "--callgrind-out-file=" + report] + argv, what)
    with open(report) as f:
        return int(re.search(r"^(?:summary|totals):\s*(\d+)", f.read(), re.M).group(1))


def instructions_per_byte(work):
    if not shutil.which("valgrind"):
        print("  valgrind: not installed, no instruction count")
        return
    folder = os.path.join(work, "small")
    data, definition = generate("A", 2, folder)
    records = os.path.join(folder, "records")
    count = callgrind([TOOL, "-f", definition, data, records], folder, "callgrind")
    size = os.path.getsize(data)
    print("  callgrind on %.1f MB of A: %d instructions, %.2f per input byte" % (size / 1e6, count, count / size))
    count = callgrind([BACK, "-f", definition, records, os.path.join(folder, "lines")], folder, "callgrind")
    size = os.path.getsize(records)
    print("  callgrind, tavrenso-back on its %.1f MB of records: %d instructions, %.2f per input byte" % (
        size / 1e6, count, count / size))
    shutil.rmtree(folder)


def machine():
    model = ""
    try:
        with open("/proc/cpuinfo") as f:
            model = re.search(r"^model name\s*:\s*(.*)$", f.read(), re.M).group(1)
    except (OSError, AttributeError):
        pass
    return "%s, %d cores usable (%d online), %s" % (
        model or platform.machine(), len(os.sched_getaffinity(0)), os.cpu_count(), platform.platform())


def compare(size_mb, rounds, work, limit, peers=True):
    for workload in ("A", "B"):
        data, definition = generate(workload, size_mb, os.path.join(work, workload))
        input_bytes = os.path.getsize(data)
        lines = count_lines(data)
        expected = lines * record_length(definition)
        print("\nWorkload %s: %.1f MB input, %d lines, %.1f MB output, %d rounds" % (
            workload, input_bytes / 1e6, lines, expected / 1e6, rounds))
        commands = workload_commands(workload, data, definition, limit, work, expected, peers)
        check_outputs(commands, expected)
        measure(commands, rounds)
        print_table(commands, input_bytes, expected)
        shutil.rmtree(os.path.join(work, workload))
        os.unlink(records_path(work, workload))
    print()
    instructions_per_byte(work)


def sizes(rounds, work, limit):
    print("\nThe tool on workload A at three sizes, %d rounds each (median time, largest peak RSS)" % rounds)
    print("  %8s %9s %9s %12s %12s" % ("MB", "median s", "MB/s", "s per GB", "peak RSS"))
    for size_mb in (16, 128, 1024):
        folder = os.path.join(work, "A%d" % size_mb)
        data, definition = generate("A", size_mb, folder)
        input_bytes = os.path.getsize(data)
        tool = Command("tavrenso", [TOOL, "-f", definition, data, os.path.join(folder, "out")],
                       os.path.join(folder, "out"))
        tool.run()                                    # warm-up
        measure([tool], rounds)
        median = statistics.median(tool.seconds)
        print("  %8d %9.3f %9.1f %12.3f %8.2f MiB" % (
            size_mb, median, input_bytes / median / 1e6, median / input_bytes * 1e9,
            max(tool.rss) / 1024))
        shutil.rmtree(folder)


def main():
    parser = argparse.ArgumentParser(description="tavrenso benchmark")
    parser.add_argument("size_mb", nargs="?", type=float, default=512,
                        help="input size of each workload in MB (10^6 bytes), default 512")
    parser.add_argument("--rounds", type=int, help="timed rounds (default 5, or 3 with --sizes)")
    parser.add_argument("--sizes", action="store_true", help="the tool alone at 16, 128 and 1024 MB")
    parser.add_argument("--keep", action="store_true", help="keep the temporary folder")
    parser.add_argument("--no-peers", action="store_true",
                        help="time the tool, the limit and the check alone (the peers take minutes at 1 GB)")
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
        if args.sizes:
            sizes(rounds, work, limit)
        else:
            compare(args.size_mb, rounds, work, limit, peers=not args.no_peers)
    finally:
        if args.keep:
            print("Kept " + work)
        else:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
