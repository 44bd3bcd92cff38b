#!/usr/bin/env python3
"""Runs the built kolvane-cli as a user would and checks what it writes for
programs to read (JSON Lines, CSV, the statistics as data), the statistics
table, the help and the messages for bad options.

Usage: cli_output_end_to_end.py PATH-TO-kolvane-cli PATH-TO-record_field_table [unittest arguments]
"""
import csv
import fcntl
import io
import json
import math
import os
import pty
import re
import statistics
import struct
import subprocess
import sys
import termios
import unittest

import cli_folder
from cli_folder import read_terminal

CLI = os.path.abspath(sys.argv.pop(1))
# The record's fields as the program's own table lists them.
RECORD_FIELDS = json.loads(subprocess.run([sys.argv.pop(1)], capture_output=True, check=True).stdout)
KIND = {field["key"]: field["kind"] for field in RECORD_FIELDS}
NUMERIC_KEYS = [field["key"] for field in RECORD_FIELDS if field["kind"] in ("whole", "real")]
ENV = dict(os.environ, LC_ALL="C")

WORLDS = b"""# named and unnamed worlds, with and without codes and starports
Regina: 766A500 Ag,Ri A
8A7C934 In,Ri A,B
Efate Prime: 100F000 - C
A8A5935 Hi,In -
"""

# A referee's table: a quoted comma, doubled quotes, a line break in a cell,
# text outside ASCII, an empty header and a repeated one.
TABLE = (
    'Hex,Name,UPP,Remarks,Port,Notes,,Notes\r\n'
    '0101,Regina,766A500,"Ag,Ri",A,"say ""hi"", then go",x,\r\n'
    '0102,"Efate, Prime",100F000,,C,"two\nlines",,Ωμέγα\r\n'
    '0103,,8A7C934,In,"A,B",,y,z\r\n'
).encode()
TABLE_OPTIONS = ["--profile-column", "UPP", "--codes-column", "Remarks", "--starport-column", "Port"]


def run(args, stdin=b"", env=ENV):
    return subprocess.run([CLI] + args, input=stdin, capture_output=True, env=env, timeout=300)


def json_lines(result):
    """Every line parsed on its own; a line that is not one JSON object fails."""
    text = result.stdout.decode()
    assert text.endswith("\n"), text[-200:]
    return [json.loads(line) for line in text.split("\n")[:-1]]


def is_integer(value):
    return type(value) is int  # bool is an int to isinstance


class Folder(cli_folder.Folder):
    def assert_one_line_error(self, result, message):
        self.assertEqual(result.returncode, 2, result.stderr)
        self.assertEqual(result.stderr.decode(), "kolvane-cli: " + message + "\n")
        self.assertEqual(result.stdout, b"")


class JsonLines(Folder):
    def assert_kinds(self, line, number):
        for key, kind in KIND.items():
            value = line[key]
            if kind == "whole":
                self.assertTrue(is_integer(value), "line %d: %s is %r" % (number, key, value))
            elif kind == "real":
                self.assertIs(type(value), float, "line %d: %s is %r" % (number, key, value))
            else:
                self.assertIs(type(value), str, "line %d: %s is %r" % (number, key, value))
        self.assertIn(line["tradeBalanceLabel"], ("Excess", "Deficit"))
        self.assertEqual(len(line["dice"]), 7)
        self.assertTrue(all(is_integer(die) for die in line["dice"]))
        self.assertTrue(line["name"] is None or type(line["name"]) is str)
        self.assertTrue(all(type(code) is str for code in line["tradeCodes"] + line["starports"]))

    def test_every_line_is_json_and_each_field_keeps_its_kind(self):
        worlds = self.write("worlds.txt", WORLDS)
        args = ["--input", worlds, "--seed", "9", "--count", "300"]
        result = run(args + ["--format", "json"])
        self.assertEqual(result.returncode, 0, result.stderr)
        lines = json_lines(result)
        self.assertEqual(len(lines), 4 * 300)
        whole_reals = 0
        for number, line in enumerate(lines, 1):
            self.assertEqual(list(line), ["name", "profile", "tradeCodes", "starports", "dice"] + list(KIND))
            self.assert_kinds(line, number)
            whole_reals += sum(1 for key in KIND if KIND[key] == "real" and line[key] == int(line[key]))
        # Real fields that happen to be whole are among them, written as 10.0, not 10.
        self.assertGreater(whole_reals, 1000)
        self.assertEqual([lines[i]["name"] for i in (0, 300, 600, 900)], ["Regina", None, "Efate Prime", None])

        # The same batch as CSV holds the same numbers: both read back exactly.
        rows = list(csv.DictReader(io.StringIO(run(args + ["--format", "csv"]).stdout.decode(), newline="")))
        self.assertEqual(len(rows), len(lines))
        for line, row in zip(lines, rows):
            for key in NUMERIC_KEYS:
                self.assertEqual(float(row[key]), line[key], key)
            self.assertEqual(row["dice"], ",".join(str(die) for die in line["dice"]))

    def test_a_tables_rows_carry_their_cells_in_columns(self):
        table = self.write("worlds.csv", TABLE)
        result = run(["--input", table, "--format", "json", "--seed", "2"] + TABLE_OPTIONS)
        self.assertEqual(result.returncode, 0, result.stderr)
        lines = json_lines(result)
        self.assertEqual(len(lines), 3)
        header = next(csv.reader(io.StringIO(TABLE.decode(), newline="")))
        cells = list(csv.reader(io.StringIO(TABLE.decode(), newline="")))[1:]
        keys = ["Hex", "Name", "UPP", "Remarks", "Port", "Notes", "column 7", "Notes (column 8)"]
        self.assertEqual(len(keys), len(header))
        for line, row in zip(lines, cells):
            self.assertEqual(list(line)[:6], ["name", "profile", "tradeCodes", "starports", "columns", "dice"])
            self.assertEqual(list(line["columns"].items()), list(zip(keys, row)))
            self.assert_kinds(line, 1)
        self.assertEqual([line["name"] for line in lines], ["Regina", "Efate, Prime", None])
        self.assertEqual(lines[2]["starports"], ["A", "B"])

    def test_a_cell_that_is_not_utf8_is_refused_and_nothing_written(self):
        table = self.write("worlds.csv", b"Name,Profile,Notes\nRegina,766A500,caf\xe9\n")
        target = self.write("out.json", b"the earlier output")
        result = run(["--input", table, "--format", "json", "--output", target])
        self.assert_one_line_error(result, "world 'Regina (766A500)': the cell 'caf?' of column 3 is not valid "
                                           "UTF-8 text, which JSON cannot hold; the file looks like Windows-1252 "
                                           "text; give --encoding windows-1252 to read it so, or use --format csv, "
                                           "which carries the cells as they are")
        with open(target, "rb") as file:
            self.assertEqual(file.read(), b"the earlier output")
        self.assertEqual(sorted(os.listdir(self.folder)), ["out.json", "worlds.csv"])
        # CSV carries the same bytes through.
        carried = run(["--input", table, "--format", "csv"])
        self.assertEqual(carried.returncode, 0, carried.stderr)
        self.assertIn(b",caf\xe9,", carried.stdout)
        # Read as what it is, the cell is text JSON holds.
        decoded = run(["--input", table, "--format", "json", "--encoding", "windows-1252"])
        self.assertEqual(decoded.returncode, 0, decoded.stderr)
        self.assertEqual(json.loads(decoded.stdout)["columns"]["Notes"], "caf\u00e9")


def summary(values):
    ordered = sorted(values)
    middle = len(ordered) // 2
    median = ordered[middle] if len(ordered) % 2 else ordered[middle - 1] / 2 + ordered[middle] / 2
    return {"minimum": ordered[0], "mean": math.fsum(ordered) / len(ordered), "median": median,
            "maximum": ordered[-1]}


class StatisticsAsData(Folder):
    def assert_summary(self, figure, expected, what):
        self.assertEqual(list(figure), ["minimum", "mean", "median", "maximum"], what)
        for name, value in figure.items():
            self.assertIs(type(value), float, "%s %s is %r" % (what, name, value))
        for name in ("minimum", "median", "maximum"):
            self.assertEqual(figure[name], expected[name], "%s %s" % (what, name))
        self.assertTrue(math.isclose(figure["mean"], expected["mean"], rel_tol=1e-13, abs_tol=1e-15), what)

    def test_json_statistics_agree_with_the_runs_they_summarise(self):
        worlds = self.write("worlds.txt", WORLDS)
        for count in (201, 200):  # an odd and an even number of runs: the median differs
            with self.subTest(count=count):
                args = ["--input", worlds, "--seed", "5", "--count", str(count), "--format", "json"]
                runs = json_lines(run(args))
                stats = json_lines(run(args + ["--stats"]))
                self.assertEqual([line["scope"] for line in stats], ["world"] * 4 + ["batch"])
                for index, world in enumerate(stats[:4]):
                    own = runs[index * count:(index + 1) * count]
                    self.assertEqual(list(world), ["scope", "name", "profile", "tradeCodes", "starports", "runs",
                                                   "figures"])
                    self.assertEqual((world["name"], world["profile"]), (own[0]["name"], own[0]["profile"]))
                    self.assertTrue(is_integer(world["runs"]) and world["runs"] == count)
                    self.assertEqual(list(world["figures"]), NUMERIC_KEYS)
                    for key in NUMERIC_KEYS:
                        self.assert_summary(world["figures"][key], summary([line[key] for line in own]), key)

                # The batch: run k of the total adds up run k of every world.
                batch = stats[4]
                self.assertEqual((batch["worlds"], batch["runs"]), (4, count))
                self.assertEqual(list(batch["figures"]), ["finalGrossWorldProduct", "governmentBudget"])
                for key in batch["figures"]:
                    totals = [sum(runs[w * count + k][key] for w in range(4)) for k in range(count)]
                    self.assert_summary(batch["figures"][key], summary(totals), "batch " + key)

    def test_csv_statistics_hold_the_same_figures_as_json(self):
        table = self.write("worlds.csv", TABLE)
        args = ["--input", table, "--seed", "4", "--count", "500", "--stats"] + TABLE_OPTIONS
        as_json = json_lines(run(args + ["--format", "json"]))
        text = run(args + ["--format", "csv"]).stdout.decode()
        self.assertEqual(text.count("\r\n"), text.count("\n"))
        rows = list(csv.reader(io.StringIO(text, newline="")))
        self.assertEqual(rows[0], ["scope", "name", "profile", "tradeCodes", "starports", "worlds", "runs",
                                   "figure", "minimum", "mean", "median", "maximum"])
        self.assertEqual(len(rows), 1 + 3 * len(NUMERIC_KEYS) + 2)
        expected = []
        for line in as_json:
            if line["scope"] == "world":
                start = ["world", line["name"] or "", line["profile"], ",".join(line["tradeCodes"]),
                         ",".join(line["starports"]), "1"]
            else:
                start = ["batch", "", "", "", "", str(line["worlds"])]
            for key, figure in line["figures"].items():
                expected.append((start + [str(line["runs"]), key], list(figure.values())))
        self.assertEqual(len(expected), len(rows) - 1)
        for row, (start, numbers) in zip(rows[1:], expected):
            self.assertEqual(row[:8], start)
            self.assertEqual([float(cell) for cell in row[8:]], numbers, row)
        # A table's carried columns appear in the JSON statistics of each world.
        self.assertEqual(as_json[1]["columns"]["Notes"], "two\nlines")

    def test_one_world_has_no_batch_and_an_input_without_worlds_has_no_statistics(self):
        single = json_lines(run(["766A500", "--seed", "1", "--count", "10", "--stats", "--format", "json"]))
        self.assertEqual([line["scope"] for line in single], ["world"])
        self.assertIsNone(single[0]["name"])

        # No batch of nothing: an input without a world is refused, as every output refuses it.
        empty = self.write("empty.txt", b"# no worlds yet\n")
        result = subprocess.run([CLI, "--input", empty, "--count", "10", "--stats", "--format", "json"],
                                capture_output=True, env=ENV, timeout=60)
        self.assertEqual(result.returncode, 2, result.stderr)
        self.assertEqual(result.stdout, b"")
        self.assertEqual(result.stderr.decode(), "kolvane-cli: " + empty + " holds no world; nothing was written\n")


MONEY_DE = re.compile(r"^-?\d{1,3}(\.\d{3})*,\d{1,4}$")


class StatisticsTable(Folder):
    def test_one_number_form_with_the_locales_separators(self):
        german = dict(os.environ, LC_ALL="de_DE.UTF-8")
        probe = run(["766A500", "--dice", "10,10,4,8,7,1,7", "--starport", "A"], env=german).stdout
        if b"10,0 RU" not in probe:
            self.skipTest("no German locale on this machine")
        worlds = self.write("worlds.txt", WORLDS)
        text = run(["--input", worlds, "--seed", "3", "--count", "2000", "--stats"], env=german).stdout.decode()
        self.assertTrue(text.startswith("World Regina (766A500), trade codes: Ag,Ri, starports: A, 2.000 runs\n\n"))
        figure_rows = [line.split() for line in text.splitlines()
                       if line.split() and line.split()[0] in KIND and " in RU, " not in line]
        self.assertEqual(len(figure_rows), 4 * len(NUMERIC_KEYS) + 2)
        for row in figure_rows:
            self.assertEqual(len(row), 5, row)
            for cell in row[1:]:
                self.assertRegex(cell, MONEY_DE)
        self.assertEqual(figure_rows[1], ["labor", "6,0", "6,0", "6,0", "6,0"])
        # The histogram's ranges, counts and shares in the same form.
        bins = [line for line in text.splitlines() if line.startswith("  ") and "%" in line]
        self.assertEqual(len(bins), 10 * text.count(" in RU, 10 equal ranges:\n"))
        self.assertGreater(len(bins), 0)
        for line in bins:
            low, _, high = line.split()[:3]
            self.assertRegex(low, MONEY_DE)
            self.assertRegex(high, MONEY_DE)
            self.assertRegex(line, r" \d{1,3}(\.\d{3})* +\d{1,3},\d%$")
        self.assertIn("\n\nBatch of 4 worlds, 2.000 runs: ", text)


def help_on_a_terminal(columns):
    """The help as a terminal of the given width shows it."""
    master, slave = pty.openpty()
    fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 40, columns, 0, 0))
    process = subprocess.Popen([CLI, "--help"], stdout=slave, stderr=subprocess.DEVNULL, env=ENV)
    os.close(slave)
    shown = read_terminal(master)
    process.wait(timeout=60)
    return shown.decode().replace("\r\n", "\n")


class Help(unittest.TestCase):
    def widest(self, text):
        return max(len(line) for line in text.split("\n"))

    def test_eighty_columns_into_a_pipe(self):
        text = run(["--help"]).stdout.decode()
        self.assertEqual(self.widest(text), 80)
        for section in ("Output:", "Numbers in JSON and CSV:", "Statistics (--stats):", "Tables:", "Dice:"):
            self.assertIn("\n" + section + "\n", text)

    def test_a_terminal_of_any_width(self):
        for columns, widest in ((40, 60), (60, 60), (72, 72), (100, 100), (200, 100)):
            with self.subTest(columns=columns):
                text = help_on_a_terminal(columns)
                self.assertIn("Usage: kolvane-cli", text)
                self.assertLessEqual(self.widest(text), widest)
                self.assertGreaterEqual(self.widest(text), widest - 5)


class OptionErrors(Folder):
    CASES = [
        (["766A500", "--cout", "5"], "unknown option '--cout'; did you mean '--count'?"),
        (["766A500", "5"], "unexpected argument '5'"),
        (["766A500", "--count", "2", "--count", "3"], "--count is given twice"),
        (["766A500", "--count"], "--count needs a value"),
        (["766A500", "--format", "--count", "3"], "--format needs a value, not the option '--count'"),
        (["766A500", "--stats=no"], "--stats takes no value"),
    ]

    def test_one_line_in_the_tools_words_and_nothing_written(self):
        for arguments, message in self.CASES:
            with self.subTest(arguments=arguments):
                target = os.path.join(self.folder, "out.txt")
                self.assert_one_line_error(run(["--output", target] + arguments), message)
                self.assertFalse(os.path.exists(target))


if __name__ == "__main__":
    unittest.main(verbosity=2)
