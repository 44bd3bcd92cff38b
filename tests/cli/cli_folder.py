"""What the end-to-end tests of kolvane-cli share: a scratch folder per test,
the checks of a refused input, and reading what a terminal was shown."""
import os
import tempfile
import unittest


class Folder(unittest.TestCase):
    """A test with a scratch folder of its own."""

    def setUp(self):
        self._folder = tempfile.TemporaryDirectory(prefix="kolvane-cli-")
        self.folder = self._folder.name

    def tearDown(self):
        self._folder.cleanup()

    def path(self, name):
        return os.path.join(self.folder, name)

    def write(self, name, data):
        with open(self.path(name), "wb") as file:
            file.write(data)
        return self.path(name)

    def read(self, name):
        with open(self.path(name), "rb") as file:
            return file.read()

    def assert_only_files(self, *names):
        """No temporary file was left behind."""
        self.assertEqual(sorted(os.listdir(self.folder)), sorted(names))

    def assert_bad_rows(self, result, problems, summary):
        """Refused for its lines or rows: each problem on a line of its own
        (in order), then the summary; nothing on standard output."""
        self.assertEqual(result.returncode, 2, result.stderr)
        lines = result.stderr.decode().splitlines()
        self.assertTrue(all(line.startswith("kolvane-cli: ") for line in lines), lines)
        self.assertEqual(len(lines), len(problems) + 1, lines)
        for line, problem in zip(lines, problems):
            self.assertIn(problem, line)
        self.assertIn(summary, lines[-1])
        self.assertEqual(result.stdout, b"")

    def assert_bad_input(self, result, fragment):
        self.assertEqual(result.returncode, 2, result.stderr)
        message = result.stderr.decode()
        self.assertTrue(message.startswith("kolvane-cli: "), message)
        self.assertEqual(message.count("\n"), 1, "one line: " + message)
        self.assertIn(fragment, message)


def read_terminal(master):
    """Everything shown on a pseudo-terminal until its other end is closed;
    closes the master end."""
    shown = b""
    while True:
        try:
            chunk = os.read(master, 65536)
        except OSError:  # the terminal reports the end as an error
            break
        if not chunk:
            break
        shown += chunk
    os.close(master)
    return shown
