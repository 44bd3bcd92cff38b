#!/usr/bin/env python3
"""Runs the built kolvane-cli on tables as spreadsheets write them: several
bad rows among good ones, told all at once with the rows a spreadsheet
shows; --keep-going; semicolons, blanks and codes in any case; profiles a
spreadsheet program turned into numbers (fixtures saved by LibreOffice Calc).

Usage: cli_spreadsheet_end_to_end.py PATH-TO-kolvane-cli [unittest arguments]
"""
import csv
import io
import os
import subprocess
import sys
import unittest

from cli_folder import Folder

CLI = os.path.abspath(sys.argv.pop(1))
ENV = dict(os.environ, LC_ALL="C")
SPREADSHEETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "spreadsheets")
SEED = "1105"

# A subsector as a spreadsheet exports it: a blank row, CR LF, quoted cells,
# a trailing empty column, a non-ASCII name. Three rows are bad: the row a
# spreadsheet shows, the world's name and the bad value of each.
GOOD = [
    ("0101", "Regina", "8A7C934", "In,Ri", "A"),
    ("0102", "Efate", "766A500", "", "B"),
    ("0103", "Ru\u00efe", "0000000", "Ba", ""),
    ("0104", "Vland", "A867932", "Hi,In", "A"),
    ("0105", "Bolt", "5569823", "Ag", "C"),
]
BAD = [  # (row in the spreadsheet, name, profile, codes, starport, what the message names)
    (5, "Jenghe", "766A50", "", "A", "profile '766A50' has 6 characters"),
    (8, "Dinom", "7E6A500", "", "A", "government 'E' is not one of 0-D"),
    (9, "Hefry", "766A500", "Ag,Xx", "A", "unknown trade code 'Xx'"),
]


def table(separator=",", line_break="\r\n", rows=None):
    """The subsector: header (row 1), good rows, bad rows at their places and
    a blank row 4."""
    rows = rows if rows is not None else [None, GOOD[0], GOOD[1], None, BAD[0], GOOD[2], GOOD[3], BAD[1], BAD[2],
                                          GOOD[4]]
    lines = [separator.join(["Hex", "Name", "Profile", "Trade Codes", "Starport", ""])]
    for row in rows[1:]:
        if row is None:
            lines.append("")
            continue
        hex_, name, profile, codes, port = row[:5] if len(row) == 5 else ("0%d" % (200 + row[0]),) + row[1:5]
        quoted = '"%s"' % codes if separator in codes else codes
        lines.append(separator.join([hex_, name, profile, quoted, port, ""]))
    return (line_break.join(lines) + line_break).encode()


def line_file(rows=None):
    rows = rows if rows is not None else [None, GOOD[0], GOOD[1], None, BAD[0], GOOD[2], GOOD[3], BAD[1], BAD[2],
                                          GOOD[4]]
    lines = ["# a subsector"]
    for row in rows[1:]:
        if row is None:
            lines.append("")
            continue
        _, name, profile, codes, port = row[:5]
        lines.append("%s: %s %s %s" % (name, profile, codes or "-", port or "-"))
    return ("\n".join(lines) + "\n").encode()


def run(args, stdin=b""):
    return subprocess.run([CLI] + args, input=stdin, capture_output=True, env=ENV, timeout=120)


def csv_rows(data, separator=","):
    return list(csv.reader(io.StringIO(data.decode(), newline=""), delimiter=separator))


def economies_by_name(output, name_column, separator=","):
    """Each world's dice and figures in a CSV output, by the world's name;
    the decimal commas of semicolon CSV read as full stops."""
    rows = csv_rows(output, separator)
    dice = rows[0].index("dice")
    point = (lambda cell: cell.replace(",", ".")) if separator == ";" else (lambda cell: cell)
    return {row[name_column].strip(): row[dice:dice + 1] + [point(cell) for cell in row[dice + 1:dice + 31]]
            for row in rows[1:]}


class EveryProblemAtOnce(Folder):
    def check_listed(self, result, name, place):
        lines = result.stderr.decode().splitlines()
        self.assertEqual(result.returncode, 2, result.stderr)
        self.assertEqual(result.stdout, b"")
        self.assertEqual(len(lines), len(BAD) + 1, lines)
        for line, (row, world, _, _, _, reason) in zip(lines, BAD):
            self.assertEqual(line.split(": ")[:2], ["kolvane-cli", place(row)], line)
            self.assertTrue(line.split(": ")[2].startswith("world '%s'" % world), line)
            self.assertIn(reason, line)
        self.assertIn("3 of 8 %s of %s hold no world; nothing was written" % ("lines" if "txt" in name else "rows",
                                                                            name), lines[-1])

    def test_csv_semicolons_tsv_and_line_files_alike(self):
        cases = [
            ("subsector.csv", table(","), lambda row: "subsector.csv row %d" % row),
            ("semicolons.csv", table(";"), lambda row: "semicolons.csv row %d" % row),
            ("subsector.tsv", table("\t", "\n"), lambda row: "subsector.tsv row %d" % row),
            ("subsector.txt", line_file(), lambda row: "subsector.txt:%d" % (row + 0)),
        ]
        for name, data, place in cases:
            with self.subTest(name=name):
                source = self.write(name, data)
                target = self.path("economy.out")
                result = run(["--input", source, "--seed", SEED, "--format", "csv", "--output", target])
                self.check_listed(result, source, lambda row: place(row).replace(name, source))
                self.assertFalse(os.path.exists(target))

    def test_a_long_list_is_cut_short_with_a_count(self):
        rows = [None] + [("0%d" % (300 + i), "W%d" % i, "766A50", "", "A") for i in range(25)]
        result = run(["--input", self.write("many.csv", table(",", rows=rows)), "--seed", SEED])
        lines = result.stderr.decode().splitlines()
        self.assertEqual(len(lines), 22, lines)
        self.assertIn("many.csv row 21: world 'W19'", lines[19])
        self.assertEqual(lines[20], "kolvane-cli: ... and 5 more problems")

    def test_the_quoting_is_told_in_the_tools_own_words(self):
        for data, message in [
                (b"Name,Profile\nRegina,766A500\n\"Efate,766A500\n",
                 "row 3: a quoted cell is never closed: the quote that opens it has no closing quote before the "
                 "end of the table"),
                (b"Name,Profile\nRe\"gina,766A500\n", "row 2: a stray quote inside a cell"),
                (b"Name,Profile\n\"Regina\"x,766A500\n", "row 2: text after the closing quote of a quoted cell")]:
            result = run(["--input", self.write("t.csv", data)])
            self.assert_bad_input(result, message)
            self.assertNotIn("strict", result.stderr.decode())

    def test_a_header_without_a_profile_column_suggests_the_separator(self):
        result = run(["--input", self.write("t.csv", b"Name|Profile\nRegina|766A500\n")])
        self.assert_bad_input(result, "t.csv row 1: the header has no profile column (its cells split at commas, "
                                      "semicolons or tabs)")
        self.assertIn("--profile-column, or the separator between its cells with --delimiter", result.stderr.decode())


class KeepGoing(Folder):
    def test_the_good_worlds_roll_as_a_table_of_only_them_would(self):
        only_good = [None] + GOOD
        for separator, suffix in [(",", "csv"), (";", "csv"), ("\t", "tsv")]:
            with self.subTest(separator=separator):
                whole = self.write("whole." + suffix, table(separator, "\r\n"))
                good = self.write("good." + suffix, table(separator, "\r\n", only_good))
                kept = run(["--input", whole, "--seed", SEED, "--format", "csv", "--keep-going"])
                self.assertEqual(kept.returncode, 3, kept.stderr)
                lines = kept.stderr.decode().splitlines()
                self.assertEqual(len(lines), 4, lines)
                self.assertIn("skipping 3 of 8 rows of " + whole + " (named above); rolling the other 5 worlds",
                              lines[-1])
                clean = run(["--input", good, "--seed", SEED, "--format", "csv"])
                self.assertEqual(clean.returncode, 0, clean.stderr)
                out_separator = ";" if separator == ";" else ","
                kept_rows = economies_by_name(kept.stdout, 1, out_separator)
                for name, economy in economies_by_name(clean.stdout, 1, out_separator).items():
                    self.assertEqual(kept_rows[name][:30], economy[:30], name)
                # A skipped row keeps its place, its economy empty and its problem beside.
                rows = csv_rows(kept.stdout, out_separator)
                self.assertEqual(rows[0][-1], "problem")
                self.assertEqual([row[1] for row in rows[1:]],
                                 ["Regina", "Efate", "Jenghe", "Ru\u00efe", "Vland", "Dinom", "Hefry", "Bolt"])
                jenghe = rows[3]
                self.assertEqual(jenghe[2], "766A50")
                self.assertEqual(set(jenghe[6:-1]), {""})
                self.assertIn("has 6 characters", jenghe[-1])
                self.assertEqual(rows[1][-1], "")

    def test_other_formats_leave_skipped_worlds_out(self):
        source = self.write("subsector.txt", line_file())
        for form in ["json", "report", "explain"]:
            result = run(["--input", source, "--seed", SEED, "--format", form, "--keep-going"])
            self.assertEqual(result.returncode, 3, result.stderr)
            self.assertNotIn("Jenghe", result.stdout.decode())
            self.assertIn("Regina", result.stdout.decode())
        stats = run(["--input", source, "--seed", SEED, "--count", "5", "--stats", "--format", "csv",
                     "--keep-going"])
        self.assertEqual(stats.returncode, 3, stats.stderr)
        self.assertIn("\r\nbatch,,,,,5,5,finalGrossWorldProduct,", stats.stdout.decode())

    def test_a_table_that_cannot_be_read_stops_even_so(self):
        result = run(["--input", self.write("t.csv", b"Name,Profile\n\"Regina,766A500\n"), "--keep-going"])
        self.assert_bad_input(result, "a quoted cell is never closed")


class SpreadsheetForms(Folder):
    def test_blanks_cases_and_separators_read_as_the_canonical_table(self):
        canonical = b"Name,Profile,Codes,Starports\nRegina,8A7C934,\"Ni,Po\",\"A,C\"\nEfate,766A500,Ag,B\n"
        loose = (b"Name,Profile,Codes,Starports\n"
                 b" Regina ,8A7C934 ,\"ni, PO\",a c\n"
                 b"Efate, 766A500,ag;,b ;\n")
        spaced = b"Name,Profile,Codes,Starports\nRegina,8A7C934,Ni Po,\"A;C\"\nEfate,766A500,AG,B\n"
        expected = economies_by_name(run(["--input", self.write("c.csv", canonical), "--seed", SEED,
                                          "--format", "csv"]).stdout, 0)
        for name, data in [("loose.csv", loose), ("spaced.csv", spaced)]:
            result = run(["--input", self.write(name, data), "--seed", SEED, "--format", "csv"])
            self.assertEqual(result.returncode, 0, result.stderr)
            self.assertEqual(economies_by_name(result.stdout, 0), expected, name)
            # The referee's cells come back as they were.
            self.assertEqual(csv_rows(result.stdout)[1][:4], csv_rows(data)[1][:4])
        # The codes and starports of the machine outputs are the canonical ones.
        json = run(["--input", self.write("l.csv", loose), "--seed", SEED, "--format", "json"]).stdout.decode()
        self.assertIn('"tradeCodes":["Ni","Po"],"starports":["A","C"]', json)

    def test_semicolons_are_found_and_kept_and_can_be_given(self):
        data = b"Name;Profile;Codes\r\nRegina, Prime;8A7C934;In,Ri\r\n"
        for args in [[], ["--delimiter", ";"]]:
            result = run(["--input", self.write("s.csv", data), "--seed", SEED, "--format", "csv"] + args)
            self.assertEqual(result.returncode, 0, result.stderr)
            header, row = csv_rows(result.stdout, ";")
            self.assertEqual(header[:4], ["Name", "Profile", "Codes", "dice"])
            self.assertEqual(row[:3], ["Regina, Prime", "8A7C934", "In,Ri"])
        # Given by hand on a file whose name says nothing of tables.
        result = run(["--input", self.write("s.txt", data), "--delimiter", ";", "--seed", SEED])
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("=== Regina, Prime ===", result.stdout.decode())
        self.assert_bad_input(run(["--input", self.write("x.csv", data), "--delimiter", "|"]),
                              "--delimiter '|' is not one of , ; tab")

    def test_a_table_saved_by_a_spreadsheet_program_rolls_as_it_was_typed(self):
        typed = os.path.join(SPREADSHEETS, "subsector-as-typed.csv")
        expected = economies_by_name(run(["--input", typed, "--seed", SEED, "--format", "csv"]).stdout, 1)
        for name, separator in [("subsector-saved-by-calc.csv", ","), ("subsector-saved-by-calc-de.csv", ";")]:
            with self.subTest(name=name):
                saved = os.path.join(SPREADSHEETS, name)
                result = run(["--input", saved, "--seed", SEED, "--format", "csv"])
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertEqual(economies_by_name(result.stdout, 1, separator), expected)
                notes = result.stderr.decode().splitlines()
                self.assertEqual(len(notes), 4, notes)
                self.assertTrue(all(note.startswith("kolvane-cli: note: " + saved + " row ") for note in notes))
                self.assertIn("world 'Vland', column 'Profile': '833833' was read as the profile 0833833: a "
                              "spreadsheet took the profile for a number and dropped its leading zeros; formatting "
                              "the column as text keeps profiles as they are written", notes[0])
                self.assertIn("was read as the profile 766E200: a spreadsheet took the E of the profile for an "
                              "exponent", notes[1])

    def test_a_number_no_single_profile_gives_back_is_a_problem(self):
        data = b"Name,Profile\nRegina,100\nEfate,1.23456E+20\n"
        result = run(["--input", self.write("n.csv", data)])
        lines = result.stderr.decode().splitlines()
        self.assertEqual(result.returncode, 2)
        self.assertIn("could have been any of 0000100 001E002 010E001 100E000", lines[0])
        self.assertIn("no profile gives this number back", lines[1])


class SmallMends(Folder):
    def test_output_dash_is_standard_output(self):
        result = run(["766A500", "--dice", "10,10,4,8,7,1,7", "--starport", "A", "--output", "-"])
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("Civilian Expenses: 0.22 RU", result.stdout.decode())
        self.assert_only_files()


if __name__ == "__main__":
    unittest.main(verbosity=2)
