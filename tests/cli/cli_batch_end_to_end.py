#!/usr/bin/env python3
"""Runs the built kolvane-cli on batches as a referee would: named worlds,
spreadsheet tables, seeds that stay with their world, an output that must not
replace its input, and interruptions in the middle of a long run.

Usage: cli_batch_end_to_end.py PATH-TO-kolvane-cli [unittest arguments]
"""
import csv
import io
import os
import signal
import subprocess
import sys
import time
import unittest

from cli_folder import Folder

CLI = os.path.abspath(sys.argv.pop(1))
ENV = dict(os.environ, LC_ALL="C")

WORLDS = b"Regina 1910: 8A7C934 In,Ri A\nEfate 1705: 766A500 - B\n0000000 Ba\n"


def run(args, stdin=b"", cwd=None):
    return subprocess.run([CLI] + args, input=stdin, capture_output=True, env=ENV, timeout=120, cwd=cwd)


def csv_rows(data):
    return list(csv.reader(io.StringIO(data.decode(), newline="")))


class NothingLost(Folder):
    def test_an_output_that_is_the_input_is_refused_by_any_path(self):
        worlds = self.write("worlds.txt", WORLDS)
        os.symlink("worlds.txt", self.path("link.txt"))
        os.link(worlds, self.path("hard.txt"))
        for output in ["worlds.txt", "./worlds.txt", worlds, "link.txt", "hard.txt", "../" + os.path.basename(self.folder) + "/worlds.txt"]:
            with self.subTest(output=output):
                result = run(["--input", "worlds.txt", "--output", output, "--format", "csv"], cwd=self.folder)
                self.assert_bad_input(result, "is the --input file 'worlds.txt'")
                self.assertEqual(self.read("worlds.txt"), WORLDS)
                self.assertEqual(sorted(os.listdir(self.folder)), ["hard.txt", "link.txt", "worlds.txt"])
        # Standard input redirected from the output file is the same file too.
        with open(worlds, "rb") as stdin:
            result = subprocess.run([CLI, "--input", "-", "--output", worlds], stdin=stdin, capture_output=True,
                                    env=ENV, timeout=60)
        self.assert_bad_input(result, "is the file standard input reads")
        self.assertEqual(self.read("worlds.txt"), WORLDS)
        # Another file is fine.
        self.assertEqual(run(["--input", worlds, "--output", self.path("out.csv"), "--format", "csv"]).returncode, 0)

    def test_a_signal_right_at_the_start_leaves_no_temporary_file(self):
        # The moment between making the temporary file and arming its cleanup
        # is held against the signals, however early one comes.
        target = self.write("out.csv", b"earlier\n")
        for attempt in range(60):
            process = subprocess.Popen([CLI, "766A500", "--count", "50000000", "--format", "csv", "--output", target],
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=ENV)
            time.sleep((attempt % 30) / 10000)
            process.send_signal(signal.SIGTERM)
            process.wait(timeout=30)
            self.assertEqual(os.listdir(self.folder), ["out.csv"], "attempt %d" % attempt)
        self.assertEqual(self.read("out.csv"), b"earlier\n")

    def test_a_table_whose_mark_comes_alone_through_a_pipe(self):
        script = "printf '\\357\\273\\277'; sleep 0.3; printf 'profile\\n766A500\\n'"
        result = subprocess.run("(%s) | '%s' --input - --input-format csv --format csv" % (script, CLI), shell=True,
                                capture_output=True, env=ENV, timeout=60)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(len(csv_rows(result.stdout)), 2)

    def interrupt_a_long_output(self, signal_number):
        earlier = b"the economies announced last week\n" * 1000
        target = self.write("economies.csv", earlier)
        process = subprocess.Popen([CLI, "766A500", "--starport", "A", "--count", "200000000", "--format", "csv",
                                    "--output", target], stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=ENV)
        # Wait until the temporary file holds a good part of the run.
        deadline = time.monotonic() + 60
        while time.monotonic() < deadline:
            temporary = [name for name in os.listdir(self.folder) if name.startswith(".economies.csv.")]
            if temporary and os.path.getsize(self.path(temporary[0])) > 4 << 20:
                break
            time.sleep(0.05)
        else:
            process.kill()
            self.fail("the run never wrote its temporary file")
        process.send_signal(signal_number)
        process.communicate(timeout=30)
        self.assertEqual(process.returncode, 128 + signal_number)
        self.assertEqual(os.listdir(self.folder), ["economies.csv"], "the temporary file is gone")
        self.assertEqual(self.read("economies.csv"), earlier)

    def test_an_interrupt_removes_the_temporary_file_and_keeps_the_earlier_one(self):
        for signal_number in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
            with self.subTest(signal=signal.Signals(signal_number).name):
                self.interrupt_a_long_output(signal_number)

    def test_an_input_without_a_world_is_said_and_nothing_is_written(self):
        # An empty file, a header alone or blank lines are most likely the
        # wrong file: said in one line, status 2, as kolvane --sheet does.
        self.write("out.csv", b"earlier\n")
        inputs = [("empty.txt", b""), ("header.csv", b"Name,Profile\n"), ("header.tsv", b"Name\tProfile\r\n"),
                  ("blank.txt", b"\n\n"), ("comments.txt", b"# no worlds yet\n")]
        for name, data in inputs:
            path = self.write(name, data)
            for extra in (["--format", "csv"], ["--format", "json"], ["--stats"], ["--output", self.path("out.csv")],
                          ["--keep-going", "--format", "csv"]):
                with self.subTest(input=name, options=extra):
                    result = run(["--input", path, "--seed", "1"] + extra)
                    self.assert_bad_input(result, path + " holds no world; nothing was written")
                    self.assertEqual(result.stdout, b"")
        result = run(["--input", "-", "--input-format", "csv", "--format", "csv"], stdin=b"Name,Profile\n")
        self.assert_bad_input(result, "standard input holds no world; nothing was written")
        # An empty table has not even its header, and says so.
        self.assert_bad_input(run(["--input", self.write("empty.csv", b"")]), "holds no table")
        self.assertEqual(self.read("out.csv"), b"earlier\n")
        self.assert_only_files("out.csv", "empty.csv", *[name for name, _ in inputs])

    def test_a_byte_order_mark_is_skipped_and_a_table_gets_it_back(self):
        plain = run(["--input", self.write("plain.txt", WORLDS), "--seed", "3", "--format", "csv"])
        marked = run(["--input", self.write("marked.txt", b"\xef\xbb\xbf" + WORLDS), "--seed", "3", "--format", "csv"])
        self.assertEqual(marked.returncode, 0, marked.stderr)
        self.assertEqual(marked.stdout, plain.stdout)
        # A table given back as a table keeps its mark, so the program that
        # wrote it reads it back as it did; JSON Lines never has one.
        table = b"\xef\xbb\xbfprofile,name\r\n766A500,Regina\r\n"
        for fmt in ("csv", "tsv", "json"):
            result = run(["--input", self.write("marked.csv", table), "--format", fmt, "--seed", "3"])
            self.assertEqual(result.returncode, 0, result.stderr)
            self.assertEqual(result.stdout.startswith(b"\xef\xbb\xbf"), fmt != "json", fmt)
            if fmt == "csv":
                self.assertEqual(csv_rows(result.stdout[3:])[0][:2], ["profile", "name"])

    def test_messages_count_and_show_characters(self):
        for name, line, problem in [
                ("wide.txt", "766\uff21500\n".encode(),
                 "wide.txt:1: profile '766\uff21500': tech level '\uff21' is not one of 0-F"),
                ("long.txt", "7\u00e966A500\n".encode(), "profile '7\u00e966A500' has 8 characters"),
                ("latin1.txt", b"766A5\xe900\n", "profile '766A5?00' is not valid UTF-8 text")]:
            self.assert_bad_rows(run(["--input", self.write(name, line)]), [problem], "1 of 1 lines")


class NamedWorldsAndTables(Folder):
    def test_names_appear_in_every_output(self):
        worlds = self.write("worlds.txt", WORLDS)
        rows = csv_rows(run(["--input", worlds, "--seed", "1", "--format", "csv"]).stdout)
        self.assertEqual([row[0] for row in rows], ["name", "Regina 1910", "Efate 1705", ""])
        explain = run(["--input", worlds, "--seed", "1", "--format", "explain"]).stdout.decode()
        self.assertIn("World Regina 1910 (8A7C934), trade codes: In,Ri, starports: A\n", explain)
        self.assertIn("World 0000000, trade codes: Ba, starports: none\n", explain)
        report = run(["--input", worlds, "--seed", "1"]).stdout.decode()
        self.assertTrue(report.startswith("=== Regina 1910 ===\nECONOMIC EXTENSIONS\n"), report[:60])
        self.assertIn(".\n\n=== Efate 1705 ===\nECONOMIC EXTENSIONS\n", report)
        # The unnamed world keeps the plain blank line before its report.
        self.assertEqual(report.count("ECONOMIC EXTENSIONS"), 3)
        self.assertEqual(report.count("==="), 4)

    def test_a_table_comes_back_with_the_economy_appended(self):
        table = (b"Hex,Name,Profile,Trade Codes,Starport,Allegiance,Notes\r\n"
                 b"0101,\"Regina, Prime\",8A7C934,\"In,Ri\",A,Im,\"capital \"\"of\"\" the subsector\"\r\n"
                 b"0102,Efate,766A500,,B,Im, spaces kept \r\n"
                 b"0103,,0000000,Ba,,,\"two\r\nlines\"\r\n")
        result = run(["--input", self.write("subsector.csv", table), "--seed", "9", "--format", "csv"])
        self.assertEqual(result.returncode, 0, result.stderr)
        out_lines = result.stdout.split(b"\r\n")
        in_lines = table.split(b"\r\n")
        # The referee's header and every carried cell come back byte for byte,
        # the economy's columns after them.
        self.assertTrue(out_lines[0].startswith(in_lines[0] + b",dice,resources,"))
        rows_in = csv_rows(table)
        rows_out = csv_rows(result.stdout)
        self.assertEqual(len(rows_out), 4)
        for row_in, row_out in zip(rows_in, rows_out):
            self.assertEqual(row_out[:7], row_in)
        for line in (1, 2):
            self.assertTrue(out_lines[line].startswith(in_lines[line] + b',"'), out_lines[line])
        # The same worlds as lines give the same economies.
        lines = b"Regina, Prime: 8A7C934 In,Ri A\nEfate: 766A500 - B\n0000000 Ba -\n"
        as_lines = csv_rows(run(["--input", self.write("w.txt", lines), "--seed", "9", "--format", "csv"]).stdout)
        self.assertEqual([row[4:] for row in as_lines[1:]], [row[7:] for row in rows_out[1:]])

    def test_tab_separated_tables_and_named_columns(self):
        table = b"UPP\tWorld Name\tRemarks\tPort\n766A500\tEfate\tRi\tC\n"
        result = run(["--input", self.write("w.tsv", table), "--profile-column", "upp", "--name-column",
                      "World Name", "--codes-column", "Remarks", "--starport-column", "Port", "--format", "json"])
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn(b'"name":"Efate"', result.stdout)
        self.assertIn(b'"tradeCodes":["Ri"]', result.stdout)
        result = run(["--input", "-", "--input-format", "tsv", "--format", "csv"], stdin=b"profile\n766A500\n")
        self.assertEqual(csv_rows(result.stdout)[0][:2], ["profile", "dice"])

    def test_a_bad_row_is_named_and_nothing_is_written(self):
        table = b"name,profile\nRegina,8A7C934\nEfate,766A50\n"
        target = self.path("out.csv")
        result = run(["--input", self.write("t.csv", table), "--format", "csv", "--output", target])
        self.assert_bad_rows(result, ["t.csv row 3: world 'Efate', column 'profile': profile '766A50' has 6 characters"],
                             "1 of 2 rows of")
        self.assertFalse(os.path.exists(target))
        self.assert_bad_input(run(["--input", self.write("n.csv", b"name,codes\nRegina,Ag\n")]),
                              "the header has no profile column")


class DiceStayWithTheirWorld(Folder):
    def economies(self, args):
        result = run(args + ["--seed", "2026", "--format", "csv"])
        self.assertEqual(result.returncode, 0, result.stderr)
        return {row[0] or row[1]: row[4:] for row in csv_rows(result.stdout)[1:]}

    def test_inserting_or_reordering_worlds_changes_no_other_world(self):
        before = self.economies(["--input", self.write("a.txt", WORLDS)])
        changed = b"Ruie: 9B8A734 Hi,In D\n" + b"\n".join(reversed(WORLDS.strip().split(b"\n"))) + b"\n"
        after = self.economies(["--input", self.write("b.txt", changed)])
        for world, economy in before.items():
            self.assertEqual(after[world], economy, world)
        self.assertIn("Ruie", after)

    def test_the_same_world_alone_in_a_table_and_in_count(self):
        batch = self.economies(["--input", self.write("a.txt", WORLDS)])
        alone = self.economies(["8A7C934", "--name", "Regina 1910", "--codes", "In,Ri", "--starport", "A"])
        self.assertEqual(alone["Regina 1910"], batch["Regina 1910"])
        table = b"name,profile,codes,starport\nRegina 1910,8A7C934,\"In,Ri\",A\n"
        result = run(["--input", self.write("t.csv", table), "--seed", "2026", "--format", "csv"])
        self.assertEqual(csv_rows(result.stdout)[1][5:], batch["Regina 1910"][1:])
        counted = run(["0000000", "--codes", "Ba", "--seed", "2026", "--count", "3", "--format", "csv"])
        self.assertEqual(csv_rows(counted.stdout)[1][4:], batch["0000000"])
        # An unnamed world's dice follow its profile and codes, not its starports.
        other_port = run(["0000000", "--codes", "Ba", "--starport", "D", "--seed", "2026", "--format", "csv"])
        self.assertEqual(csv_rows(other_port.stdout)[1][4], batch["0000000"][0])


if __name__ == "__main__":
    unittest.main(verbosity=2)
