#!/usr/bin/env python3
"""Runs the built kolvane-cli on spreadsheets as referees keep them: .ods,
.xlsx and .fods workbooks, CSV and Unicode text saved by LibreOffice Calc in
English and German settings, an .xlsx of a second writer (openpyxl), a CSV in
Windows-1252; files it cannot read; and the workbooks and tables it writes,
read back.

Usage: cli_workbook_end_to_end.py PATH-TO-kolvane-cli [unittest arguments]
"""
import json
import os
import subprocess
import sys
import unittest
import zipfile

from cli_folder import Folder

CLI = os.path.abspath(sys.argv.pop(1))
ENV = dict(os.environ, LC_ALL="C")
SPREADSHEETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "spreadsheets")
SEED = "1105"

# The worlds of subsector-source.fods, however a program saved it.
WORLDS = [
    ("R\u00e9gina", "8A7C934", ["In", "Ri"], ["A"]),
    ("Vland", "0833833", ["Hi", "In"], ["B"]),
    ("Haven", "766E200", [], []),
    ("Ruie", "0000000", ["Ba"], []),
]
FIXTURES = [
    ("subsector-calc.ods", []), ("subsector-calc-de.ods", []), ("subsector-calc.xlsx", []),
    ("subsector-calc-de.xlsx", []), ("subsector-calc.fods", []), ("subsector-openpyxl.xlsx", []),
    ("subsector-calc-quoted.csv", []), ("subsector-calc-de-quoted.csv", []), ("subsector-calc-unicode.txt", []),
    ("subsector-calc-1252.csv", ["--encoding", "windows-1252"]),
]


def run(args, stdin=b""):
    return subprocess.run([CLI] + args, input=stdin, capture_output=True, env=ENV, timeout=120)


def fixture(name):
    return os.path.join(SPREADSHEETS, name)


def fixture_bytes(name):
    with open(fixture(name), "rb") as file:
        return file.read()


def json_lines(output):
    return [json.loads(line) for line in output.decode().splitlines()]


def worlds_and_economies(records):
    """Each record's world and its economy, without the carried cells."""
    return [{key: value for key, value in record.items() if key != "columns"} for record in records]


def stderr_lines(result):
    return result.stderr.decode().splitlines()


class ReadsEverySpreadsheet(Folder):
    def test_every_program_and_setting_gives_the_same_worlds_and_economies(self):
        expected = None
        for name, options in FIXTURES:
            with self.subTest(name=name):
                result = run(["--input", fixture(name), "--seed", SEED, "--format", "json"] + options)
                self.assertEqual(result.returncode, 0, result.stderr)
                records = json_lines(result.stdout)
                self.assertEqual([(r["name"], r["profile"], r["tradeCodes"], r["starports"]) for r in records], WORLDS)
                if expected is None:
                    expected = worlds_and_economies(records)
                self.assertEqual(worlds_and_economies(records), expected)
                # What was read otherwise than written is said, in the file's own words.
                notes = stderr_lines(result)
                self.assertTrue(any("row 4: world 'Haven', column 'Profile': " in note and
                                    "was read as the profile 766E200" in note for note in notes), notes)
                self.assertTrue(any("starports E and X are read as no starport among A-D" in note
                                    and "('X' in row 4)" in note for note in notes), notes)

    def test_cells_are_carried_as_the_spreadsheet_shows_them(self):
        english = json_lines(run(["--input", fixture("subsector-calc.ods"), "--seed", SEED,
                                  "--format", "json"]).stdout)
        german = json_lines(run(["--input", fixture("subsector-calc-de.ods"), "--seed", SEED,
                                 "--format", "json"]).stdout)
        self.assertEqual(english[0]["columns"]["Surveyed"], "1995-03-14")
        self.assertEqual(english[0]["columns"]["Gravity"], "1.50")
        self.assertEqual(german[0]["columns"]["Gravity"], "1,50")
        self.assertEqual(english[0]["columns"]["Notes"], "Capital, \"old\"\nNaval base \U0001F680")
        self.assertEqual(english[1]["columns"]["Profile"], "0833833")
        self.assertEqual(english[2]["columns"]["Notes"], "Z\u00fcrich   Drift")

    def test_another_sheet_by_its_name(self):
        for name in ("subsector-calc.ods", "subsector-calc.xlsx", "subsector-openpyxl.xlsx"):
            with self.subTest(name=name):
                result = run(["--input", fixture(name), "--worksheet", "Trailing", "--seed", "1", "--format",
                              "json"])
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertEqual([r["name"] for r in json_lines(result.stdout)], ["Efate"])
        missing = run(["--input", fixture("subsector-calc.xlsx"), "--worksheet", "Core"])
        self.assertEqual(missing.returncode, 2)
        self.assertEqual(stderr_lines(missing), [
            "kolvane-cli: %s: it has no sheet named 'Core'; its sheets are 'Spinward', 'Trailing'; name one with "
            "--worksheet" % fixture("subsector-calc.xlsx")])

    def test_a_workbook_is_known_by_its_content_whatever_its_name(self):
        renamed = self.write("subsector.csv", fixture_bytes("subsector-calc.xlsx"))
        result = run(["--input", renamed, "--seed", SEED, "--format", "json"])
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(len(json_lines(result.stdout)), 4)
        piped = run(["--input", "-", "--seed", SEED, "--format", "json"], stdin=fixture_bytes("subsector-calc.ods"))
        self.assertEqual(piped.returncode, 0, piped.stderr)
        self.assertEqual(len(json_lines(piped.stdout)), 4)


class SaysWhatItCannotRead(Folder):
    def test_one_line_says_what_the_file_is_and_what_to_do(self):
        cases = [
            ("subsector-calc.xls", "it is an Excel 97-2003 workbook (.xls), which is not read; open it in a "
                                   "spreadsheet program and save it as .xlsx, .ods or .csv"),
            ("subsector-protected.ods", "it is a spreadsheet protected by a password, which cannot be read; open "
                                        "it in its spreadsheet program and save a copy without the password"),
        ]
        for name, message in cases:
            with self.subTest(name=name):
                result = run(["--input", fixture(name), "--format", "csv"])
                self.assertEqual(result.returncode, 2)
                self.assertEqual(stderr_lines(result), ["kolvane-cli: %s: %s" % (fixture(name), message)])
                self.assertEqual(result.stdout, b"")
        damaged = self.write("damaged.xlsx", fixture_bytes("subsector-calc.xlsx")[:2000])
        result = run(["--input", damaged])
        self.assertEqual(result.returncode, 2)
        self.assertIn("damaged.xlsx is a damaged workbook: it is not a whole zip archive", result.stderr.decode())
        text = self.write("text.xlsx", b"Name,Profile\nRegina,766A500\n")
        self.assertIn("is named as a workbook, but it holds text", run(["--input", text]).stderr.decode())

    def test_a_file_that_is_not_utf8_is_named_with_its_likely_encoding(self):
        result = run(["--input", fixture("subsector-calc-1252.csv"), "--seed", SEED])
        self.assertEqual(result.returncode, 2)
        problem = [line for line in stderr_lines(result) if "row 2" in line]
        self.assertEqual(len(problem), 1, stderr_lines(result))
        self.assertIn("name 'R?gina' is not valid UTF-8 text; the file is not UTF-8 text: it looks like "
                      "Windows-1252, as Excel on Windows saves CSV; give --encoding windows-1252 to read it so",
                      problem[0])
        told = run(["--input", fixture("subsector-calc-1252.csv"), "--seed", SEED, "--encoding", "windows-1252",
                    "--format", "json"])
        self.assertEqual(told.returncode, 0, told.stderr)
        self.assertEqual(json_lines(told.stdout)[0]["name"], "R\u00e9gina")

    def test_utf16_in_either_byte_order(self):
        text = "Name\tProfile\r\nR\u00e9gina \U0001F680\t766A500\r\n"
        for encoding, mark in (("utf-16-le", b"\xff\xfe"), ("utf-16-be", b"\xfe\xff")):
            with self.subTest(encoding=encoding):
                marked = self.write("unicode.txt", mark + text.encode(encoding))
                result = run(["--input", marked, "--seed", "1", "--format", "json"])
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertEqual(json_lines(result.stdout)[0]["name"], "R\u00e9gina \U0001F680")
                unmarked = self.write("unmarked.tsv", text.encode(encoding))
                told = run(["--input", unmarked, "--seed", "1", "--format", "json", "--encoding", "utf-16"])
                self.assertEqual(told.returncode, 0, told.stderr)
                self.assertEqual(json_lines(told.stdout), json_lines(result.stdout))


class WritesTablesBack(Folder):
    def test_workbooks_hold_the_cells_as_text_and_the_figures_as_numbers_and_roll_again_the_same(self):
        source = fixture("subsector-calc-quoted.csv")
        first = json_lines(run(["--input", source, "--seed", SEED, "--format", "json"]).stdout)
        for fmt in ("xlsx", "ods", "tsv", "csv"):
            with self.subTest(format=fmt):
                target = self.path("economy." + fmt)
                made = run(["--input", source, "--seed", SEED, "--format", fmt, "--output", target])
                self.assertEqual(made.returncode, 0, made.stderr)
                if fmt in ("xlsx", "ods"):
                    self.assertTrue(zipfile.is_zipfile(target))
                # Rolled again, the economy columns written are replaced, not repeated.
                again = run(["--input", target, "--seed", SEED, "--format", "json"])
                self.assertEqual(again.returncode, 0, again.stderr)
                self.assertIn("note: %s: the columns 'dice' to 'civilianExpenses' hold an economy written earlier; "
                              "they are left out, and the economy rolled now takes their place" % target,
                              again.stderr.decode())
                self.assertEqual(json_lines(again.stdout), first)

    def test_an_xlsx_keeps_profiles_and_codes_as_text(self):
        target = self.path("economy.xlsx")
        self.assertEqual(run(["--input", fixture("subsector-calc-quoted.csv"), "--seed", SEED, "--format", "xlsx",
                              "--output", target]).returncode, 0)
        with zipfile.ZipFile(target) as book:
            sheet = book.read("xl/worksheets/sheet1.xml").decode()
        # The profile 0833833 is an inline string; the first figure a number.
        self.assertIn('t="inlineStr"><is><t>0833833</t></is>', sheet)
        self.assertRegex(sheet, r'<c r="K2" s="\d+"><v>')

    def test_a_workbook_needs_a_file(self):
        result = run(["766A500", "--format", "ods"])
        self.assertEqual(result.returncode, 2)
        self.assertIn("--format ods writes a workbook, which is a file: give --output FILE.ods", result.stderr.decode())

    def test_semicolon_csv_writes_decimal_commas_unless_told(self):
        table = self.write("semi.csv", b'"Name";"Profile"\r\n"Regina";"8A7C934"\r\n')
        commas = run(["--input", table, "--seed", "3", "--format", "csv"]).stdout.decode().splitlines()
        points = run(["--input", table, "--seed", "3", "--format", "csv", "--decimal-point"]).stdout.decode()
        self.assertTrue(commas[0].startswith("Name;Profile;dice;resources;"))
        figures = commas[1].split(";")[3:]
        self.assertTrue(any("," in cell for cell in figures), figures)
        self.assertFalse(any("." in cell for cell in figures), figures)
        self.assertEqual([cell.replace(",", ".") for cell in figures], points.splitlines()[1].split(";")[3:])

    def test_a_tab_separator_given_is_kept(self):
        table = self.write("tabs.txt", b"Name\tProfile\nRegina\t8A7C934\n")
        for args in (["--delimiter", "tab", "--format", "csv"], ["--format", "tsv"]):
            with self.subTest(args=args):
                result = run(["--input", table, "--seed", "3"] + args)
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertTrue(result.stdout.startswith(b"Name\tProfile\tdice\tresources\t"), result.stdout[:80])


if __name__ == "__main__":
    unittest.main()
