#!/usr/bin/python3
"""Runs a benchmark program several times and prints its figures as a Markdown table.

Each run writes JSON through --benchmark_out (so that a program with a
reporter of its own is read the same way), with --benchmark_filter when
given; every counter a case reports (ratio, cpu_ratio, ours_ms, ref_ms,
heap_ours, peak/text, ...) is gathered over the runs and printed per case and
counter as the median and the range (lowest to highest), with the load
average of /proc/loadavg at the start and at the end, ready to paste.

Usage: tools/bench-figures.py [-n RUNS] [-f FILTER] [-c COUNTERS] <program> [-- extra arguments]
  -n RUNS      runs of the program (default 5)
  -f FILTER    passed as --benchmark_filter
  -c COUNTERS  a regular expression: only the counters whose name it finds
               (for instance 'ratio' for ratio, cpu_ratio and mem_ratio)
Exit status: 1 when a run fails or gives no JSON, 0 otherwise. Cases that
report an error are listed under the table with their message.
"""
import argparse
import datetime
import json
import re
import statistics
import os
import subprocess
import sys
import tempfile

# The keys of a JSON run that are not counters of the case.
RUN_KEYS = {
    "name", "family_index", "per_family_instance_index", "run_name", "run_type", "repetitions",
    "repetition_index", "threads", "iterations", "real_time", "cpu_time", "time_unit", "aggregate_name",
    "aggregate_unit", "error_occurred", "error_message", "label", "bytes_per_second", "items_per_second",
}


def load_average():
    with open("/proc/loadavg") as f:
        return " ".join(f.read().split()[:3])


def run_once(program, extra):
    """The program's JSON output for one run."""
    with tempfile.TemporaryDirectory(prefix="bench-figures-") as folder:
        out = os.path.join(folder, "run.json")
        done = subprocess.run([program, f"--benchmark_out={out}", "--benchmark_out_format=json"] + extra,
                              stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        if done.returncode != 0:
            raise RuntimeError(f"{program} ended with status {done.returncode}: {done.stderr.strip()[-500:]}")
        try:
            with open(out) as f:
                return json.load(f)
        except (OSError, json.JSONDecodeError) as e:
            raise RuntimeError(f"{program} gave no JSON ({e})") from e


def gather(reports, keep):
    """{case: {counter: [values over the runs]}} in the order first seen, and {case: error}."""
    figures, errors = {}, {}
    for report in reports:
        for run in report.get("benchmarks", []):
            if run.get("run_type", "iteration") != "iteration":
                continue  # repetition aggregates: the runs are aggregated here
            case = run.get("run_name", run["name"])
            if run.get("error_occurred"):
                errors[case] = run.get("error_message", "")
                continue
            counters = figures.setdefault(case, {})
            for key, value in run.items():
                if key in RUN_KEYS or not isinstance(value, (int, float)) or not keep(key):
                    continue
                counters.setdefault(key, []).append(float(value))
    return figures, errors


def number(v):
    """Three significant digits, without an exponent for the usual sizes."""
    if v == 0:
        return "0"
    if abs(v) >= 1e6 or abs(v) < 1e-3:
        return f"{v:.3g}"
    digits = max(0, 2 - int(f"{abs(v):e}".split("e")[1]))
    return f"{v:.{digits}f}"


def table(figures, runs):
    lines = ["| Case | Counter | Median | Range | Runs |", "|---|---|---|---|---|"]
    for case, counters in figures.items():
        for counter, values in counters.items():
            low, high = number(min(values)), number(max(values))
            spread = low if low == high else f"{low}–{high}"
            count = str(len(values)) if len(values) == runs else f"{len(values)} of {runs}"
            lines.append(f"| `{case}` | {counter} | {number(statistics.median(values))} | {spread} | {count} |")
    return "\n".join(lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("-n", "--runs", type=int, default=5)
    parser.add_argument("-f", "--filter")
    parser.add_argument("-c", "--counters")
    parser.add_argument("program")
    parser.add_argument("extra", nargs="*")
    args = parser.parse_args()
    if args.runs < 1:
        parser.error("RUNS must be at least 1")
    extra = ([f"--benchmark_filter={args.filter}"] if args.filter else []) + args.extra
    pattern = re.compile(args.counters) if args.counters else None
    keep = (lambda name: pattern.search(name) is not None) if pattern else (lambda name: True)

    start = load_average()
    started = datetime.datetime.now(datetime.timezone.utc)
    reports = []
    try:
        for _ in range(args.runs):
            reports.append(run_once(args.program, extra))
    except (OSError, RuntimeError) as e:
        print(f"bench-figures: {e}", file=sys.stderr)
        return 1
    end = load_average()

    figures, errors = gather(reports, keep)
    name = args.program.rstrip("/").rsplit("/", 1)[-1]
    print(f"`{name}`" + (f" `--benchmark_filter={args.filter}`" if args.filter else "") +
          f": {args.runs} runs, {started:%Y-%m-%d %H:%M} UTC, load average {start} at the start,"
          f" {end} at the end (1, 5, 15 minutes).")
    print()
    print(table(figures, args.runs) if figures else "No counters.")
    for case, message in errors.items():
        print(f"\n`{case}` failed: {message}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
