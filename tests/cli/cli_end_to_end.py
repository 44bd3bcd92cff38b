#!/usr/bin/env python3
"""Runs the built kolvane-cli as a user would and checks exit statuses,
messages on standard error and the bytes it writes.

Usage: cli_end_to_end.py PATH-TO-kolvane-cli PATH-TO-record_field_table [unittest arguments]
"""
import csv
import io
import json
import os
import pty
import resource
import signal
import subprocess
import sys
import tempfile
import unittest

from cli_folder import Folder, read_terminal

CLI = os.path.abspath(sys.argv.pop(1))
# The record's fields as the program's own table lists them.
RECORD_FIELDS = json.loads(subprocess.run([sys.argv.pop(1)], capture_output=True, check=True).stdout)
# Plain English number settings whatever the machine's locale.
ENV = dict(os.environ, LC_ALL="C")

WORKED_EXAMPLE = ["766A500", "--starport", "A", "--dice", "10,10,4,8,7,1,7"]

# The value lines of the worked example's report, as the generation run gives them.
WORKED_EXAMPLE_LINES = [
    "Resources: A", "Labor: 6", "Infrastructure: A", "Culture: 4",
    "Planetary Demand: 10 RA", "Resource Trade: 10 Excess", "Base Gross World Product: 10.0 RU",
    "Finished Goods Trade Multiplier: 1.0", "Interstellar Demand Multiplier: 1",
    "Final Gross World Product: 10.0 RU", "Taxation Rate: 0.1%", "Government Budget: 1.0 RU",
    "Civilian Expenses: 0.22 RU",
]

NUMERIC_KEYS = [field["key"] for field in RECORD_FIELDS if field["kind"] in ("whole", "real")]


def run(args, stdin=b"", **options):
    return subprocess.run([CLI] + args, input=stdin, capture_output=True, env=ENV, timeout=120, **options)


class Report(Folder):
    def test_worked_example_on_standard_output(self):
        result = run(WORKED_EXAMPLE)
        self.assertEqual(result.returncode, 0)
        self.assertEqual(result.stderr, b"")
        text = result.stdout.decode()
        self.assertNotIn("\r", text)
        self.assertTrue(text.startswith("ECONOMIC EXTENSIONS\n\nResources: A\n"))
        self.assertTrue(text.endswith(".\n") and not text.endswith("\n\n"))
        lines = text.split("\n")
        self.assertEqual(len(lines), 29)  # 28 report lines and the final line break
        self.assertEqual([line for line in lines if line in WORKED_EXAMPLE_LINES], WORKED_EXAMPLE_LINES)

    def test_output_file_holds_what_save_economy_writes(self):
        shown = run(WORKED_EXAMPLE).stdout
        target = self.write("world.txt", b"an older and longer save " * 100)
        result = run(WORKED_EXAMPLE + ["--output", target])
        self.assertEqual((result.returncode, result.stdout, result.stderr), (0, b"", b""))
        saved = self.read("world.txt")
        # The report with CR LF between its lines, then exactly one CR LF.
        self.assertEqual(saved, shown.replace(b"\n", b"\r\n"))
        self.assertTrue(saved.endswith(b".\r\n") and not saved.endswith(b"\r\n\r\n"))
        self.assertEqual(saved.count(b"\n"), saved.count(b"\r\n"))
        self.assert_only_files("world.txt")

    def test_several_reports_are_separated_by_one_blank_line(self):
        shown = run(["766A500", "--starport", "A", "--seed", "5", "--count", "3"]).stdout
        self.assertEqual(shown.count(b"ECONOMIC EXTENSIONS"), 3)
        self.assertEqual(shown.count(b".\n\nECONOMIC EXTENSIONS"), 2)
        target = self.path("worlds.txt")
        run(["766A500", "--starport", "A", "--seed", "5", "--count", "3", "--output", target])
        self.assertEqual(self.read("worlds.txt"), shown.replace(b"\n", b"\r\n"))

    def test_seed_repeats_a_batch_and_the_clock_does_not(self):
        seeded = ["8A7C934", "--codes", "In,Ri", "--starport", "B", "--count", "20", "--format", "csv"]
        first = run(seeded + ["--seed", "42"]).stdout
        self.assertEqual(first, run(seeded + ["--seed", "42"]).stdout)
        self.assertNotEqual(first, run(seeded + ["--seed", "43"]).stdout)
        self.assertNotEqual(run(seeded).stdout, run(seeded).stdout)

    def test_version_and_help(self):
        self.assertEqual(run(["--version"]).stdout, b"kolvane-cli 1.0.0\n")
        help_text = run(["--help"])
        self.assertEqual(help_text.returncode, 0)
        self.assertIn(b"Example: --count 10000 --stats", help_text.stdout)


class Formats(Folder):
    def test_json_lines_carry_every_field_at_full_precision(self):
        result = run(WORKED_EXAMPLE + ["--format", "json"])
        lines = result.stdout.decode().splitlines()
        self.assertEqual(len(lines), 1)
        world = json.loads(lines[0])
        self.assertEqual(list(world)[:5], ["name", "profile", "tradeCodes", "starports", "dice"])
        self.assertIsNone(world["name"])
        self.assertEqual(world["dice"], [10, 10, 4, 8, 7, 1, 7])
        self.assertEqual(world["starports"], ["A"])
        self.assertEqual(world["tradeCodes"], [])
        self.assertEqual(world["tradeBalanceLabel"], "Excess")
        self.assertEqual(world["finalGrossWorldProduct"], 10)
        self.assertAlmostEqual(world["civilianExpenses"], 0.22, places=15)
        self.assertEqual(list(world)[5:], [field["key"] for field in RECORD_FIELDS])
        self.assertGreater(len(NUMERIC_KEYS), 20)

    def test_csv_is_a_header_and_one_row_per_run(self):
        result = run(["766A500", "--codes", "Ag,Ri", "--starport", "A,C", "--seed", "1", "--count", "5",
                      "--format", "csv"])
        text = result.stdout.decode()
        self.assertEqual(text.count("\r\n"), 6)
        rows = list(csv.reader(io.StringIO(text, newline="")))
        self.assertEqual(rows[0][:5], ["name", "profile", "tradeCodes", "starports", "dice"])
        self.assertEqual(len(rows), 6)
        for row in rows[1:]:
            self.assertEqual(len(row), len(rows[0]))
            self.assertEqual(row[:4], ["", "766A500", "Ag,Ri", "A,C"])
            self.assertEqual(len(row[4].split(",")), 7)

    def test_stats_give_a_table_instead_of_the_runs(self):
        result = run(["766A500", "--starport", "A", "--seed", "1", "--count", "2000", "--stats"])
        self.assertEqual(result.returncode, 0)
        text = result.stdout.decode()
        self.assertTrue(text.startswith("World 766A500, trade codes: none, starports: A, 2,000 runs\n"))
        self.assertNotIn("ECONOMIC EXTENSIONS", text)
        rows = {line.split()[0]: line.split()[1:] for line in text.splitlines()
                if line.split() and line.split()[0] in NUMERIC_KEYS}
        self.assertEqual(sorted(rows), sorted(NUMERIC_KEYS))
        # Population 7 always gives Labor 6, in the money form like every figure.
        self.assertEqual(rows["labor"], ["6.0", "6.0", "6.0", "6.0"])
        self.assertIn("finalGrossWorldProduct in RU, 10 equal ranges:", text)

    def test_explain_follows_the_worked_example(self):
        text = run(WORKED_EXAMPLE + ["--format", "explain"]).stdout.decode()
        self.assertIn("\n  demand roll: 8 + 1 (population 7) - 1 (Culture 4) = 8\n", text)
        self.assertIn("\n  demand table row 10, column 8: 10\n", text)
        self.assertIn("\nCivilian Expenses: 0.22 RU\n", text)


WORLDS = b"""# a few worlds of a subsector
766A500 - A

  8A7C934 In,Ri A,B
\t555B300\tAg\t-
"""


class Input(Folder):
    def test_worlds_from_a_file_and_from_standard_input(self):
        source = self.write("worlds.txt", WORLDS)
        from_file = run(["--input", source, "--format", "json", "--seed", "3", "--count", "2"])
        self.assertEqual(from_file.returncode, 0, from_file.stderr)
        worlds = [json.loads(line) for line in from_file.stdout.decode().splitlines()]
        self.assertEqual([(w["profile"], w["tradeCodes"], w["starports"]) for w in worlds], [
            ("766A500", [], ["A"]), ("766A500", [], ["A"]),
            ("8A7C934", ["In", "Ri"], ["A", "B"]), ("8A7C934", ["In", "Ri"], ["A", "B"]),
            ("555B300", ["Ag"], []), ("555B300", ["Ag"], []),
        ])
        from_stdin = run(["--input", "-", "--format", "json", "--seed", "3", "--count", "2"], stdin=WORLDS)
        self.assertEqual(from_stdin.stdout, from_file.stdout)

    def test_a_bad_line_stops_the_run_and_writes_nothing(self):
        source = self.write("worlds.txt", WORLDS + b"7E6A500 Ag\n766A500\n")
        target = self.write("out.csv", b"the earlier output")
        result = run(["--input", source, "--format", "csv", "--output", target])
        self.assert_bad_rows(result, [source + ":6: profile '7E6A500': government 'E' is not one of 0-D"],
                             "1 of 5 lines of " + source + " holds no world; nothing was written")
        self.assertEqual(self.read("out.csv"), b"the earlier output")
        self.assert_only_files("worlds.txt", "out.csv")
        # Nor on standard output: every line is checked before any is rolled.
        shown = run(["--input", "-", "--format", "csv"], stdin=WORLDS + b"7E6A500 Ag\n766A500\n")
        self.assert_bad_rows(shown, ["standard input:6:"], "holds no world")
        self.assertEqual(shown.stdout, b"")

    def test_a_missing_input_file(self):
        self.assert_bad_input(run(["--input", self.path("none.txt")]), "cannot read '" + self.path("none.txt"))


class BadInput(Folder):
    CASES = [
        (["766A50"], "profile '766A50' has 6 characters"),
        (["7E6A500"], "government 'E' is not one of 0-D"),
        (["766A500", "--codes", "Xy"], "unknown trade code 'Xy'"),
        (["766A500", "--codes", "Ag,Ag"], "is given twice"),
        (["766A500", "--starport", "E"], "unknown starport class 'E'"),
        (["766A500", "--codes", "Ba", "--dice", "1,0,4,8,7,1,7"],
         "the Infrastructure die '0' is not in its range 1-6 (with trade codes Ba)"),
        (["766A500", "--dice", "10,10,4"], "--dice: 7 results are needed"),
        (["766A500", "--dice", "10,10,4,8,7,1,7", "--seed", "1"], "--dice and --seed cannot be used together"),
        (["766A500", "--dice", "10,10,4,8,7,1,7", "--count", "2"], "--count must be 1"),
        (["766A500", "--count", "many"], "--count 'many' is not a whole number"),
        (["766A500", "--format", "xml"], "--format 'xml' is not one of report, json, csv, tsv, xlsx, ods, explain"),
        (["766A500", "--bogus"], "--bogus"),
        ([], "give a world PROFILE"),
    ]

    def test_each_bad_value_is_named_and_nothing_is_written(self):
        for arguments, fragment in self.CASES:
            with self.subTest(arguments=arguments):
                target = self.write("out.txt", b"kept")
                result = run(arguments + ["--output", target])
                self.assert_bad_input(result, fragment)
                self.assertEqual(result.stdout, b"")
                self.assertEqual(self.read("out.txt"), b"kept")
                self.assert_only_files("out.txt")


def limit_file_size():
    # A file may grow to 1 KiB; a longer write fails with EFBIG instead of
    # killing the program.
    resource.setrlimit(resource.RLIMIT_FSIZE, (1024, 1024))
    signal.signal(signal.SIGXFSZ, signal.SIG_IGN)


class OutputFailure(Folder):
    def test_a_write_that_fails_half_way_leaves_the_old_file(self):
        target = self.write("out.txt", b"the earlier save")
        result = subprocess.run([CLI, "766A500", "--seed", "1", "--count", "10", "--output", target],
                                capture_output=True, env=ENV, preexec_fn=limit_file_size, timeout=60)
        self.assertEqual(result.returncode, 1, result.stderr)
        self.assertEqual(result.stderr.decode(), "kolvane-cli: cannot write '%s': File too large\n" % target)
        self.assertEqual(self.read("out.txt"), b"the earlier save")
        self.assert_only_files("out.txt")

    def test_unwritable_destinations(self):
        missing = self.path("no folder/out.txt")
        result = run(["766A500", "--output", missing])
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stderr.decode(), "kolvane-cli: cannot write '%s': its folder '%s' does not exist\n"
                         % (missing, self.path("no folder")))
        result = run(["766A500", "--output", self.folder])
        self.assertEqual((result.returncode, result.stderr.decode()),
                         (1, "kolvane-cli: cannot write '%s': it is a folder\n" % self.folder))
        result = run(["766A500", "--output", "/dev/full"])
        self.assertEqual(result.returncode, 1)
        with open("/dev/full", "wb") as full:
            result = subprocess.run([CLI, "766A500"], stdout=full, stderr=subprocess.PIPE, env=ENV, timeout=60)
        self.assertEqual((result.returncode, result.stderr),
                         (1, b"kolvane-cli: cannot write standard output: No space left on device\n"))

    def test_a_folder_that_takes_no_new_file_is_named(self):
        # A file the user may write, in a folder the user may not: the folder
        # is what refuses the temporary file. Root may write anywhere, so as
        # root the program runs as the user nobody.
        folder = self.path("closed")
        os.mkdir(folder)
        target = os.path.join(folder, "out.txt")
        with open(target, "wb") as file:
            file.write(b"the earlier save")
        os.chmod(target, 0o666)
        os.chmod(folder, 0o555)
        os.chmod(self.folder, 0o755)
        command = [CLI, "766A500", "--output", target]
        if os.geteuid() == 0:
            command = ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"] + command
        result = subprocess.run(command, capture_output=True, env=ENV, timeout=60)
        os.chmod(folder, 0o755)
        self.assertEqual(result.returncode, 1, result.stderr)
        self.assertEqual(result.stderr.decode(),
                         "kolvane-cli: cannot write '%s': no new file can be made in its folder '%s' "
                         "(Permission denied), where the output is written first so that an earlier file is only "
                         "replaced by a complete one\n" % (target, folder))
        self.assertEqual(self.read("closed/out.txt"), b"the earlier save")

    def test_devices_are_written_in_place(self):
        result = run(["766A500", "--count", "3", "--output", "/dev/null"])
        self.assertEqual(result.returncode, 0)
        self.assertTrue(os.path.exists("/dev/null") and not os.path.isfile("/dev/null"))


class ProgressLine(unittest.TestCase):
    """A batch of three million runs, which outlasts the first quarter second
    on any machine."""

    def run_batch(self, stderr):
        process = subprocess.Popen([CLI, "--input", "-", "--format", "csv", "--count", "1500000"],
                                   stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=stderr, env=ENV)
        process.stdin.write(b"Regina: 766A500 - A\nEfate: 8A7C934 In\n")
        process.stdin.close()
        self.assertEqual(process.wait(timeout=120), 0)

    def test_progress_on_a_terminal(self):
        master, slave = pty.openpty()
        try:
            self.run_batch(slave)
        finally:
            os.close(slave)
        shown = read_terminal(master)
        self.assertIn(b"\rkolvane-cli: ", shown)
        self.assertIn(b" runs", shown)

    def test_no_progress_into_a_pipe_or_file(self):
        with tempfile.TemporaryFile() as errors:
            self.run_batch(errors)
            errors.seek(0)
            self.assertEqual(errors.read(), b"")


if __name__ == "__main__":
    unittest.main(verbosity=2)
