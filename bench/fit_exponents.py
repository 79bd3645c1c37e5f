#!/usr/bin/env python3
"""Reads Google Benchmark JSON (--benchmark_out=FILE --benchmark_out_format=json) and prints,
per operation, its time at each picture size and the exponent k of time ~ pixels^k, fitted by
least squares on the logarithms. k near 1 is linear in the pixels, near 0 independent of them.

An operation is a benchmark whose first two arguments are a picture's width and height
(BM_PadUndo/7680/4320); further arguments belong to the operation's name. Its time is the
counter median_ms where the benchmark gives one, else the real time; with repetitions, the
median of the repetitions. The baseline (counter baseline_ms) gets an exponent of its own, from
the same run.

    fit_exponents.py RESULTS.json [MORE.json ...] [--filter REGEX] [--markdown]
"""

import argparse
import json
import math
import re
import statistics
import sys
from collections import defaultdict

UNIT_MS = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}


def parse_name(name):
    """(operation, width, height) of a benchmark run's name, or None without a picture size."""
    parts = name.split("/")
    # Google Benchmark's own suffixes: manual_time, iterations:N, repeats:N, min_time:X.
    parts = [p for p in parts if p != "manual_time" and ":" not in p]
    if len(parts) < 3 or not (parts[1].isdigit() and parts[2].isdigit()):
        return None
    operation = "/".join([parts[0]] + parts[3:])
    return operation, int(parts[1]), int(parts[2])


def run_times(benchmarks):
    """{operation: {(w, h): {"op": [ms...], "base": [ms...]}}} from single runs (aggregates are
    recomputed here, so that every operation is treated alike)."""
    table = defaultdict(lambda: defaultdict(lambda: {"op": [], "base": []}))
    for b in benchmarks:
        if b.get("run_type", "iteration") != "iteration" or b.get("error_occurred"):
            continue
        parsed = parse_name(b.get("run_name", b["name"]))
        if not parsed:
            continue
        operation, w, h = parsed
        cell = table[operation][(w, h)]
        if "median_ms" in b:
            cell["op"].append(float(b["median_ms"]))
        else:
            cell["op"].append(float(b["real_time"]) * UNIT_MS.get(b.get("time_unit", "ns"), 1e-6))
        if "baseline_ms" in b:
            cell["base"].append(float(b["baseline_ms"]))
    return table


def exponent(points):
    """Least-squares slope of log(time) over log(pixels); None with fewer than two sizes."""
    points = [(px, t) for px, t in points if px > 0 and t > 0]
    if len({px for px, _ in points}) < 2:
        return None
    xs = [math.log(px) for px, _ in points]
    ys = [math.log(t) for _, t in points]
    mx, my = statistics.fmean(xs), statistics.fmean(ys)
    sxx = sum((x - mx) ** 2 for x in xs)
    return sum((x - mx) * (y - my) for x, y in zip(xs, ys)) / sxx


def fit(table):
    """Rows of (operation, [(w, h, op_ms, base_ms)], op exponent, baseline exponent)."""
    rows = []
    for operation in sorted(table):
        sizes = sorted(table[operation], key=lambda s: s[0] * s[1])
        cells = []
        for w, h in sizes:
            cell = table[operation][(w, h)]
            op = statistics.median(cell["op"])
            base = statistics.median(cell["base"]) if cell["base"] else None
            cells.append((w, h, op, base))
        op_k = exponent([(w * h, op) for w, h, op, _ in cells])
        base_k = exponent([(w * h, base) for w, h, _, base in cells if base is not None])
        rows.append((operation, cells, op_k, base_k))
    return rows


def fmt_k(k):
    return "-" if k is None else f"{k:.2f}"


def print_rows(rows, markdown, out):
    sizes = sorted({(w, h) for _, cells, _, _ in rows for w, h, _, _ in cells}, key=lambda s: s[0] * s[1])
    heads = ["operation"] + [f"{w}x{h} ms" for w, h in sizes] + ["exponent", "baseline exponent"]
    lines = []
    for operation, cells, op_k, base_k in rows:
        by_size = {(w, h): op for w, h, op, _ in cells}
        lines.append([operation] + [f"{by_size[s]:.3f}" if s in by_size else "" for s in sizes]
                     + [fmt_k(op_k), fmt_k(base_k)])
    if markdown:
        out.write("| " + " | ".join(heads) + " |\n")
        out.write("|" + "---|" * len(heads) + "\n")
        for line in lines:
            out.write("| " + " | ".join(line) + " |\n")
        return
    widths = [max(len(str(r[i])) for r in [heads] + lines) for i in range(len(heads))]
    for line in [heads] + lines:
        out.write("  ".join(str(c).rjust(widths[i]) if i else str(c).ljust(widths[i])
                            for i, c in enumerate(line)).rstrip() + "\n")


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("files", nargs="+", help="Google Benchmark JSON output")
    parser.add_argument("--filter", default="", help="only operations whose name matches this regular expression")
    parser.add_argument("--markdown", action="store_true", help="print a Markdown table")
    args = parser.parse_args(argv)
    benchmarks = []
    for name in args.files:
        with open(name, encoding="utf-8") as f:
            benchmarks += json.load(f).get("benchmarks", [])
    table = run_times(benchmarks)
    pattern = re.compile(args.filter)
    table = {op: sizes for op, sizes in table.items() if pattern.search(op)}
    if not table:
        sys.stderr.write("no benchmark with a picture size (NAME/WIDTH/HEIGHT) in the input\n")
        return 1
    print_rows(fit(table), args.markdown, sys.stdout)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
