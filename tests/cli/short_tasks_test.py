#!/usr/bin/env python3
"""Minimal forms through the runner's program as a user runs it, without
--allow-long-tasks: a short task is judged by the work its search takes.

  - 100 random functions each of 5, 6 and 7 inputs (fixed seeds) and the
    10-input exclusive or are answered, each with the form the same work gives
    with long tasks allowed;
  - a dense function of 10 inputs, whose search runs for many seconds, ends in
    error 6 with a cause that says how to allow long tasks, what the search had
    found and proved, and points to nearmindnf(; nothing is stored;
  - the same work file gives the same page, log and transcript on two runs.

QUORVEL_BATCH names the program. How long the budget takes is measured by
scripts/bench-short-tasks.sh, not here.
"""
import os
import random
import re
import subprocess
import sys
import tempfile
import unittest

BATCH = os.environ.get("QUORVEL_BATCH", "")


def header(n):
    return "(" + ",".join("x%d" % i for i in range(1, n + 1)) + ")"


def random_bits(n, rng):
    return "".join("1" if rng.getrandbits(1) else "0" for _ in range(1 << n))


def dense_bits():
    # 70 % of the rows true: hundreds of primes over a chart whose search takes
    # far longer than a short task's work (over ten seconds with long tasks).
    rng = random.Random(1907)
    return "".join("1" if rng.random() < 0.7 else "0" for _ in range(1 << 10))


def work_lines():
    """The work file: (name, line) of each minimal form, the dense one last."""
    lines = []
    for n in (5, 6, 7):
        rng = random.Random(5000 + n)
        for k in range(100):
            name = "m%dk%d" % (n, k)
            lines.append((name, "%s:=mindnf(vec(%s,%s));" % (name, random_bits(n, rng), header(n))))
    parity = "+".join("x%d" % i for i in range(1, 11))
    lines.append(("p", "p:=mindnf(vec(%s,%s));" % (parity, header(10))))
    lines.append(("d", "d:=mindnf(vec(%s,%s));" % (dense_bits(), header(10))))
    return lines


class ShortTasks(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if not BATCH:
            raise unittest.SkipTest("QUORVEL_BATCH names no program")
        cls.folder = tempfile.TemporaryDirectory()
        cls.lines = work_lines()
        cls.work = os.path.join(cls.folder.name, "short.lwk")
        with open(cls.work, "w", encoding="ascii", newline="\r\n") as f:
            for _, line in cls.lines:
                f.write(line + "\n")
            f.write("d;\n")
        cls.runs = {}
        for label, options in (("short", []), ("again", []), ("long", ["--allow-long-tasks"])):
            if label == "long":
                # Long tasks allowed: everything but the dense function, whose search runs on.
                cls.runs[label] = cls.run_batch(label, options, lines=[line for _, line in cls.lines[:-1]])
            else:
                cls.runs[label] = cls.run_batch(label, options)

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    @classmethod
    def run_batch(cls, label, options, lines=None):
        out = os.path.join(cls.folder.name, label)
        work = cls.work
        if lines is not None:
            work = os.path.join(cls.folder.name, label + ".lwk")
            with open(work, "w", encoding="ascii", newline="\r\n") as f:
                f.write("\n".join(lines) + "\n")
        done = subprocess.run([BATCH, "--out", out] + options + [work], capture_output=True, timeout=600)
        return {
            "status": done.returncode,
            "transcript": done.stdout.decode("cp1251"),
            "errors": done.stderr.decode("cp1251"),
            "out": out,
        }

    def results(self, label):
        """name -> the transcript line after the command's echo."""
        found = {}
        lines = self.runs[label]["transcript"].splitlines()
        for i, line in enumerate(lines):
            m = re.match(r">> (\w+):=mindnf\(", line)
            if m and i + 1 < len(lines):
                found[m.group(1)] = lines[i + 1]
        return found

    def test_random_functions_and_parity_are_answered_as_with_long_tasks(self):
        self.assertEqual(self.runs["short"]["status"], 0, self.runs["short"]["errors"])
        short = self.results("short")
        long = self.results("long")
        for name, _ in self.lines[:-1]:
            with self.subTest(name=name):
                self.assertTrue(short[name].startswith(name + " = "), short[name])
                self.assertEqual(short[name], long[name])
        # The exclusive or of ten inputs: each of its 512 true rows a term of its own.
        self.assertEqual(short["p"].count("|"), 511)

    def test_dense_function_ends_in_error_6_saying_what_to_do(self):
        transcript = self.runs["short"]["transcript"].splitlines()
        at = transcript.index(">> " + self.lines[-1][1])
        self.assertEqual(transcript[at + 1], "Error 6: this task will got a lot of time")
        cause = transcript[at + 2]
        self.assertTrue(cause.startswith("  "), cause)
        for words in ("allow long tasks", "--allow-long-tasks", "nearmindnf("):
            self.assertIn(words, cause)
        m = re.search(r"the best found has (\d+) terms, and at least (\d+) terms are needed", cause)
        self.assertIsNotNone(m, cause)
        self.assertGreaterEqual(int(m.group(1)), int(m.group(2)))
        # The same cause on standard error, with the file and line; d was not stored.
        line = len(self.lines)
        self.assertIn("%s:%d: Error 6: %s" % (self.work, line, cause.strip()), self.runs["short"]["errors"])
        self.assertEqual(transcript[at + 3], ">> d;")
        self.assertEqual(transcript[at + 4], "Error 2: unknown indentifier")

    def test_the_same_work_file_gives_the_same_page_on_two_runs(self):
        first, second = self.runs["short"], self.runs["again"]
        self.assertEqual(first["transcript"], second["transcript"])
        self.assertEqual(first["errors"], second["errors"])
        for name in ("page001.html", "tempwork.lwk"):
            with open(os.path.join(first["out"], name), "rb") as a, open(os.path.join(second["out"], name), "rb") as b:
                self.assertEqual(a.read(), b.read(), name)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]] + sys.argv[1:], verbosity=2)
