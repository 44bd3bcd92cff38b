#!/usr/bin/env python3
"""Runs the built kolvane-cli with --exact and --distribution as a user would:
the exact statistics of every figure as a table, JSON and CSV, one figure's
whole distribution, a batch's total counted or estimated with its bounds,
the options these refuse, and a million sampled runs held to the exact
distribution.

Usage: cli_exact_end_to_end.py PATH-TO-kolvane-cli [unittest arguments]
"""
import csv
import io
import json
import math
import os
import subprocess
import sys
import unittest
from fractions import Fraction

from cli_folder import Folder

CLI = os.path.abspath(sys.argv.pop(1))
ENV = dict(os.environ, LC_ALL="C")

PLAIN = ["766A500", "--starport", "A"]  # 29,859,840 outcomes
BARREN = ["3425100", "--codes", "Ba", "--starport", "C"]  # 6*6*6*12*12*10*12 = 3,732,480 outcomes
STATISTICS = ["minimum", "mean", "lowerQuartile", "median", "upperQuartile", "maximum"]


def run(args, stdin=b"", env=ENV):
    return subprocess.run([CLI] + args, input=stdin, capture_output=True, env=env, timeout=600)


def json_lines(result):
    assert result.returncode in (0, 3), result.stderr
    text = result.stdout.decode()
    assert text.endswith("\n"), text[-200:]
    return [json.loads(line) for line in text.split("\n")[:-1]]


def csv_rows(result):
    assert result.returncode == 0, result.stderr
    return list(csv.DictReader(io.StringIO(result.stdout.decode(), newline="")))


def quantile(values, counts, numerator, denominator):
    """The outcome at position p (N - 1) in ascending order, or the point as
    far between it and the next: worked out here with whole numbers."""
    outcomes = sum(counts)
    position = Fraction(numerator, denominator) * (outcomes - 1)
    whole, part = int(position), position - int(position)

    def value_at(index):
        seen = 0
        for value, count in zip(values, counts):
            seen += count
            if index < seen:
                return value
        raise IndexError(index)

    lower = value_at(whole)
    if part == 0:
        return lower
    upper = value_at(whole + 1)
    if part == Fraction(1, 2):
        return lower / 2 + upper / 2
    return lower + (upper - lower) * float(part)


def summary(values, counts):
    outcomes = sum(counts)
    return {"minimum": values[0], "mean": math.fsum(v * c for v, c in zip(values, counts)) / outcomes,
            "lowerQuartile": quantile(values, counts, 1, 4), "median": quantile(values, counts, 1, 2),
            "upperQuartile": quantile(values, counts, 3, 4), "maximum": values[-1]}


class ExactTable(Folder):
    def test_one_world_every_figure_over_every_outcome(self):
        result = run(PLAIN + ["--exact"])
        self.assertEqual((result.returncode, result.stderr), (0, b""))
        text = result.stdout.decode()
        lines = text.split("\n")
        self.assertEqual(lines[0], "World 766A500, trade codes: none, starports: A, exact over all 29,859,840 "
                                   "outcomes of its dice")
        self.assertEqual(lines[2].split(), ["figure"] + STATISTICS)
        # Resources is one twelve-sided die, 0-11, each face as likely:
        # the quartiles fall three quarters and one quarter of the way
        # between two faces, the median halfway.
        self.assertIn("\nresources 0.0 5.5 2.75 5.5 8.25 11.0\n", " ".join(text.split(" ")).replace("  ", " ")
                      .replace("  ", " ").replace("  ", " ").replace("  ", " ").replace("  ", " ")
                      .replace("  ", " ").replace("  ", " "))
        rows = {line.split()[0]: line.split()[1:] for line in lines[3:28]}
        self.assertEqual(rows["labor"], ["6.0"] * 6)
        self.assertEqual(rows["interstellarDemandMultiplier"][0], "0.94")
        self.assertEqual(rows["interstellarDemandMultiplier"][-1], "1.06")
        self.assertRegex(text, r"\nDeficit in \d+\.\d% of the outcomes \([\d,]+ of 29,859,840\)\n")
        self.assertIn("\nfinalGrossWorldProduct in RU, 10 equal ranges:\n", text)
        # The same numbers every time, and --stats beside --exact changes nothing.
        self.assertEqual(run(PLAIN + ["--exact"]).stdout, result.stdout)
        self.assertEqual(run(PLAIN + ["--stats", "--exact"]).stdout, result.stdout)

    def test_the_locales_separators(self):
        german = dict(os.environ, LC_ALL="de_DE.UTF-8")
        probe = run(["766A500", "--dice", "10,10,4,8,7,1,7", "--starport", "A"], env=german).stdout
        if b"10,0 RU" not in probe:
            self.skipTest("no German locale on this machine")
        text = run(BARREN + ["--exact"], env=german).stdout.decode()
        self.assertIn("exact over all 3.732.480 outcomes of its dice", text)
        self.assertRegex(text, r"\nlabor +2,0 +2,0 +2,0 +2,0 +2,0 +2,0\n")


class ExactData(Folder):
    def test_json_statistics_are_those_of_the_whole_distribution(self):
        world = json_lines(run(PLAIN + ["--exact", "--format", "json"]))
        self.assertEqual(len(world), 1)
        world = world[0]
        self.assertEqual(list(world)[:5], ["scope", "name", "profile", "tradeCodes", "starports"])
        self.assertEqual((world["scope"], world["outcomes"]), ("world", 29859840))
        for key in ["resources", "planetaryDemand", "resourceTrade", "starportDevelopment",
                    "finalGrossWorldProduct"]:
            with self.subTest(figure=key):
                distribution = json_lines(run(PLAIN + ["--distribution", key, "--format", "json"]))[0]
                self.assertEqual(distribution["outcomes"], world["outcomes"])
                values, counts = distribution["values"], distribution["counts"]
                self.assertEqual(sum(counts), distribution["outcomes"])
                self.assertEqual(values, sorted(set(values)))
                for value, count, probability in zip(values, counts, distribution["probabilities"]):
                    self.assertEqual(probability, count / distribution["outcomes"])
                expected = summary(values, counts)
                figure = world["figures"][key]
                self.assertEqual(list(figure), STATISTICS)
                for name in STATISTICS:
                    if name == "mean":
                        self.assertTrue(math.isclose(figure[name], expected[name], rel_tol=1e-12), name)
                    else:
                        self.assertEqual(figure[name], expected[name], name)
        balance = json_lines(run(PLAIN + ["--distribution", "tradeBalanceLabel", "--format", "json"]))[0]
        self.assertEqual(balance["values"], ["Excess", "Deficit"])
        self.assertEqual(balance["counts"][1], world["deficitOutcomes"])
        self.assertEqual(balance["probabilities"][1], world["deficitProbability"])

    def test_a_distribution_as_csv_counts_each_face_of_a_die(self):
        rows = csv_rows(run(PLAIN + ["--distribution", "resources"]))
        self.assertEqual(list(rows[0]), ["name", "profile", "tradeCodes", "starports", "figure", "outcomes", "value",
                                         "count", "probability"])
        self.assertEqual([row["value"] for row in rows], [str(face) for face in range(12)])
        self.assertEqual({row["count"] for row in rows}, {str(29859840 // 12)})
        self.assertEqual({float(row["probability"]) for row in rows}, {1 / 12})
        # The twelve faces of the interstellar demand die make eleven
        # multipliers: 1.06 stands for two of them.
        rows = csv_rows(run(PLAIN + ["--distribution", "interstellarDemandMultiplier"]))
        self.assertEqual(len(rows), 11)
        self.assertEqual((rows[-1]["value"], rows[-1]["count"]), ("1.06", str(29859840 // 6)))
        # A barren world rolls its Resources on one six-sided die.
        rows = csv_rows(run(BARREN + ["--distribution", "resources", "--output", self.path("dist.csv")]))
        self.assertEqual(rows, [])
        with open(self.path("dist.csv"), newline="") as file:
            rows = list(csv.DictReader(file))
        self.assertEqual([(row["value"], row["count"], row["outcomes"]) for row in rows],
                         [(str(face), "622080", "3732480") for face in range(6)])
        self.assertEqual(self.read("dist.csv").count(b"\r\n"), 7)
        self.assert_only_files("dist.csv")


WORLDS = b"""Regina: 766A500 - A
Dust: 3425100 Ba C
Quiet: 8A7C934 In,Ri -
"""


class Batches(Folder):
    def test_a_total_that_can_be_counted_is_exact(self):
        # Regina is the only world with a starport: the others' products are
        # 0 in every outcome, so the total is Regina's own, counted exactly.
        worlds = self.write("worlds.txt", b"Regina: 766A500 - A\nQuiet: 8A7C934 In,Ri -\nStill: 5A7A335 Po -\n")
        lines = json_lines(run(["--input", worlds, "--exact", "--format", "json"]))
        self.assertEqual([line["scope"] for line in lines], ["world"] * 3 + ["batch"])
        batch = lines[3]
        self.assertEqual(batch["worlds"], 3)
        for key in ["finalGrossWorldProduct", "governmentBudget"]:
            figure = batch["figures"][key]
            self.assertEqual(figure["quantiles"], "exact")
            self.assertNotIn("bounds", figure)
            for name in STATISTICS:
                self.assertTrue(math.isclose(figure[name], lines[0]["figures"][key][name], rel_tol=1e-12), name)

    def test_a_total_of_too_many_sums_is_estimated_within_its_bounds(self):
        worlds = self.write("worlds.txt", WORLDS)
        lines = json_lines(run(["--input", worlds, "--exact", "--format", "json"]))
        batch = lines[-1]
        for key in ["finalGrossWorldProduct", "governmentBudget"]:
            figure = batch["figures"][key]
            self.assertEqual((figure["quantiles"], figure["draws"], figure["confidence"]), ("estimated", 10000, 0.99))
            for name in ["lowerQuartile", "median", "upperQuartile"]:
                low, high = figure["bounds"][name]
                self.assertLessEqual(low, figure[name])
                self.assertLessEqual(figure[name], high)
            # The minimum, mean and maximum are the sums of the worlds' own.
            for name in ["minimum", "mean", "maximum"]:
                self.assertTrue(math.isclose(figure[name], sum(line["figures"][key][name] for line in lines[:-1]),
                                             rel_tol=1e-12), name)
        # The table marks the estimates and says how they were made.
        text = run(["--input", worlds, "--exact"]).stdout.decode()
        budget_rows = [line.split() for line in text.split("\n") if line.startswith("governmentBudget ")]
        self.assertEqual(len(budget_rows), 3 + 1)  # each world's, then the batch's
        self.assertEqual([cell.startswith("~") for cell in budget_rows[-1][1:]],
                         [False, False, True, True, True, False])
        self.assertIn("\n~ estimated: the worlds take too many values to count every total, so these come from "
                      "10,000 draws of the batch from its worlds' exact distributions. The minimum, mean and maximum "
                      "are exact. With 99.0% confidence each lies between:\n", text)
        # CSV says the same.
        rows = csv_rows(run(["--input", worlds, "--exact", "--format", "csv"]))
        self.assertEqual(len(rows), 3 * 25 + 2)
        self.assertEqual({row["quantiles"] for row in rows[:75]}, {"exact"})
        self.assertEqual([row["quantiles"] for row in rows[75:]], ["estimated", "estimated"])
        for row in rows[75:]:
            self.assertLessEqual(float(row["medianLow"]), float(row["median"]))
            self.assertLessEqual(float(row["median"]), float(row["medianHigh"]))
        # The same estimates every time.
        self.assertEqual(run(["--input", worlds, "--exact", "--format", "csv"]).stdout,
                         run(["--input", worlds, "--exact", "--format", "csv"]).stdout)

    def test_a_tables_rows_and_its_problems(self):
        table = self.write("sector.csv", b"Hex;Name;UPP;Port\r\n0101;Regina;766A500;A\r\n0102;Bad;7Z6A500;B\r\n")
        result = run(["--input", table, "--profile-column", "UPP", "--starport-column", "Port", "--keep-going",
                      "--distribution", "culture"])
        self.assertEqual(result.returncode, 3, result.stderr)
        self.assertIn(b"row 3", result.stderr)
        rows = list(csv.reader(io.StringIO(result.stdout.decode(), newline=""), delimiter=";"))
        self.assertEqual(rows[0][:5], ["name", "profile", "tradeCodes", "starports", "figure"])
        self.assertEqual({row[0] for row in rows[1:]}, {"Regina"})
        self.assertEqual(len(rows), 1 + 12)


class Refused(Folder):
    CASES = [
        (PLAIN + ["--exact", "--count", "1000"], "--exact counts every outcome of the dice; --count sets how many"),
        (PLAIN + ["--exact", "--seed", "7"], "--exact counts every outcome of the dice; --seed chooses them"),
        (PLAIN + ["--exact", "--format", "explain"], "--format explain follows a single run"),
        (PLAIN + ["--distribution", "wealth"], "--distribution 'wealth' is not a figure; give one of resources,"),
        (PLAIN + ["--distribution", "labor", "--exact"], "--distribution writes one figure's whole distribution"),
        (PLAIN + ["--distribution", "labor", "--format", "report"], "--distribution writes CSV or JSON"),
        (PLAIN + ["--distribution"], "--distribution needs a value"),
    ]

    def test_one_line_and_nothing_written(self):
        for arguments, message in self.CASES:
            with self.subTest(arguments=arguments):
                target = self.path("out.txt")
                self.assert_bad_input(run(arguments + ["--output", target]), message)
                self.assertFalse(os.path.exists(target))

    def test_the_help_explains_exact_and_sampled(self):
        text = run(["--help"]).stdout.decode()
        self.assertIn("\nExact (--exact, --distribution):\n", text)
        self.assertIn("kolvane-cli 766A500 --starport A --exact\n", text)


class SampledAgainstExact(unittest.TestCase):
    """--stats over a million runs with a fixed seed against --exact: each
    sampled mean within five standard errors of the exact mean (the standard
    error from the exact distribution), every sampled minimum and maximum
    within the exact ones, and the sampled median splitting the exact
    outcomes within five standard errors of the middle."""

    RUNS = 1000000

    def test_a_million_runs_fall_within_the_bounds_of_the_exact_distribution(self):
        sampled = json_lines(run(BARREN + ["--stats", "--count", str(self.RUNS), "--seed", "11",
                                           "--format", "json"]))[0]["figures"]
        exact = json_lines(run(BARREN + ["--exact", "--format", "json"]))[0]["figures"]
        for key in ["resources", "culture", "planetaryDemand", "resourceTrade", "baseGrossWorldProduct",
                    "finalGrossWorldProduct", "governmentBudget"]:
            with self.subTest(figure=key):
                distribution = json_lines(run(BARREN + ["--distribution", key, "--format", "json"]))[0]
                values, counts, outcomes = distribution["values"], distribution["counts"], distribution["outcomes"]
                mean = exact[key]["mean"]
                deviation = math.sqrt(math.fsum(c * (v - mean) ** 2 for v, c in zip(values, counts)) / outcomes)
                self.assertLessEqual(abs(sampled[key]["mean"] - mean), 5 * deviation / math.sqrt(self.RUNS) + 1e-12)
                self.assertGreaterEqual(sampled[key]["minimum"], exact[key]["minimum"])
                self.assertLessEqual(sampled[key]["maximum"], exact[key]["maximum"])
                median = sampled[key]["median"]
                below = sum(c for v, c in zip(values, counts) if v < median) / outcomes
                at_most = sum(c for v, c in zip(values, counts) if v <= median) / outcomes
                slack = 5 * 0.5 / math.sqrt(self.RUNS)
                self.assertLessEqual(below, 0.5 + slack)
                self.assertGreaterEqual(at_most, 0.5 - slack)


if __name__ == "__main__":
    unittest.main(verbosity=2)
