#!/usr/bin/env python3
"""kolvane-cli on tables it must not hold whole: a cell and a row past the
table's limits, an endless table with no line break, fed through a pipe for
as long as the program reads, and a line file with one huge line. Each ends
in a message naming the row or line and status 2, and the program's peak
memory stays small, measured by the kernel for the finished child.

Usage: cli_limits_end_to_end.py PATH-TO-kolvane-cli [unittest arguments]
"""
import os
import resource
import subprocess
import sys
import threading
import unittest

from cli_folder import Folder

CLI = os.path.abspath(sys.argv.pop(1))
ENV = dict(os.environ, LC_ALL="C")
MIB = 1 << 20
# Far more than a table within the limits needs, far less than the endless
# inputs took before they were bounded (gigabytes in seconds).
MOST_MEMORY = 200 * MIB


def peak_memory_of(command, feed):
    """Runs command with `feed` writing its standard input until it ends;
    its status, standard error and peak resident memory in bytes. Each test
    runs one child at a time, so the children's peak is this child's."""
    process = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                               env=ENV)
    writer = threading.Thread(target=feed, args=(process.stdin,), daemon=True)
    writer.start()
    # Standard input stays open for the writer: the program's end closes the pipe.
    err = process.stderr.read()
    process.wait(timeout=120)
    writer.join(timeout=10)
    process.stderr.close()
    try:
        process.stdin.close()
    except (BrokenPipeError, OSError):
        pass
    peak = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss * 1024
    return process.returncode, err.decode(), peak


def forever(chunk):
    """A writer of the same bytes for as long as the pipe is read."""
    def feed(pipe):
        try:
            while True:
                pipe.write(chunk)
        except (BrokenPipeError, ValueError, OSError):
            pass
    return feed


class Limits(Folder):
    def refused(self, name, data, wanted):
        path = self.write(name, data)
        result = subprocess.run([CLI, "--input", path, "--format", "csv"], capture_output=True, env=ENV, timeout=120)
        self.assertEqual(result.returncode, 2, result.stderr)
        lines = result.stderr.decode().splitlines()
        self.assertTrue(any(wanted in line for line in lines), lines)
        self.assertEqual(result.stdout, b"")

    def test_a_cell_past_its_limit_names_its_row(self):
        big = b"x" * (MIB + 10)
        self.refused("cell.csv", b"Name,Profile,Notes\nRegina,766A500,short\nEfate,766A500," + big + b"\n",
                     "cell.csv row 3: a cell holds more than 1 MiB of text")

    def test_a_row_past_its_limit_names_its_row(self):
        cells = b",".join([b"y" * (512 * 1024)] * 10)
        self.refused("row.csv", b"Name,Profile,Notes\n" + b"Regina,766A500," + cells + b"\n",
                     "row.csv row 2: the row holds more than 4 MiB of text")

    def test_a_quoted_cell_past_its_limit_names_its_row(self):
        self.refused("quoted.csv", b"Name,Profile,Notes\nRegina,766A500,\"" + b"z" * (MIB + 10) + b"\"\n",
                     "quoted.csv row 2: a cell holds more than 1 MiB of text")

    def test_an_endless_table_ends_in_a_message_with_little_memory(self):
        for name, first, chunk in [
                ("no line break", b"Name,Profile\n", b"w" * 65536),
                ("an endless quoted cell", b"Name,Profile\nRegina,\"", b"q" * 65536),
                ("an endless header", b"", b"h" * 65536)]:
            with self.subTest(name):
                def feed(pipe, first=first, chunk=chunk):
                    pipe.write(first)
                    forever(chunk)(pipe)
                status, err, peak = peak_memory_of([CLI, "--input", "-", "--input-format", "csv"], feed)
                self.assertEqual(status, 2, err)
                self.assertEqual(len(err.splitlines()), 1, err)
                self.assertIn("standard input row", err)
                self.assertLess(peak, MOST_MEMORY, f"{peak / MIB:.0f} MiB")

    def test_a_line_file_with_one_huge_line_is_read_in_little_memory(self):
        # A line file goes on after a line it refuses (every line is checked
        # before anything is written), so the feed ends: 256 MiB with no
        # line break, then one good world.
        def feed(pipe):
            for _ in range(4096):
                pipe.write(b"v" * 65536)
            pipe.write(b"\n766A500\n")
            pipe.close()
        status, err, peak = peak_memory_of([CLI, "--input", "-"], feed)
        self.assertLess(peak, MOST_MEMORY, f"{peak / MIB:.0f} MiB")
        self.assertEqual(status, 2, err)
        self.assertIn("standard input:1: the line is longer than", err)

if __name__ == "__main__":
    unittest.main()
