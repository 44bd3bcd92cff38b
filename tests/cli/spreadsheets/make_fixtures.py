#!/usr/bin/python3
"""Makes the spreadsheet fixtures of the tests from subsector-source.fods
with real LibreOffice Calc, in English and German settings, and a second
.xlsx with openpyxl. Run by hand when the fixtures are to change; the files
it writes are committed, so the tests need neither Calc nor openpyxl to read
them.

Needs soffice (libreoffice-calc-nogui), python3-openpyxl and, for the
password-protected workbook, python3-uno; Debian's /usr/bin/python3.

Usage: make_fixtures.py
"""
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.join(HERE, "subsector-source.fods")
LOCALES = {"en": "en_US.UTF-8", "de": "de_DE.UTF-8"}

# Calc's text filter: separator, quote, character set (76 UTF-8, 1
# Windows-1252, 65535 UTF-16), first line, column formats, language,
# quote all text cells.
TEXT_FILTER = "Text - txt - csv (StarCalc)"


def soffice(locale, profile, arguments):
    """Calc with its own profile under a locale: a German one reads and
    writes numbers with decimal commas."""
    environment = dict(os.environ, LC_ALL=LOCALES[locale], LANG=LOCALES[locale])
    subprocess.run(["soffice", "-env:UserInstallation=file://" + profile, "--headless"] + arguments,
                   env=environment, check=True, capture_output=True, timeout=300)


def convert(locale, profile, source, target, filter_spec):
    with tempfile.TemporaryDirectory() as out:
        soffice(locale, profile, ["--convert-to", filter_spec, "--outdir", out, source])
        produced = [name for name in os.listdir(out)]
        assert len(produced) == 1, produced
        shutil.move(os.path.join(out, produced[0]), os.path.join(HERE, target))
    print("made", target)


def calc_fixtures(profiles):
    for locale in LOCALES:
        suffix = "" if locale == "en" else "-de"
        profile = profiles[locale]
        convert(locale, profile, SOURCE, "subsector-calc%s.ods" % suffix, "ods")
        convert(locale, profile, SOURCE, "subsector-calc%s.xlsx" % suffix, "xlsx:Calc MS Excel 2007 XML")
    en, de = profiles["en"], profiles["de"]
    convert("en", en, SOURCE, "subsector-calc.fods", "fods")
    convert("en", en, SOURCE, "subsector-calc-quoted.csv", "csv:%s:44,34,76,1,,0,true" % TEXT_FILTER)
    convert("de", de, SOURCE, "subsector-calc-de-quoted.csv", "csv:%s:59,34,76,1,,0,true" % TEXT_FILTER)
    convert("en", en, SOURCE, "subsector-calc-unicode.txt", "txt:%s:9,34,65535,1,,0,true" % TEXT_FILTER)
    convert("en", en, SOURCE, "subsector-calc-1252.csv", "csv:%s:44,34,1,1,,0,false" % TEXT_FILTER)
    convert("en", en, SOURCE, "subsector-calc.xls", "xls:MS Excel 97")


def protected_fixture(profile):
    """A workbook saved with a password, through Calc's own API."""
    import uno
    from com.sun.star.beans import PropertyValue

    def prop(name, value):
        item = PropertyValue()
        item.Name, item.Value = name, value
        return item

    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        port = probe.getsockname()[1]
    environment = dict(os.environ, LC_ALL=LOCALES["en"])
    office = subprocess.Popen(["soffice", "-env:UserInstallation=file://" + profile, "--headless", "--norestore",
                               "--accept=socket,host=127.0.0.1,port=%d;urp;" % port], env=environment)
    try:
        resolver = uno.getComponentContext().ServiceManager.createInstanceWithContext(
            "com.sun.star.bridge.UnoUrlResolver", uno.getComponentContext())
        for _ in range(60):
            try:
                context = resolver.resolve("uno:socket,host=127.0.0.1,port=%d;urp;StarOffice.ComponentContext" % port)
                break
            except Exception:
                time.sleep(0.5)
        desktop = context.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", context)
        document = desktop.loadComponentFromURL(uno.systemPathToFileUrl(SOURCE), "_blank", 0, (prop("Hidden", True),))
        # (Calc saves .xlsx without the password this way; only .ods.)
        for target, filter_name in (("subsector-protected.ods", "calc8"),):
            document.storeToURL(uno.systemPathToFileUrl(os.path.join(HERE, target)),
                                (prop("FilterName", filter_name), prop("Password", "secret")))
            print("made", target)
        document.close(True)
        try:
            desktop.terminate()
        except Exception:
            pass
    finally:
        try:
            office.wait(timeout=30)
        except subprocess.TimeoutExpired:
            office.kill()


def openpyxl_fixture():
    """The subsector by a second writer: shared strings, a profile kept as
    a number under the format 0000000, a date, a multi-line cell."""
    import datetime
    import openpyxl
    book = openpyxl.Workbook()
    sheet = book.active
    sheet.title = "Subsector"
    sheet.append(["Hex", "Name", "Profile", "Trade Codes", "Starport", "Surveyed", "Gravity", "Notes"])
    sheet.append(["0101", "Régina", "8A7C934", "In,Ri", "A", datetime.date(1995, 3, 14), 1.5,
                  "Capital, \"old\"\nNaval base 🚀"])
    sheet.append(["0102", "Vland", 833833, "Hi In", "B", datetime.date(2024, 12, 13), 0.25, None])
    sheet.append(["0103", "Haven", 7.66e202, None, "X", None, None, "Zürich   Drift"])
    sheet.append([])
    sheet.append([])
    sheet.append(["0105", "Ruie", "0000000", "Ba"])
    sheet["C3"].number_format = "0000000"
    sheet["F2"].number_format = "yyyy-mm-dd"
    sheet["F3"].number_format = "yyyy-mm-dd"
    sheet["G2"].number_format = "0.00"
    sheet["G3"].number_format = "0.00"
    second = book.create_sheet("Trailing")
    second.append(["World", "Profile"])
    second.append(["Efate", "766A500"])
    book.save(os.path.join(HERE, "subsector-openpyxl.xlsx"))
    print("made subsector-openpyxl.xlsx")


def main():
    with tempfile.TemporaryDirectory() as root:
        profiles = {locale: os.path.join(root, locale) for locale in LOCALES}
        calc_fixtures(profiles)
        protected_fixture(os.path.join(root, "protected"))
    openpyxl_fixture()
    return 0


if __name__ == "__main__":
    sys.exit(main())
