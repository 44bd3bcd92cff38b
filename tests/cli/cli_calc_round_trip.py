#!/usr/bin/env python3
"""The round trip a German referee makes: a table rolled by kolvane-cli into
an .xlsx, an .ods or a semicolon CSV, opened by LibreOffice Calc in German
settings and saved again as .ods or .xlsx, then read by kolvane-cli once
more. The worlds come back as they were, and every figure Calc kept is the
figure kolvane-cli wrote (a semicolon CSV's decimal commas read as numbers,
not as thousands); rolled again from the same seed, the economies are the
same.

Needs soffice (libreoffice-calc-nogui); without it the test is skipped
(status 77), which fails a CI run.

Usage: cli_calc_round_trip.py PATH-TO-kolvane-cli [unittest arguments]
"""
import json
import math
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree
import zipfile

from cli_folder import Folder

CLI = os.path.abspath(sys.argv.pop(1))
ENV = dict(os.environ, LC_ALL="C")
SEED = "1105"
SKIPPED = 77

OFFICE = "urn:oasis:names:tc:opendocument:xmlns:office:1.0"
TABLE = "urn:oasis:names:tc:opendocument:xmlns:table:1.0"
TEXT = "urn:oasis:names:tc:opendocument:xmlns:text:1.0"
MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"

# A German referee's subsector: semicolons, accents, profiles that look like
# numbers (a leading zero, a tech level E), a note of several lines.
TABLE_CSV = (
    "Hex;Name;Profile;Trade Codes;Starport;Notiz\r\n"
    "0101;Régina;8A7C934;In,Ri;A;Hauptstadt\r\n"
    "0102;Vland;0833833;Hi,In;B;\"zwei\nZeilen\"\r\n"
    "0103;Haven;766E200;;C;\r\n"
    "0104;Ruie;0000000;Ba;;\"Zürich \"\"alt\"\"\"\r\n"
    "0105;Efate;766A500;Ag;D;\r\n"
    "0106;Bolt;5569823;Ag;A,C;\r\n"
).encode()


def run(args):
    return subprocess.run([CLI] + args, capture_output=True, env=ENV, timeout=120)


def calc(profile, source, target_format, folder, infilter=None):
    """LibreOffice Calc in German settings opens `source` and saves it as
    `target_format` in `folder`; returns the new file's path."""
    environment = dict(os.environ, LC_ALL="de_DE.UTF-8", LANG="de_DE.UTF-8")
    arguments = ["soffice", "-env:UserInstallation=file://" + profile, "--headless"]
    if infilter:
        arguments.append("--infilter=" + infilter)
    arguments += ["--convert-to", target_format, "--outdir", folder, source]
    subprocess.run(arguments, env=environment, check=True, capture_output=True, timeout=300)
    stem = os.path.splitext(os.path.basename(source))[0]
    return os.path.join(folder, stem + "." + target_format.split(":")[0])


def ods_rows(path):
    """The rows of an .ods's first sheet: each cell's number (office:value)
    or else its text, repeats spread out."""
    with zipfile.ZipFile(path) as book:
        root = ElementTree.fromstring(book.read("content.xml"))
    table = root.find(".//{%s}table" % TABLE)
    rows = []
    for row in table.iter("{%s}table-row" % TABLE):
        cells = []
        for cell in row:
            if cell.tag not in ("{%s}table-cell" % TABLE, "{%s}covered-table-cell" % TABLE):
                continue
            value = cell.get("{%s}value" % OFFICE)
            if value is not None:
                content = float(value)
            else:
                content = "\n".join("".join(p.itertext()) for p in cell.findall("{%s}p" % TEXT))
            cells += [content] * int(cell.get("{%s}number-columns-repeated" % TABLE, "1"))
        while cells and cells[-1] == "":
            cells.pop()
        if cells:
            rows += [cells] * int(row.get("{%s}number-rows-repeated" % TABLE, "1"))
    return rows


def column_index(reference):
    letters = "".join(c for c in reference if c.isalpha())
    index = 0
    for letter in letters:
        index = index * 26 + ord(letter) - ord("A") + 1
    return index - 1


def xlsx_rows(path):
    """The rows of an .xlsx's first sheet: numbers as numbers, text as text."""
    with zipfile.ZipFile(path) as book:
        shared = []
        if "xl/sharedStrings.xml" in book.namelist():
            for item in ElementTree.fromstring(book.read("xl/sharedStrings.xml")).findall("{%s}si" % MAIN):
                shared.append("".join(t.text or "" for t in item.iter("{%s}t" % MAIN)))
        sheet = ElementTree.fromstring(book.read("xl/worksheets/sheet1.xml"))
    rows = []
    for row in sheet.iter("{%s}row" % MAIN):
        cells = []
        for cell in row.findall("{%s}c" % MAIN):
            index = column_index(cell.get("r"))
            cells += [""] * (index - len(cells))
            kind = cell.get("t", "n")
            value = cell.find("{%s}v" % MAIN)
            if kind == "s":
                cells.append(shared[int(value.text)])
            elif kind == "inlineStr":
                cells.append("".join(t.text or "" for t in cell.iter("{%s}t" % MAIN)))
            elif value is not None and kind == "n":
                cells.append(float(value.text))
            else:
                cells.append(value.text if value is not None else "")
        rows.append(cells)
    return rows


def json_lines(output):
    return [json.loads(line) for line in output.decode().splitlines()]


class CalcRoundTrip(Folder):
    @classmethod
    def setUpClass(cls):
        cls.profile = tempfile.mkdtemp(prefix="kolvane-calc-profile-")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.profile, ignore_errors=True)

    def setUp(self):
        super().setUp()
        self.table = self.write("subsector.csv", TABLE_CSV)
        rolled = run(["--input", self.table, "--seed", SEED, "--format", "json"])
        self.assertEqual(rolled.returncode, 0, rolled.stderr)
        self.records = json_lines(rolled.stdout)
        self.assertEqual(len(self.records), 6)

    def assert_figures_kept(self, rows, digits_as_numbers=False):
        """Every figure of every world in Calc's file is kolvane's, a number
        to the 15 significant digits Calc keeps of a number it saves."""
        header = rows[0]
        self.assertEqual(header[:6], ["Hex", "Name", "Profile", "Trade Codes", "Starport", "Notiz"])
        dice = header.index("dice")
        self.assertEqual(len(rows) - 1, len(self.records))
        for row, record in zip(rows[1:], self.records):
            self.assertEqual(row[1], record["name"])
            self.assertEqual(row[2], record["profile"], "a profile stays text")
            self.assertEqual(row[dice], ",".join(str(die) for die in record["dice"]))
            for key, cell in zip(header[dice + 1:], row[dice + 1:]):
                expected = record[key]
                if isinstance(expected, str) and digits_as_numbers and isinstance(cell, float):
                    # A digit of a CSV column Calc reads as standard becomes a number.
                    self.assertEqual("%d" % cell, expected, key)
                elif isinstance(expected, str):
                    self.assertEqual(cell, expected, key)
                else:
                    self.assertIsInstance(cell, float, "%s of %s is no number: %r" % (key, record["name"], cell))
                    self.assertTrue(math.isclose(cell, expected, rel_tol=1e-14),
                                    "%s of %s: %r, not %r" % (key, record["name"], cell, expected))

    def assert_rolls_again_the_same(self, path):
        again = run(["--input", path, "--seed", SEED, "--format", "json"])
        self.assertEqual(again.returncode, 0, again.stderr)
        self.assertIn("hold an economy written earlier", again.stderr.decode())
        self.assertEqual(json_lines(again.stdout), self.records)

    def test_xlsx_saved_again_as_ods(self):
        ours = self.path("economy.xlsx")
        self.assertEqual(run(["--input", self.table, "--seed", SEED, "--format", "xlsx", "--output", ours]).returncode,
                         0)
        saved = calc(self.profile, ours, "ods", self.path("calc"))
        self.assert_figures_kept(ods_rows(saved))
        self.assert_rolls_again_the_same(saved)

    def test_ods_saved_again_as_xlsx(self):
        ours = self.path("economy.ods")
        self.assertEqual(run(["--input", self.table, "--seed", SEED, "--format", "ods", "--output", ours]).returncode,
                         0)
        saved = calc(self.profile, ours, "xlsx", self.path("calc"))
        self.assert_figures_kept(xlsx_rows(saved))
        self.assert_rolls_again_the_same(saved)

    def test_semicolon_csv_opened_with_german_numbers(self):
        ours = self.path("economy.csv")
        made = run(["--input", self.table, "--seed", SEED, "--format", "csv", "--output", ours])
        self.assertEqual(made.returncode, 0, made.stderr)
        # Calc's CSV import as a German user has it: semicolons, quotes, UTF-8,
        # the table's own six columns as text (as a referee keeps profiles),
        # the economy's standard, read in the numbers of German (1031).
        own_columns_as_text = "/".join("%d/2" % column for column in range(1, 7))
        saved = calc(self.profile, ours, "ods", self.path("calc"),
                     infilter="Text - txt - csv (StarCalc):59,34,76,1,%s,1031" % own_columns_as_text)
        self.assert_figures_kept(ods_rows(saved), digits_as_numbers=True)
        self.assert_rolls_again_the_same(saved)

    def test_full_stops_are_what_german_settings_misread(self):
        """The check above can fail: with full stops, German Calc takes 1.5 for
        a date or text and 92.34 for 9234, as the issue that made semicolon
        CSV write decimal commas found."""
        ours = self.path("economy.csv")
        made = run(["--input", self.table, "--seed", SEED, "--format", "csv", "--decimal-point", "--output", ours])
        self.assertEqual(made.returncode, 0, made.stderr)
        own_columns_as_text = "/".join("%d/2" % column for column in range(1, 7))
        saved = calc(self.profile, ours, "ods", self.path("calc"),
                     infilter="Text - txt - csv (StarCalc):59,34,76,1,%s,1031" % own_columns_as_text)
        with self.assertRaises(AssertionError):
            self.assert_figures_kept(ods_rows(saved), digits_as_numbers=True)


def soffice_missing():
    return shutil.which("soffice") is None


if __name__ == "__main__":
    if soffice_missing():
        print("skipped: soffice (libreoffice-calc-nogui) is not installed", file=sys.stderr)
        sys.exit(SKIPPED)
    unittest.main()
