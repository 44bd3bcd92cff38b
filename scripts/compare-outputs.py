#!/usr/bin/env python3
"""Runs two builds of kolvane-cli on the same arguments, standard input,
environment and files, and compares everything a user sees: standard output,
standard error, the exit status, every file written with --output and the
folder left behind. Meant to show that a refactoring changed none of it.

Usage: compare-outputs.py OLD-KOLVANE-CLI NEW-KOLVANE-CLI
                          [--worlds N] [--tables N] [--seed S]

The cases are drawn from random.Random(S): the same seed gives the same cases,
in the same order, whatever the machine. Each case runs in a fresh folder,
the same path for both builds, so that messages naming files match. Only
reproducible runs are compared: every run that rolls dice gets --seed or
--dice; runs without either are ones that stop before any die is drawn.

Exit status: 0 when both builds gave the same bytes everywhere, 1 when any
difference was found, 2 for a bad command line.
"""
import argparse
import collections
import concurrent.futures
import math
import os
import random
import shutil
import subprocess
import sys
import tempfile
import time

PROGRAM = "kolvane-cli"  # argv[0] for both builds, whatever their paths

DIGITS = "0123456789ABCDEFGHIJ"
# The highest value of each of the profile's seven digits.
PROFILE_TOPS = (10, 13, 10, 15, 9, 3, 5)
TRADE_CODES = "Ag As Ba De Fl Hi Ic In Lo Na Ni Po Ri Va Wa".split()
STARPORT_CLASSES = ["A", "B", "C", "D"]
FORMATS = ["report", "json", "csv", "explain"]
STATS_FORMATS = ["report", "json", "csv"]
# The report, explain and statistics texts follow the locale's separators;
# JSON and CSV must not.
LOCALES = ["C", "de_DE.UTF-8", "fr_FR.UTF-8"]
RARE_LOCALES = ["pt_PT.UTF-8", "en_US.UTF-8", "de_DE.ISO-8859-1", "xx_YY.UTF-8"]

TIMEOUT = 120  # seconds for one run
LINE_SHOWN = 110  # characters of a differing line shown in the summary

SYLLABLES = ["ka", "lo", "ren", "vi", "mar", "tos", "el", "qu", "zan", "dor", "ith", "ba", "nu", "sel",
             "gor", "ya", "fen", "ox", "tri", "ul", "hes", "par", "wen", "cor"]
NON_ASCII_NAMES = ["Ωμέγα", "Zürich Drift", "Ærøskøbing", "Ñuñoa", "東京", "Мирный", "Çağrı Köy", "naïve",
                   "Škoda Reach", "🚀 Halcyon", "e\u0301toile", "Łódź", "Þórshöfn", "São Tomé", "Ünye",
                   "Ἀθῆναι", "北极星", "Sainte-Hélène"]
ODD_NAMES = ["O'Brien's Rock", "Port Royal 1105", "Alpha-7", "Sector: Core", "Gate 3: Inner", "x",
             "A  B", "#2 Relay", "Tau Ceti (old)", "100%", "Back\\slash", "semi;colon", "under_score",
             "Nine Nine 9"]
# Names that only a CSV table can hold as they are.
CSV_NAMES = ['New Kelvin, Prime', 'The "Gate"', '"Quoted"', 'Comma, "and" quote', 'a,b,c', ' padded ',
             '""', 'end,']
EXTRA_HEADERS = ["Hex", "Allegiance", "Notes", "Bases", "Zone", "PBG", "Sector", "Remarks", "Travel Code",
                 "Stellar", "Ix", "Ex", "Cx", "Owner", "Numéro"]


class Case:
    """One command run by both builds in a folder prepared the same way.

    In arguments, @DIR@ stands for the case's folder and @BASE@ for its
    last component."""

    def __init__(self, category, fmt, args, files=None, folders=(), links=(), stdin=b"", stdin_file=None,
                 locale="C", locale_variable="LC_ALL", output=None):
        self.category = category
        self.fmt = fmt
        self.args = list(args)
        self.files = dict(files or {})  # relative path: bytes
        self.folders = list(folders)  # relative paths of folders to make
        self.links = list(links)  # ("symlink" or "hardlink", existing relative path, new relative path)
        self.stdin = stdin
        self.stdin_file = stdin_file  # a relative path standard input is read from instead of stdin
        self.locale = locale
        self.locale_variable = locale_variable
        self.output = output  # the relative path --output may create

    def shown(self):
        """The command as a referee would type it, @DIR@ for the folder."""
        words = []
        for arg in self.args:
            text = arg if isinstance(arg, str) else arg.decode("utf-8", "backslashreplace")
            safe = text and all(c.isalnum() or c in "-_.,/:=@+%" for c in text)
            words.append(text if safe else repr(text))
        command = PROGRAM + " " + " ".join(words)
        if self.stdin_file:
            command += " < " + self.stdin_file
        elif self.stdin:
            command += " < (%d bytes)" % len(self.stdin)
        if self.locale != "C" or self.locale_variable != "LC_ALL":
            command = "%s=%s %s" % (self.locale_variable, self.locale, command)
        return command


# ---------------------------------------------------------------- worlds


class World:
    def __init__(self, profile, codes, starports, name=None):
        self.profile = profile
        self.codes = codes
        self.starports = starports
        self.name = name


def random_digit(rng, top):
    roll = rng.random()
    if roll < 0.1:
        return DIGITS[0]
    if roll < 0.2:
        return DIGITS[top]
    return DIGITS[rng.randint(0, top)]


def random_profile(rng):
    return "".join(random_digit(rng, top) for top in PROFILE_TOPS)


def random_subset(rng, items, weights):
    size = rng.choices(range(len(weights)), weights)[0]
    chosen = rng.sample(items, min(size, len(items)))
    if rng.random() < 0.5:
        chosen.sort(key=items.index)
    return chosen


def random_codes(rng):
    return random_subset(rng, TRADE_CODES, [30, 25, 20, 12, 8, 5])


def random_starports(rng):
    return random_subset(rng, STARPORT_CLASSES, [30, 35, 20, 10, 5])


def random_name(rng, where="line"):
    """A world name; where is line, csv or tsv, which limits what it may hold."""
    roll = rng.random()
    if roll < 0.45:
        name = "".join(rng.choice(SYLLABLES) for _ in range(rng.randint(1, 4))).capitalize()
        if rng.random() < 0.3:
            name += " " + str(rng.randint(1, 9999))
    elif roll < 0.7:
        name = rng.choice(NON_ASCII_NAMES)
    elif roll < 0.85 or where != "csv":
        name = rng.choice(ODD_NAMES)
    else:
        name = rng.choice(CSV_NAMES)
    if where == "line" and name.startswith("#"):
        name = "No. " + name[1:]
    return name


def random_world(rng, where="line", named=0.6):
    name = random_name(rng, where) if rng.random() < named else None
    return World(random_profile(rng), random_codes(rng), random_starports(rng), name)


def dice_ranges(codes):
    low_resources = any(code in codes for code in ("As", "Ba", "Po"))
    barren = "Ba" in codes
    return [(0, 5) if low_resources else (0, 11), (1, 6) if barren else (0, 11), (1, 6) if barren else (2, 13),
            (2, 13), (2, 13), (1, 10), (2, 13)]


def random_dice(rng, codes):
    dice = []
    for low, high in dice_ranges(codes):
        roll = rng.random()
        dice.append(low if roll < 0.12 else high if roll < 0.24 else rng.randint(low, high))
    return dice


def random_seed(rng):
    roll = rng.random()
    if roll < 0.6:
        return rng.randint(0, 10000)
    if roll < 0.9:
        return rng.randint(0, 2 ** 64 - 1)
    return rng.choice([0, 1, 2 ** 32, 2 ** 63, 2 ** 64 - 1])


def random_stats_count(rng):
    return max(1, int(round(math.exp(rng.uniform(0, math.log(2000))))))


def random_locale(rng, fmt):
    roll = rng.random()
    if roll < 0.03:
        return rng.choice(RARE_LOCALES), "LC_ALL"
    if roll < 0.08:
        return rng.choice(LOCALES[1:]), rng.choice(["LANG", "LC_NUMERIC"])
    if fmt in ("json", "csv"):
        return ("C", "LC_ALL") if rng.random() < 0.75 else (rng.choice(LOCALES[1:]), "LC_ALL")
    return rng.choice(LOCALES), "LC_ALL"


def option(rng, name, value):
    """--name value, or now and then --name=value (not for an empty value:
    --name= takes the next argument as its value)."""
    return ["%s=%s" % (name, value)] if rng.random() < 0.15 and str(value) else [name, str(value)]


def world_options(rng, world, seed_or_dice):
    """The options of one world on the command line, in a random order."""
    groups = [[world.profile]]
    if world.codes or rng.random() < 0.15:
        groups.append(option(rng, "--codes", ",".join(world.codes) or rng.choice(["-", ""])))
    if world.starports or rng.random() < 0.1:
        groups.append(option(rng, "--starport", ",".join(world.starports) or "-"))
    if world.name is not None:
        groups.append(["--name", world.name])
    groups.extend(seed_or_dice)
    return groups


def output_choice(rng, fmt):
    """Where an --output goes: (relative path, folders to make, earlier content or None)."""
    extension = {"report": ".txt", "json": ".jsonl", "csv": ".csv", "explain": ".txt"}[fmt]
    roll = rng.random()
    earlier = b"an earlier and longer save\r\n" * rng.randint(1, 50) if rng.random() < 0.4 else None
    if roll < 0.6:
        return "economy" + extension, [], earlier
    if roll < 0.8:
        return "out/world" + extension, ["out"], earlier
    return "Économie ü" + extension, [], earlier


def finish_case(rng, category, groups, fmt, with_output, files=None, stdin=b""):
    """Shuffles the option groups, adds --format and maybe --output."""
    files = dict(files or {})
    folders = []
    output = None
    if fmt != "report" or rng.random() < 0.5:
        groups.append(option(rng, "--format", fmt))
    if with_output:
        output, folders, earlier = output_choice(rng, fmt)
        if earlier is not None:
            files[output] = earlier
        groups.append(["--output", output if rng.random() < 0.8 else "@DIR@/" + output])
    rng.shuffle(groups)
    args = [arg for group in groups for arg in group]
    locale, variable = random_locale(rng, fmt)
    return Case(category, fmt, args, files=files, folders=folders, stdin=stdin, locale=locale,
                locale_variable=variable, output=output)


def command_line_cases(rng, count):
    """Each world: one seeded run and one replayed run per format, --count
    runs per format and statistics per format."""
    cases = []
    for _ in range(count):
        world = random_world(rng, named=0.3)
        for fmt in FORMATS:
            seed = random_seed(rng)
            groups = world_options(rng, world, [option(rng, "--seed", seed)])
            if rng.random() < 0.2:
                groups.append(option(rng, "--count", 1))
            cases.append(finish_case(rng, "one world --seed", groups, fmt, rng.random() < 0.25))
        for fmt in FORMATS:
            dice = random_dice(rng, world.codes)
            groups = world_options(rng, world, [option(rng, "--dice", ",".join(map(str, dice)))])
            cases.append(finish_case(rng, "one world --dice", groups, fmt, rng.random() < 0.25))
        for fmt in FORMATS:
            groups = world_options(rng, world, [option(rng, "--seed", random_seed(rng)),
                                                option(rng, "--count", rng.randint(2, 20))])
            cases.append(finish_case(rng, "--count 2-20", groups, fmt, rng.random() < 0.25))
        for fmt in STATS_FORMATS:
            groups = world_options(rng, world, [option(rng, "--seed", random_seed(rng)),
                                                option(rng, "--count", random_stats_count(rng)), ["--stats"]])
            cases.append(finish_case(rng, "one world --stats", groups, fmt, rng.random() < 0.25))
    return cases


# ---------------------------------------------------------------- input files


def blanks(rng, least=1):
    return "".join(rng.choice([" ", " ", " ", "\t"]) for _ in range(rng.randint(least, least + 2)))


def world_line(rng, world):
    """A world as a line: [NAME:] PROFILE [CODES] [STARPORTS]."""
    fields = [world.profile]
    codes = ",".join(world.codes)
    starports = ",".join(world.starports)
    if starports or rng.random() < 0.2:
        fields += [codes or "-", starports or "-"]
    elif codes or rng.random() < 0.2:
        fields.append(codes or "-")
    text = "".join(field + (blanks(rng) if i < len(fields) - 1 else "") for i, field in enumerate(fields))
    if world.name is not None:
        text = world.name + rng.choice([":", ": ", " : ", ":\t", ":  "]) + text
    if rng.random() < 0.2:
        text = blanks(rng) + text
    if rng.random() < 0.2:
        text += blanks(rng)
    return text


class Layout:
    """An input file as lines, so that a bad line can be put in the middle
    of it with the same line ends and byte-order mark."""

    def __init__(self, lines, newline, final_newline, mark):
        self.lines = lines  # bytes, without line ends
        self.newline = newline
        self.final_newline = final_newline
        self.mark = mark

    def data(self, lines=None):
        lines = self.lines if lines is None else lines
        data = self.newline.join(lines)
        if lines and self.final_newline:
            data += self.newline
        return (b"\xef\xbb\xbf" if self.mark else b"") + data

    def with_line(self, rng, line, first=0):
        """The file with one more line somewhere in its middle third, after
        the first lines that must stay first."""
        count = len(self.lines)
        at = max(first, rng.randint(count // 3, max(count // 3, (2 * count) // 3)))
        return self.data(self.lines[:at] + [line] + self.lines[at:])


def line_file(rng, worlds):
    lines = []
    if rng.random() < 0.4:
        lines.append("# worlds of subsector %d" % rng.randint(1, 16))
    for world in worlds:
        while rng.random() < 0.15:
            lines.append(rng.choice(["", "", "   ", "\t", "# a comment, with: a colon 766A500",
                                     "  # an indented comment", "#"]))
        lines.append(world_line(rng, world))
    if rng.random() < 0.2:
        lines.append("")
    return Layout([line.encode() for line in lines], b"\r\n" if rng.random() < 0.3 else b"\n",
                  rng.random() < 0.85, rng.random() < 0.15)


HEADER_SPELLINGS = {
    "name": ["name", "Name", "NAME", "world", "World", " Name "],
    "profile": ["profile", "Profile", "PROFILE", " profile"],
    "codes": ["trade codes", "Trade Codes", "tradecodes", "TradeCodes", "codes", "Codes"],
    "starports": ["starports", "Starports", "starport", "Starport"],
}
OWN_HEADERS = {"name": ("World Name", "--name-column"), "profile": ("UPP", "--profile-column"),
               "codes": ("Remarks", "--codes-column"), "starports": ("Port", "--starport-column")}


def quote_csv(rng, cell, delimiter):
    if delimiter == "\t":
        return cell
    if any(c in cell for c in ',"\r\n') or (cell and rng.random() < 0.15):
        return '"' + cell.replace('"', '""') + '"'
    return cell


def random_extra_cell(rng, delimiter, header):
    roll = rng.random()
    if roll < 0.25:
        return ""
    if roll < 0.5:
        return "%04d" % rng.randint(101, 3240) if header == "Hex" else str(rng.randint(0, 999))
    if roll < 0.7:
        return rng.choice(["Im", "Zh", "Na", "A", "R", "G", "{+2}", "(A6B+5)", "Ωμέγα", "déjà vu"])
    if roll < 0.85:
        return rng.choice([" spaces kept ", "it's", "x" * rng.randint(1, 60), "-", "#not a comment"])
    if delimiter == "\t":
        return rng.choice(['say "hi"', "a,b", '"', "\u00a0nbsp"])
    return rng.choice(['say "hi", then go', "two\nlines", "a,b", '"', "cr\r\nlf", '""', "end,"])


class Table:
    """A CSV or TSV table of worlds, the options that name its columns, and
    whether a cell is not UTF-8."""

    def __init__(self, rng, worlds, delimiter):
        self.delimiter = delimiter
        if delimiter == "\t":
            for world in worlds:
                if world.name is not None:
                    world.name = world.name.replace("\t", " ").replace("\r", "").replace("\n", " ")
        roles = ["profile"]
        if any(world.name is not None for world in worlds) or rng.random() < 0.5:
            roles.append("name")
        if any(world.codes for world in worlds) or rng.random() < 0.5:
            roles.append("codes")
        if any(world.starports for world in worlds) or rng.random() < 0.5:
            roles.append("starports")
        self.options = []
        headers = {}
        for role in roles:
            if rng.random() < 0.25:
                header, flag = OWN_HEADERS[role]
                headers[role] = header
                self.options.append([flag, rng.choice([header, header.lower(), header.upper()])])
            else:
                headers[role] = rng.choice(HEADER_SPELLINGS[role])
        taken = {header.strip().lower() for header in headers.values()}
        pool = [header for header in EXTRA_HEADERS if header.lower() not in taken]
        extras = rng.sample(pool, rng.randint(0, 4))
        if rng.random() < 0.1:
            extras.append("")  # a column without a header
        if extras and rng.random() < 0.1:
            extras.append(extras[0])  # the same header twice
        self.columns = [("role", role) for role in roles] + [("extra", header) for header in extras]
        rng.shuffle(self.columns)
        self.not_utf8 = rng.random() < 0.05
        if self.not_utf8:
            self.columns.append(("latin1", "Legacy"))
        header_row = [headers[what] if kind == "role" else what for kind, what in self.columns]
        lines = [self.row([quote_csv(rng, header, delimiter).encode() for header in header_row])]
        for world in worlds:
            while rng.random() < 0.08:
                lines.append(b"" if rng.random() < 0.6 else self.row([b""] * len(self.columns)))
            cells = [self.cell(rng, world, kind, what) for kind, what in self.columns]
            if rng.random() < 0.05:
                cells += [b""] * rng.randint(1, 3)  # empty cells beyond the header's
            lines.append(self.row(cells))
        self.layout = Layout(lines, b"\r\n" if rng.random() < 0.5 else b"\n", rng.random() < 0.85,
                             rng.random() < 0.15)

    def row(self, cells):
        return self.delimiter.encode().join(cells)

    def cell(self, rng, world, kind, what):
        if kind == "latin1":
            return b"caf\xe9 cr\xe8me"
        if kind == "extra":
            text = random_extra_cell(rng, self.delimiter, what)
        elif what == "profile":
            text = world.profile
        elif what == "name":
            text = "" if world.name is None else world.name
        elif what == "codes":
            text = ",".join(world.codes) or rng.choice(["", "", "-"])
        else:
            text = ",".join(world.starports) or rng.choice(["", "", "-"])
        return quote_csv(rng, text, self.delimiter).encode()

    def bad_row(self, rng, fault):
        """A row with one thing wrong: a bad profile, codes or starports,
        too many cells, or (CSV) a quote that never ends."""
        if fault == "cells":
            return self.row([b"x"] * (len(self.columns) + rng.randint(1, 3)))
        if fault == "quote" and self.delimiter == ",":
            return b'"unterminated' + self.row([b""] * len(self.columns))
        roles = {what for kind, what in self.columns if kind == "role"}
        if fault not in roles:
            fault = "profile"
        world = random_world(rng, "tsv" if self.delimiter == "\t" else "csv")
        cells = []
        for kind, what in self.columns:
            if kind == "role" and what == fault:
                bad = {"profile": bad_profile, "codes": bad_codes, "starports": bad_starports}[fault](rng)
                cells.append(quote_csv(rng, bad, self.delimiter).encode())
            else:
                cells.append(self.cell(rng, world, kind, what))
        return self.row(cells)


def random_worlds(rng, where):
    size = rng.choice([0] + [1] * 3 + [2, 3, 4, 5, 6, 8, 10, 12] * 3 + [25, 40])
    return [random_world(rng, where) for _ in range(size)]


def input_file_cases(rng, count, tally):
    """Line files and tables, each read in every format, with and without
    --stats and --output, now and then through standard input."""
    cases = []
    for index in range(count):
        if index % 2 == 0:
            kind = "line file"
            worlds = random_worlds(rng, "line")
            layout = line_file(rng, worlds)
            table = None
            name = rng.choice(["worlds.txt", "subsector.lst", "worlds", "Sektor ü.txt"])
            read_options = [] if rng.random() < 0.85 else [option(rng, "--input-format", "lines")]
            stdin_format = []
            tally["line files"] += 1
        else:
            kind = "table"
            delimiter = "\t" if rng.random() < 0.35 else ","
            worlds = random_worlds(rng, "tsv" if delimiter == "\t" else "csv")
            table = Table(rng, worlds, delimiter)
            layout = table.layout
            format_name = "tsv" if delimiter == "\t" else "csv"
            extensions = [".tsv", ".tab"] if delimiter == "\t" else [".csv"]
            if rng.random() < 0.2:
                name = "spinward" + rng.choice([".txt", ".dat", ""])
                read_options = [option(rng, "--input-format", format_name)]
            else:
                name = "spinward" + rng.choice(extensions)
                read_options = [] if rng.random() < 0.85 else [option(rng, "--input-format", format_name)]
            read_options += table.options
            stdin_format = [option(rng, "--input-format", format_name)]
            tally["tables"] += 1
        data = layout.data()
        tally["worlds in input files"] += len(worlds)
        tally["input files"] += 1
        for fmt, stats in [(fmt, False) for fmt in FORMATS] + [(fmt, True) for fmt in STATS_FORMATS]:
            groups = [list(group) for group in read_options]
            files = {name: data}
            stdin = b""
            category = kind + (" --stats" if stats else "")
            if rng.random() < 0.15:
                groups = [list(group) for group in read_options if "--input-format" not in group[0]]
                groups += [["--input", "-"]] + stdin_format
                files = {}
                stdin = data
                category = "standard input" + (" --stats" if stats else "")
            else:
                groups.append(["--input", name if rng.random() < 0.8 else "@DIR@/" + name])
            groups.append(option(rng, "--seed", random_seed(rng)))
            if stats:
                groups.append(["--stats"])
                groups.append(option(rng, "--count", random_stats_count(rng) if len(worlds) < 10
                                     else rng.randint(1, 200)))
            elif rng.random() < 0.3:
                groups.append(option(rng, "--count", rng.randint(1, 5)))
            cases.append(finish_case(rng, category, groups, fmt, rng.random() < 0.4, files=files, stdin=stdin))
        if worlds and index % 3 < 2:
            # The same input with one bad world in the middle: the message,
            # what reached standard output before it, and no --output file.
            fault = rng.choice(["profile", "codes", "starports", "fields", "quote", "cells"])
            if table is None:
                line = bad_world_line(rng, fault)
                bad = layout.with_line(rng, line.encode())
            else:
                bad = layout.with_line(rng, table.bad_row(rng, fault), first=1)
            for fmt in rng.sample(FORMATS, 2):
                groups = [list(group) for group in read_options]
                groups += [["--input", name], option(rng, "--seed", random_seed(rng))]
                cases.append(finish_case(rng, "bad entry in " + kind, groups, fmt, rng.random() < 0.5,
                                         files={name: bad}))
            groups = [list(group) for group in read_options if "--input-format" not in group[0]]
            groups += [["--input", "-"], option(rng, "--seed", random_seed(rng))] + stdin_format
            cases.append(finish_case(rng, "bad entry in " + kind, groups, rng.choice(FORMATS), False, stdin=bad))
    return cases


def bad_profile(rng):
    """A profile with something wrong in it."""
    profile = list(random_profile(rng))
    roll = rng.random()
    if roll < 0.5:
        position = rng.randrange(7)
        top = PROFILE_TOPS[position]
        profile[position] = DIGITS[top + 1] if rng.random() < 0.7 else rng.choice("abz-.?")
    elif roll < 0.7:
        del profile[rng.randrange(7)]
    elif roll < 0.85:
        profile.insert(rng.randrange(8), rng.choice("05A"))
    else:
        profile[rng.randrange(7)] = rng.choice(["\uff21", "é", "ß", "!"])
    return "".join(profile)


def bad_codes(rng):
    codes = random_codes(rng) or ["Ag"]
    return ",".join(codes + [rng.choice(["Xy", "ag", "AG", "", codes[0], "Ri;Ag"])])


def bad_starports(rng):
    starports = random_starports(rng)
    return ",".join(starports + [rng.choice(["E", "a", "AB", "X", "Z"] + ([""] if starports else []))])


def bad_world_line(rng, fault):
    """A line of a line file that is not a world."""
    world = random_world(rng)
    if fault == "profile":
        world.profile = bad_profile(rng)
        return world_line(rng, world)
    if fault == "codes":
        return "%s %s -" % (world.profile, bad_codes(rng))
    if fault == "starports":
        return "%s - %s" % (world.profile, bad_starports(rng))
    if fault == "quote":
        return "%s:" % random_name(rng)  # a name and nothing after it
    return "%s Ag A %s" % (world.profile, rng.choice(["extra", "B", "-", "Ag"]))


# ---------------------------------------------------------------- fixed error cases

WORLDS = b"Regina 1910: 8A7C934 In,Ri A\nEfate 1705: 766A500 - B\n0000000 Ba\n"
TABLE = b"name,profile\nRegina,8A7C934\nEfate,766A50\n"

# What the end-to-end tests refuse, as they give it.
TESTED_BAD_ARGUMENTS = [
    ["766A50"], ["7E6A500"], ["766A500", "--codes", "Xy"], ["766A500", "--seed", "1", "--codes", "Ag,"],
    ["766A500", "--starport", "E"], ["766A500", "--codes", "Ba", "--dice", "1,0,4,8,7,1,7"],
    ["766A500", "--dice", "10,10,4"], ["766A500", "--dice", "10,10,4,8,7,1,7", "--seed", "1"],
    ["766A500", "--dice", "10,10,4,8,7,1,7", "--count", "2"], ["766A500", "--count", "many"],
    ["766A500", "--format", "xml"], ["766A500", "--bogus"], [],
    ["766A500", "--cout", "5"], ["766A500", "5"], ["766A500", "--count", "2", "--count", "3"],
    ["766A500", "--count"], ["766A500", "--format", "--count", "3"], ["766A500", "--stats=no"],
]

# More of the same kinds. Should one of them be accepted after all, the
# --seed put in front keeps its dice the same for both builds.
BAD_ARGUMENTS = [
    # Profiles.
    ["766a500"], ["766A5000"], [""], ["B66A500"], ["76BA500"], ["766G500"], ["766AA00"], ["766A540"],
    ["766A506"], ["766A50-"], [" 766A500"], ["766A500 "], ["766\uff21500"], ["7\u00e966A500"],
    [b"766A5\xe900"], ["766A500", "555B300"],
    # Lists.
    ["766A500", "--codes", "ag"], ["766A500", "--codes", "Ag,,Ri"], ["766A500", "--codes", ",Ag"],
    ["766A500", "--codes", "Ag Ri"], ["766A500", "--codes", "Ag;Ri"], ["766A500", "--codes", "Ag,Ag"],
    ["766A500", "--codes", "AG"], ["766A500", "--codes", "--", "--seed", "1"], ["766A500", "--starport", "a"],
    ["766A500", "--starport", "A,"], ["766A500", "--starport", "A,A"], ["766A500", "--starport", "AB"],
    ["766A500", "--codes", b"Ag,R\xe9"],
    # Dice.
    ["766A500", "--dice", "12,0,2,2,2,1,2"], ["766A500", "--dice", "0,12,2,2,2,1,2"],
    ["766A500", "--dice", "0,0,1,2,2,1,2"], ["766A500", "--dice", "0,0,14,2,2,1,2"],
    ["766A500", "--dice", "0,0,2,1,2,1,2"], ["766A500", "--dice", "0,0,2,2,14,1,2"],
    ["766A500", "--dice", "0,0,2,2,2,0,2"], ["766A500", "--dice", "0,0,2,2,2,11,2"],
    ["766A500", "--dice", "0,0,2,2,2,1,14"], ["766A500", "--codes", "As", "--dice", "6,0,2,2,2,1,2"],
    ["766A500", "--codes", "Po,Ag", "--dice", "6,0,2,2,2,1,2"], ["766A500", "--codes", "Ba", "--dice", "0,7,2,2,2,1,2"],
    ["766A500", "--codes", "Ba", "--dice", "0,1,7,2,2,1,2"], ["766A500", "--dice", "a,b,c,d,e,f,g"],
    ["766A500", "--dice", "1,2,3,4,5,6,7,8"], ["766A500", "--dice", "-1,0,2,2,2,1,2"],
    ["766A500", "--dice", "1.5,0,2,2,2,1,2"], ["766A500", "--dice", ""], ["766A500", "--dice", "1,,2,2,2,1,2"],
    ["766A500", "--dice", " 1,0,2,2,2,1,2"], ["766A500", "--dice", "1,0,2,2,2,1,2,"],
    ["766A500", "--dice", "99999999999999999999,0,2,2,2,1,2"],
    # Numbers.
    ["766A500", "--seed", "-1"], ["766A500", "--seed", "18446744073709551616"], ["766A500", "--seed", "abc"],
    ["766A500", "--seed", ""], ["766A500", "--seed", "1e3"], ["766A500", "--seed", "0x10"],
    ["766A500", "--seed", "+5", "--format", "json"], ["766A500", "--seed", " 5"],
    ["766A500", "--seed", "1", "--count", "0"], ["766A500", "--seed", "1", "--count", "-3"],
    ["766A500", "--seed", "1", "--count", "1.5"], ["766A500", "--seed", "1", "--count", ""],
    ["766A500", "--seed", "1", "--count", "99999999999999999999999"],
    # Formats and options that do not go together.
    ["766A500", "--format", "JSON"], ["766A500", "--format", ""], ["766A500", "--format", "text"],
    ["766A500", "--seed", "1", "--stats", "--format", "explain"], ["766A500", "--input", "worlds.txt"],
    ["--input", "worlds.txt", "--dice", "10,10,4,8,7,1,7"], ["766A500", "--name-column", "x"],
    ["--input", "worlds.txt", "--name", "Regina"], ["--input", "worlds.txt", "--input-format", "xml"],
    ["766A500", "--input-format", "csv"], ["766A500", "--name", ""], ["766A500", "--name", "  "],
    ["766A500", "--output", ""], ["766A500", "--output"], ["766A500", "--seed", "1", "--stats", "--stats"],
    ["766A500", "--name", "A", "--name", "B"], ["--input", "worlds.txt", "--input", "worlds.txt"],
    ["--input"], ["--seed", "1"], ["766A500", "-x"], ["766A500", "-"], ["766A500", "--"], ["--", "766A500"],
    ["766A500", "--seed", "1", "--"], ["766A500", "--Seed", "1"], ["766A500", "--sed", "1"],
    ["766A500", "--stat"], ["766A500", "--formats", "csv"], ["766A500", "--help=yes"], ["766A500", "--version=1"],
    ["--input", "worlds.txt", "--profile-column", "UPP"], ["--input", "worlds.txt", "--input-format", "csv"],
    ["--input", "none.txt"], ["--input", "."], ["--input", ""],
    ["--codes=", "Ag", "766A500", "--seed", "1"], ["--codes=", "766A500", "--seed", "1"],
    ["766A500", "--seed", "1", "--codes="], ["766A500", "--format=", "--seed", "1"],
]

# Runs that stop before any die is drawn, or that draw none: help and version.
INFORMATION_ARGUMENTS = [["--help"], ["-h"], ["--version"], ["766A500", "--help"], ["--version", "--bogus"],
                         ["--help", "--format", "xml"], ["--count", "5", "--version"]]


def table_error_cases():
    """Tables and line files the tool refuses, and one it reads though it
    looks like a world: a line that starts with # is a comment."""
    return [
        ("missing profile column", "n.csv", b"name,codes\nRegina,Ag\n", []),
        ("missing profile column", "s.csv", b"name;profile\nA;766A500\n", []),
        ("missing profile column", "e.csv", b"", []),
        ("missing profile column", "e.tsv", b"\xef\xbb\xbf\r\n\r\n", []),
        ("unknown column", "a.csv", b"name,profile\nA,766A500\n", ["--name-column", "Foo"]),
        ("unknown column", "a.csv", b"name,profile\nA,766A500\n", ["--profile-column", "UPP"]),
        ("unknown column", "a.tsv", b"name\tprofile\nA\t766A500\n", ["--codes-column", "Remarks"]),
        ("unknown column", "a.csv", b"name,profile\nA,766A500\n", ["--starport-column", "Port"]),
        ("duplicate columns", "d.csv", b"name,profile,Profile\nA,766A500,766A500\n", []),
        ("duplicate columns", "d.csv", b"name,world,profile\nA,B,766A500\n", []),
        ("duplicate columns", "d.csv", b"codes,profile,trade codes\nAg,766A500,Ag\n", []),
        ("duplicate columns", "d.tsv", b"starport\tprofile\tstarports\nA\t766A500\tA\n", []),
        ("duplicate columns", "d.csv", b"UPP,profile,upp\n766A500,766A500,766A500\n", ["--profile-column", "UPP"]),
        ("unterminated quote", "q.csv", b'name,profile\n"A,766A500\n', []),
        ("unterminated quote", "q.csv", b'name,profile\nB,555B300\n"A,766A500\nC,766A500\n', []),
        ("unterminated quote", "q.csv", b'name,profile\n"A"x,766A500\n', []),
        ("unterminated quote", "q.csv", b'name,"profile\n', []),
        ("unterminated quote", "q.csv", b'name,profile\nA,766A500,"\n', []),
        ("too many cells", "m.csv", b"name,profile\nA,766A500,x,y\n", []),
        ("too many cells", "m.tsv", b"name\tprofile\nA\t766A500\nB\t555B300\tx\n", []),
        ("too many fields", "t.txt", b"X: 766A500 Ag A extra\n", []),
        ("too many fields", "t.txt", b"766A500 Ag A B\n", []),
        ("too many fields", "t.txt", b"Regina 1910 8A7C934 In,Ri A\n", []),
        ("bad row", "t.csv", TABLE, []),
        ("bad row", "t.csv", b"name,profile,codes\nRegina,8A7C934,\"In,Xy\"\nEfate,766A500,\n", []),
        ("bad row", "t.tsv", b"profile\tstarport\n766A500\tA\n766A500\tE\n766A500\tB\n", []),
        ("bad row", "t.csv", b"name,profile\nRegina,8A7C934\n,\n,766A50\n", []),
        ("bad line", "worlds.txt", WORLDS + b"7E6A500 Ag\n766A500\n", []),
        ("bad line", "wide.txt", "766\uff21500\n".encode(), []),
        ("bad line", "long.txt", "7\u00e966A500\n".encode(), []),
        ("bad line", "latin1.txt", b"766A5\xe900\n", []),
        ("comment line", "worlds.txt", b"#2 Relay: 766A500\n", []),
        ("bad line", "worlds.txt", b"Regina: \n", []),
        ("bad line", "worlds.txt", b": 766A500\n", []),
        ("bad line", "worlds.txt", b"766A500 Ag,ag\n", []),
        ("bad line", "worlds.txt", b"766A500 - A,A\n", []),
        ("bad line", "worlds.txt", b"766A500\n" + b"7" * 70000 + b"\n", []),
        ("line break in a name", "n.csv", b'name,profile\r\n"Two\nLines",766A500\r\n', []),
        ("line break in a name", "n.csv", b'name,profile,notes\r\nA,766A500,"ok\r\nhere"\r\n"Cr\r\nLf",766A500,\r\n', []),
        ("not UTF-8 in JSON", "worlds.csv", b"Name,Profile,Notes\nRegina,766A500,caf\xe9\n", ["--format", "json"]),
        ("not UTF-8 in JSON", "worlds.csv", b"Name,Profile\nR\xe9gina,766A500\n", ["--format", "json"]),
    ]


def error_cases(rng, world_count):
    cases = []
    seeded = [arguments if {"--seed", "--dice"} & set(arguments) else ["--seed", "7"] + arguments
              for arguments in BAD_ARGUMENTS]
    for arguments in TESTED_BAD_ARGUMENTS + seeded:
        files = {"worlds.txt": WORLDS}
        cases.append(Case("bad options", "-", arguments, files=dict(files)))
        # The same with an earlier --output file in place.
        files["out.txt"] = b"kept"
        cases.append(Case("bad options", "-", ["--output", "out.txt"] + arguments, files=files,
                          locale=rng.choice(LOCALES), output="out.txt"))
    for arguments in INFORMATION_ARGUMENTS:
        for locale in LOCALES:
            cases.append(Case("help and version", "-", arguments, locale=locale))
    for what, name, data, extra in table_error_cases():
        fmt = extra[1] if extra[:1] == ["--format"] else rng.choice(FORMATS)
        args = ["--input", name, "--seed", str(random_seed(rng))] + extra
        if "--format" not in extra:
            args += ["--format", fmt]
        cases.append(Case(what, fmt, args, files={name: data}))
        cases.append(Case(what, fmt, args + ["--output", "out" + os.path.splitext(name)[1]], files={name: data},
                          output="out" + os.path.splitext(name)[1]))
        input_format = {".csv": "csv", ".tsv": "tsv"}.get(os.path.splitext(name)[1], "lines")
        stdin_args = ["--input", "-", "--input-format", input_format] + args[2:]
        cases.append(Case(what + " (standard input)", fmt, stdin_args, stdin=data))
    # An --output that is the --input, by any path or link.
    links = [("symlink", "worlds.txt", "link.txt"), ("hardlink", "worlds.txt", "hard.txt")]
    for output in ["worlds.txt", "./worlds.txt", "@DIR@/worlds.txt", "link.txt", "hard.txt",
                   "../@BASE@/worlds.txt", "out/../worlds.txt"]:
        for fmt in ("csv", "report"):
            cases.append(Case("--output is the --input", fmt,
                              ["--input", "worlds.txt", "--output", output, "--format", fmt, "--seed", "4"],
                              files={"worlds.txt": WORLDS}, folders=["out"], links=links))
    cases.append(Case("--output is the --input", "report", ["--input", "-", "--output", "worlds.txt", "--seed", "4"],
                      files={"worlds.txt": WORLDS}, stdin_file="worlds.txt"))
    cases.append(Case("--output is the --input", "csv",
                      ["--input", "-", "--output", "@DIR@/link.txt", "--seed", "4", "--format", "csv"],
                      files={"worlds.txt": WORLDS}, links=links[:1], stdin_file="worlds.txt"))
    # Outputs that cannot be written.
    for output in ["no folder/out.txt", "@DIR@/no folder/out.txt", ".", "@DIR@", "sub", "worlds.txt/out.txt"]:
        for arguments in (["766A500", "--seed", "1"], ["--input", "worlds.txt", "--seed", "2", "--format", "csv"]):
            cases.append(Case("unwritable --output", "-", arguments + ["--output", output],
                              files={"worlds.txt": WORLDS}, folders=["sub"]))
    # Bad worlds on the command line, made from random good ones.
    for _ in range(max(1, world_count // 2)):
        world = random_world(rng, named=0.3)
        fault = rng.choice(["profile", "codes", "starports", "die", "dice count", "die text"])
        dice = random_dice(rng, world.codes)
        if fault == "profile":
            world.profile = bad_profile(rng)
        elif fault == "codes":
            world.codes = bad_codes(rng).split(",")
        elif fault == "starports":
            world.starports = bad_starports(rng).split(",")
        elif fault == "die":
            position = rng.randrange(7)
            low, high = dice_ranges(world.codes)[position]
            dice[position] = low - 1 if rng.random() < 0.5 else high + 1
        elif fault == "dice count":
            dice = dice[:rng.randint(0, 6)] if rng.random() < 0.5 else dice + [rng.randint(1, 6)]
        else:
            dice[rng.randrange(7)] = rng.choice(["x", "", "1.0", "٣", "0x1"])
        luck = [option(rng, "--dice", ",".join(map(str, dice)))] if fault.startswith("di") or rng.random() < 0.5 \
            else [option(rng, "--seed", random_seed(rng))]
        groups = world_options(rng, world, luck)
        fmt = rng.choice(FORMATS)
        cases.append(finish_case(rng, "bad world", groups, fmt, rng.random() < 0.5))
    return cases


# ---------------------------------------------------------------- running


def prepare(case, folder):
    if os.path.lexists(folder):
        shutil.rmtree(folder)
    os.makedirs(folder)
    for name in case.folders:
        os.makedirs(os.path.join(folder, name), exist_ok=True)
    for name, data in case.files.items():
        path = os.path.join(folder, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as file:
            file.write(data)
    for kind, existing, new in case.links:
        if kind == "symlink":
            os.symlink(existing, os.path.join(folder, new))
        else:
            os.link(os.path.join(folder, existing), os.path.join(folder, new))


def expand(arg, folder):
    if isinstance(arg, bytes):
        return arg
    return arg.replace("@DIR@", folder).replace("@BASE@", os.path.basename(folder))


def snapshot(folder):
    """Every entry below the folder: relative path -> ("file", bytes),
    ("link", target) or ("folder", None)."""
    entries = {}
    for root, folders, files in os.walk(folder):
        for name in folders + files:
            path = os.path.join(root, name)
            relative = os.path.relpath(path, folder)
            if os.path.islink(path):
                entries[relative] = ("link", os.readlink(path))
            elif os.path.isdir(path):
                entries[relative] = ("folder", None)
            else:
                with open(path, "rb") as file:
                    entries[relative] = ("file", file.read())
    return entries


def run_once(binary, case, folder):
    """Runs one build on the case in a fresh folder; returns what it did."""
    prepare(case, folder)
    env = {"PATH": "/usr/bin:/bin", "HOME": folder, "TMPDIR": folder, case.locale_variable: case.locale}
    args = [PROGRAM] + [expand(arg, folder) for arg in case.args]
    stdin_file = open(os.path.join(folder, case.stdin_file), "rb") if case.stdin_file else None
    try:
        result = subprocess.run(args, executable=binary, cwd=folder, env=env, capture_output=True,
                                input=None if stdin_file else case.stdin, stdin=stdin_file, timeout=TIMEOUT)
        outcome = (result.returncode, result.stdout, result.stderr)
    except subprocess.TimeoutExpired as expired:
        outcome = ("no end within %d s" % TIMEOUT, expired.stdout or b"", expired.stderr or b"")
    finally:
        if stdin_file:
            stdin_file.close()
    entries = snapshot(folder)
    shutil.rmtree(folder)
    return outcome + (entries,)


def first_difference(old, new):
    """The first line on which two outputs differ, as text for the summary."""
    old_lines = old.split(b"\n")
    new_lines = new.split(b"\n")
    for number, (old_line, new_line) in enumerate(zip(old_lines, new_lines), 1):
        if old_line != new_line:
            break
    else:
        number = min(len(old_lines), len(new_lines)) + 1

    def line(lines):
        if number > len(lines):
            return "(ends before it)"
        text = repr(lines[number - 1])[1:]
        return text if len(text) <= LINE_SHOWN else text[:LINE_SHOWN] + "..."

    return "%d vs %d bytes, line %d:\n        OLD %s\n        NEW %s" % (len(old), len(new), number,
                                                                      line(old_lines), line(new_lines))


def stray_entries(case, entries):
    """Entries neither prepared for the run nor its --output file."""
    expected = set(case.files) | set(case.folders) | {new for _, _, new in case.links}
    for path in list(expected) + ([case.output] if case.output else []):
        parent = os.path.dirname(path)
        while parent:
            expected.add(parent)
            parent = os.path.dirname(parent)
    if case.output:
        expected.add(os.path.normpath(case.output))
    return sorted(path for path in entries if path not in expected)


def compare(case, old, new):
    """Every way the two runs differ, and every file either left that it
    should not have."""
    differences = []
    if old[0] != new[0]:
        differences.append("exit status: OLD %s, NEW %s" % (old[0], new[0]))
    for index, stream in ((1, "standard output"), (2, "standard error")):
        if old[index] != new[index]:
            differences.append(stream + ": " + first_difference(old[index], new[index]))
    old_entries, new_entries = old[3], new[3]
    for path in sorted(set(old_entries) | set(new_entries)):
        if path not in new_entries:
            differences.append("file %r: only after OLD" % path)
        elif path not in old_entries:
            differences.append("file %r: only after NEW" % path)
        elif old_entries[path][0] != new_entries[path][0]:
            differences.append("file %r: a %s after OLD, a %s after NEW" % (path, old_entries[path][0],
                                                                          new_entries[path][0]))
        elif old_entries[path][0] == "link" and old_entries[path] != new_entries[path]:
            differences.append("file %r: links to %r after OLD, %r after NEW" % (path, old_entries[path][1],
                                                                              new_entries[path][1]))
        elif old_entries[path][1] != new_entries[path][1]:
            differences.append("file %r: %s" % (path, first_difference(old_entries[path][1],
                                                                       new_entries[path][1])))
    for who, entries in (("OLD", old_entries), ("NEW", new_entries)):
        for path in stray_entries(case, entries):
            differences.append("%s left %r behind, which is neither an input nor the --output file" % (who, path))
        for path, data in case.files.items():
            if path != case.output and entries.get(path) != ("file", data):
                differences.append("%s changed its input %r" % (who, path))
    return differences


def run_case(old, new, case, folder):
    """The differences and OLD's exit status."""
    old_result = run_once(old, case, folder)
    return compare(case, old_result, run_once(new, case, folder)), old_result[0]


# ---------------------------------------------------------------- summary


def print_summary(cases, results, statuses, tally, shown_limit, seed, seconds):
    counts = collections.OrderedDict()
    exits = collections.defaultdict(collections.Counter)
    for case, status in zip(cases, statuses):
        counts.setdefault(case.category, collections.Counter())[case.fmt] += 1
        exits[case.category][status] += 1
    columns = FORMATS + ["-"]
    width = max(len(category) for category in counts) + 2
    print("Cases run, each by both builds (- : no --format, or help and version):")
    print("  " + "category".ljust(width) + "".join(column.rjust(9) for column in columns) + "total".rjust(9)
          + "   OLD's exit statuses")
    totals = collections.Counter()
    for category, by_format in counts.items():
        totals.update(by_format)
        shown = ", ".join("%s: %d" % (status, number) for status, number in sorted(exits[category].items(), key=str))
        print("  " + category.ljust(width) + "".join(str(by_format[column]).rjust(9) for column in columns)
              + str(sum(by_format.values())).rjust(9) + "   " + shown)
    print("  " + "all".ljust(width) + "".join(str(totals[column]).rjust(9) for column in columns)
          + str(sum(totals.values())).rjust(9))
    locales = collections.Counter("%s=%s" % (case.locale_variable, case.locale) for case in cases)
    print("Environments: " + ", ".join("%s %d" % (name, count) for name, count in sorted(locales.items())))
    with_output = sum(1 for case in cases if case.output)
    from_stdin = sum(1 for case in cases if case.stdin or case.stdin_file)
    print("Runs with --output: %d; reading standard input: %d" % (with_output, from_stdin))
    print("Generated: %d worlds on the command line (%d of them bad), %d worlds in %d input files "
          "(%d line files, %d CSV/TSV tables)" % (tally["command-line worlds"], tally["bad worlds"],
                                                   tally["worlds in input files"], tally["input files"],
                                                   tally["line files"], tally["tables"]))
    differing = [(case, found) for case, found in zip(cases, results) if found]
    print("Cases with differences: %d of %d (seed %d)" % (len(differing), len(cases), seed))
    for number, (case, found) in enumerate(differing[:shown_limit], 1):
        print("  %d. [%s, %s] %s" % (number, case.category, case.fmt, case.shown()))
        for difference in found:
            print("      " + difference)
    if len(differing) > shown_limit:
        print("  ... and %d more cases with differences" % (len(differing) - shown_limit))
    print("Run time: %.1f s" % seconds)
    print("IDENTICAL" if not differing else "DIFFERENT")


def main():
    parser = argparse.ArgumentParser(description="Compare what two builds of kolvane-cli write, byte for byte.")
    parser.add_argument("old", metavar="OLD-KOLVANE-CLI")
    parser.add_argument("new", metavar="NEW-KOLVANE-CLI")
    parser.add_argument("--worlds", type=int, default=400,
                        help="random worlds given on the command line, each run 15 ways (default 400)")
    parser.add_argument("--tables", type=int, default=200,
                        help="random input files, half line files and half CSV/TSV tables, each read 7 ways "
                             "(default 200)")
    parser.add_argument("--seed", type=int, default=1, help="seed of the random cases (default 1)")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 1, help="cases run at once")
    parser.add_argument("--shown", type=int, default=40, help="cases with differences listed (default 40)")
    parser.add_argument("--verbose", action="store_true", help="list every case with OLD's exit status")
    arguments = parser.parse_args()
    for binary in (arguments.old, arguments.new):
        if not (os.path.isfile(binary) and os.access(binary, os.X_OK)):
            parser.error("%s is not an executable file" % binary)
    old, new = os.path.abspath(arguments.old), os.path.abspath(arguments.new)

    rng = random.Random(arguments.seed)
    tally = collections.Counter()
    cases = command_line_cases(rng, arguments.worlds)
    tally["command-line worlds"] = arguments.worlds
    cases += input_file_cases(rng, arguments.tables, tally)
    bad = error_cases(rng, arguments.worlds)
    tally["bad worlds"] = sum(1 for case in bad if case.category == "bad world")
    tally["command-line worlds"] += tally["bad worlds"]
    cases += bad

    print("Comparing OLD %s\n      with NEW %s\n%d cases from seed %d" % (old, new, len(cases), arguments.seed),
          flush=True)
    started = time.monotonic()
    with tempfile.TemporaryDirectory(prefix="kolvane-compare-") as root:
        with concurrent.futures.ThreadPoolExecutor(max(1, arguments.jobs)) as pool:
            futures = [pool.submit(run_case, old, new, case, os.path.join(root, "case-%05d" % index))
                       for index, case in enumerate(cases)]
            outcomes = [future.result() for future in futures]
    results = [found for found, _ in outcomes]
    statuses = [status for _, status in outcomes]
    if arguments.verbose:
        for case, status, found in zip(cases, statuses, results):
            print("%s %s [%s, %s] %s" % ("DIFFERS" if found else "same", status, case.category, case.fmt,
                                         case.shown()))
    print_summary(cases, results, statuses, tally, arguments.shown, arguments.seed,
                  time.monotonic() - started)
    return 1 if any(results) else 0


if __name__ == "__main__":
    sys.exit(main())
