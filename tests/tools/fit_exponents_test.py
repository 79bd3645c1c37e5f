#!/usr/bin/env python3
"""The benchmarks' exponent fit: known growths come out as their exponents, repetitions and
Google Benchmark's own name parts and aggregates are handled, and sizeless benchmarks are left
out."""

import io
import json
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "../../bench/fit_exponents.py")
SIZES = [(800, 600), (1920, 1080), (3840, 2160), (7680, 4320)]


def run(name, w, h, ms, base=None, more="", **extra):
    """One run as Google Benchmark writes it; more: arguments after the picture size."""
    full = f"{name}/{w}/{h}{more}/iterations:40/manual_time"
    entry = {"name": full, "run_name": full, "run_type": "iteration", "real_time": ms * 1e3, "time_unit": "us"}
    entry["median_ms"] = ms
    if base is not None:
        entry["baseline_ms"] = base
    entry.update(extra)
    return entry


def fit(benchmarks, *flags):
    with tempfile.NamedTemporaryFile("w", suffix=".json", delete=False) as f:
        json.dump({"context": {}, "benchmarks": benchmarks}, f)
    try:
        done = subprocess.run([sys.executable, SCRIPT, f.name, *flags], capture_output=True, text=True)
    finally:
        os.unlink(f.name)
    return done


def exponents(output):
    """{operation: (exponent, baseline exponent)} from the plain table."""
    rows = {}
    for line in output.splitlines()[1:]:
        cells = line.split()
        rows[cells[0]] = (cells[-2], cells[-1])
    return rows


class FitExponents(unittest.TestCase):
    def test_known_growths_give_their_exponents(self):
        cases = [("BM_Linear", 1.0), ("BM_Flat", 0.0), ("BM_Root", 0.5), ("BM_Square", 2.0)]
        benchmarks = []
        for name, k in cases:
            for w, h in SIZES:
                benchmarks.append(run(name, w, h, 0.01 * (w * h) ** k / 1e3, base=1e-6 * w * h))
        done = fit(benchmarks)
        self.assertEqual(done.returncode, 0, done.stderr)
        rows = exponents(done.stdout)
        for name, k in cases:
            with self.subTest(name):
                self.assertEqual(rows[name], (f"{k:.2f}", "1.00"))

    def test_median_of_repetitions_is_taken_and_aggregates_and_errors_are_ignored(self):
        benchmarks = []
        for w, h in SIZES:
            t = 1e-4 * w * h / 1e3
            # One wild repetition among three, at the largest size, leaves the median on the line.
            for factor in (1.0, 50.0 if w == 7680 else 1.0, 1.0):
                benchmarks.append(run("BM_Op", w, h, t * factor))
            benchmarks.append(run("BM_Op", w, h, 1e6, run_type="aggregate", aggregate_name="mean"))
        benchmarks.append(run("BM_Op", 640, 480, 1e6, error_occurred=True, error_message="skipped"))
        done = fit(benchmarks)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(exponents(done.stdout)["BM_Op"][0], "1.00")
        self.assertNotIn("640x480", done.stdout)

    def test_further_arguments_name_separate_operations(self):
        benchmarks = [run("BM_Text", w, h, 1e-6 * w * h * size, more=f"/{size}") for w, h in SIZES[:2] for size in (12, 72)]
        rows = exponents(fit(benchmarks).stdout)
        self.assertEqual(set(rows), {"BM_Text/12", "BM_Text/72"})
        self.assertEqual(rows["BM_Text/72"][0], "1.00")

    def test_one_size_or_no_size_gives_no_exponent(self):
        benchmarks = [run("BM_Once", 800, 600, 2.0), {"name": "BM_LoadHelpFile/1000", "run_name": "BM_LoadHelpFile/1000",
                                                      "run_type": "iteration", "real_time": 5.0, "time_unit": "ms"}]
        done = fit(benchmarks)
        self.assertEqual(exponents(done.stdout), {"BM_Once": ("-", "-")})
        self.assertNotEqual(fit([benchmarks[1]]).returncode, 0)

    def test_real_time_in_its_unit_without_the_median_counter(self):
        benchmarks = []
        for w, h in SIZES:
            b = run("BM_Plain", w, h, 0)
            del b["median_ms"]
            b["real_time"], b["time_unit"] = 3e-3 * w * h, "ns"
            benchmarks.append(b)
        done = fit(benchmarks, "--markdown", "--filter", "Plain")
        self.assertIn("| BM_Plain | 0.001 |", done.stdout)
        self.assertTrue(done.stdout.rstrip().endswith("| 1.00 | - |"))


if __name__ == "__main__":
    unittest.main()
