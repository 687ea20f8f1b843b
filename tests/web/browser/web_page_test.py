#!/usr/bin/env python3
"""The browser edition in a real browser: Chromium, headless, driven over the
DevTools protocol (cdp.py), on the built site served from 127.0.0.1.

  - The examples course typed into the page line by line gives the transcript,
    the page (every byte, every picture file) and the work file that
    quorvel-batch gives for the same file, with the options of the run (some
    with "show steps", one without "red" strings); the page view, grown by
    fragments, is the document the browser makes of the whole page at once.
  - A long minimal form shows its progress, and Cancel ends it within 200 ms
    (measured on the page's own clock) with error 6; the page goes on.
  - A saved work file reloads through Add work to the same page text.
  - A table too long to lay out quickly (the truth table of 16 inputs) is shown
    shortened, and the page answers; Save page keeps it whole.
  - After a reload the last work is offered back, and Restore brings it back.
  - Served no more, the page still loads and works (its service worker).
  - Nothing the page asks for leaves the site.

    web_page_test.py --site build-web/site --batch build/quorvel-batch [--shots DIR]

Exit status 77 (a skip for CTest) where Chromium is not installed.
"""
import argparse
import base64
import json
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

import cdp
from workbench import SiteServer, Workbench

ARGS = None
DECLARATION = b'<HEAD><META http-equiv="Content-Type" content="text/html; charset=windows-1251"></HEAD>\r\n'
PICTURE = re.compile(rb'SRC="(pict[0-9]+\.bmp)"')
DATA_PICTURE = re.compile(rb'SRC="data:image/bmp;base64,([A-Za-z0-9+/=]*)"')


def split_lines(data):
    """The lines of a work file as the runner splits them (LF, a CR before it dropped)."""
    lines = data.split(b"\n")
    if lines and lines[-1] == b"":
        lines.pop()
    return [line[:-1] if line.endswith(b"\r") else line for line in lines]


def batch(path, options, out):
    """quorvel-batch on one work file: (transcript, page, log, folder)."""
    os.makedirs(out)
    run = subprocess.run([ARGS.batch, "--out", out, *options, path], capture_output=True, timeout=600)
    if run.returncode != 0:
        raise AssertionError(f"quorvel-batch failed on {path}: {run.stderr.decode(errors='replace')}")
    with open(os.path.join(out, "page001.html"), "rb") as page, open(os.path.join(out, "tempwork.lwk"), "rb") as log:
        return run.stdout, page.read(), log.read()



def so_far(transcript):
    """The transcript with the sizes a search past a short task's work had reached
    left out: where it stops depends on the build's relaxation solver (CLP natively,
    the dense simplex in the browser), whether it is refused does not."""
    return re.sub(r"the best found has \d+ (terms|clauses), and at least \d+", r"the best found has N \1, and at least M",
                  transcript)

class WebEdition(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.mkdtemp(prefix="quorvel-web-")
        os.makedirs(os.path.join(cls.scratch, "profile"))
        os.makedirs(os.path.join(cls.scratch, "downloads"))
        cls.server = SiteServer(ARGS.site)
        cls.browser = cdp.Browser(cdp.find_chromium(), os.path.join(cls.scratch, "profile"))
        cls.bench = Workbench(cls.browser, cls.server.origin, os.path.join(cls.scratch, "downloads"))
        cls.bench.open()
        timing = cls.bench.page.evaluate("performance.getEntriesByName('quorvel-ready')[0].startTime")
        answered = cls.bench.type("f(a,b):=a&!b;")
        first = cls.bench.page.evaluate("performance.getEntriesByName('quorvel-first-answer')[0].startTime")
        print(f"first load: the core ready {timing:.0f} ms after navigation, the first answer at {first:.0f} ms "
              f"({answered})", file=sys.stderr)

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        try:
            cls.server.stop()
        except Exception:
            pass
        shutil.rmtree(cls.scratch, ignore_errors=True)

    def fresh_page(self):
        """A new session: the page loaded again (its worker starts anew)."""
        self.bench.reload()

    def saved(self, menu_item):
        name, data, path = self.bench.download(lambda: self.bench.menu("File", menu_item))
        return name, data, path

    def check_page(self, saved_page, batch_page, batch_dir):
        """The saved page is the runner's page with its declaration and its pictures inside."""
        self.assertTrue(saved_page.startswith(b"<HTML>\r\n" + DECLARATION), saved_page[:200])
        body = b"<HTML>\r\n" + saved_page[len(b"<HTML>\r\n" + DECLARATION):]
        names = PICTURE.findall(batch_page)
        pictures = DATA_PICTURE.findall(body)
        self.assertEqual(len(pictures), len(names))
        for name, data in zip(names, pictures):
            with open(os.path.join(batch_dir, name.decode()), "rb") as f:
                self.assertEqual(base64.b64decode(data), f.read(), name)
        each = iter(names)
        self.assertEqual(DATA_PICTURE.sub(lambda m: b'SRC="' + next(each) + b'"', body), batch_page)
        # The view, grown fragment by fragment, is the document of the whole page.
        difference = self.bench.page.evaluate(f"""((encoded, names) => {{
          const bytes = Uint8Array.from(atob(encoded), (c) => c.charCodeAt(0));
          const whole = new DOMParser().parseFromString(new TextDecoder('windows-1251').decode(bytes), 'text/html');
          const view = document.getElementById('WebBrowser1').contentDocument.documentElement.cloneNode(true);
          const images = view.querySelectorAll('img');
          if (images.length !== names.length) return 'pictures: ' + images.length + ' in the view';
          images.forEach((img, i) => img.setAttribute('src', names[i]));
          return view.outerHTML === whole.documentElement.outerHTML ? '' :
            [view.outerHTML.slice(-1500), whole.documentElement.outerHTML.slice(-1500)];
        }})({json.dumps(base64.b64encode(batch_page).decode())}, {json.dumps([n.decode() for n in names])})""")
        self.assertEqual(difference, "")

    def set_options(self, options):
        """The page's options as the runner's command-line options `options` set them."""
        self.bench.set_option("redstrings1", "--no-red-strings" not in options)
        self.bench.set_option("allowlongtasks1", "--allow-long-tasks" in options)
        self.bench.set_option("showsteps1", "--steps" in options)

    def run_example(self, name, options=(), shot=None):
        """Types the example into a fresh page with the options given and compares with quorvel-batch."""
        path = os.path.join(ARGS.site, "examples", name)
        with open(path, "rb") as f:
            lines = split_lines(f.read())
        self.fresh_page()
        self.set_options(options)
        for line in lines:
            self.bench.type(line.decode("cp1251"))
        if shot:
            self.bench.screenshot(ARGS.shots, shot)
        out = os.path.join(self.scratch, "batch", name + "".join(options))
        transcript, page, log = batch(path, options, out)
        self.assertEqual(so_far(self.saved("#Savetranscript1")[1].decode()), so_far(transcript.decode()))
        self.assertEqual(self.saved("#Savework1")[1], log)
        self.check_page(self.saved("#Savepage1")[1], page, out)

    def test_1_course_typed_gives_the_runners_results(self):
        examples = sorted(n for n in os.listdir(os.path.join(ARGS.site, "examples")) if n.endswith(".lwk"))
        self.assertGreaterEqual(len(examples), 10)
        runs = [(n, ()) for n in examples]
        runs += [("10-completeness.lwk", ("--steps",)), ("05-minimisation.lwk", ("--steps",)),
                 ("02-values.lwk", ("--no-red-strings",))]
        shots = {("intro.lwk", ()): "web-intro.png", ("11-kmap.lwk", ()): "web-kmap.png"}
        for name, options in runs:
            with self.subTest(example=name, options=options):
                self.run_example(name, options, shots.get((name, options)))
        self.set_options(())
        if ARGS.shots:  # a system by Post's criterion, with its steps
            self.fresh_page()
            self.set_options(("--steps",))
            for line in ("con:=vec(0001,(a,b));", "dis:=vec(0111,(a,b));", "ng:=vec(10,(a));", "post(con,dis,ng);"):
                self.bench.type(line)
            self.bench.screenshot(ARGS.shots, "web-post-steps.png")
            self.set_options(())

    def test_2_long_search_shows_progress_and_cancel_ends_it(self):
        self.fresh_page()
        self.bench.set_option("allowlongtasks1", True)
        rng = random.Random(1907)  # 10 inputs, 70 % true: minutes of search
        bits = "".join("1" if rng.random() < 0.7 else "0" for _ in range(1024))
        self.bench.type(f"v:=vec({bits},(x1,x2,x3,x4,x5,x6,x7,x8,x9,x10));")
        page = self.bench.page
        page.evaluate("document.querySelector('#LongTaskProgress .cancel').addEventListener('pointerdown', "
                      "() => { window.__qv.cancelAt = performance.now(); }, true)")
        before = self.bench.answers()
        page.evaluate("document.getElementById('Edit1').focus()")
        page.type_line("m:=mindnf(v);")
        label = page.wait_for("document.getElementById('LongTaskProgress').open && "
                              "document.querySelector('#LongTaskProgress .label').textContent", 30, "the progress")
        self.assertTrue(label.startswith("Minimal form:"), label)
        self.assertTrue(self.bench.status().startswith("A long search is running"), self.bench.status())
        self.assertTrue(page.evaluate("document.getElementById('Edit1').disabled"))
        page.evaluate("new Promise((resolve) => setTimeout(resolve, 1000))")
        self.assertEqual(self.bench.answers(), before, "the search ended by itself; it must run longer")
        page.click("#LongTaskProgress .cancel")
        self.bench.wait_answer(before, 10)
        latency = page.evaluate("window.__qv.idle - window.__qv.cancelAt")
        print(f"cancel: the page answered {latency:.0f} ms after the click", file=sys.stderr)
        self.assertLess(latency, 200)
        self.assertTrue(self.bench.status().startswith("Cancelled"), self.bench.status())
        self.assertFalse(page.evaluate("document.getElementById('LongTaskProgress').open"))
        self.assertTrue(self.bench.view_text().rstrip().endswith("Error 6: this task will got a lot of time"),
                        self.bench.view_text()[-300:])
        self.bench.screenshot(ARGS.shots, "web-cancelled.png")
        # The session goes on: m was not stored, the next command runs.
        self.assertEqual(self.bench.type("w:=vec(01,(a));"), "Done.")
        self.assertEqual(self.bench.names()[1].split("\n"), ["v(x1,x2,x3,x4,x5,x6,x7,x8,x9,x10)", "w(a)"])
        self.assertEqual(self.bench.names()[2], "")
        self.bench.set_option("allowlongtasks1", False)

    def test_3_saved_work_file_reloads(self):
        self.fresh_page()
        for line in ("f(a,b,c):=a&b|a&c|b&c;", "v:=vec(01101001,(a,b,c));", "m:=mindnf(vec(f(a,b,c),(a,b,c)));",
                     "carnau(f(a,b,c),(a),(b,c));", "// \u043a\u043e\u043d\u0435\u0446"):
            self.bench.type(line)
        text, lists = self.bench.view_text(), self.bench.names()
        name, work, path = self.saved("#Savework1")
        self.assertEqual(name, "work.lwk")
        self.assertEqual(split_lines(work)[-1], "// \u043a\u043e\u043d\u0435\u0446".encode("cp1251"))
        self.bench.menu("File", "#Newwork1")
        self.bench.answer_question("no")
        self.bench.page.wait_for("document.getElementById('RichEdit1').childElementCount === 0", 10)
        self.bench.add_work(path)
        self.assertEqual(self.bench.view_text(), text)
        self.assertEqual(self.bench.names(), lists)

    def test_4_long_table_is_shortened_in_the_view_only(self):
        self.fresh_page()
        inputs = ",".join(f"x{i}" for i in range(1, 17))
        self.bench.type(f"f({inputs}):=x1&x16;")
        self.assertEqual(self.bench.type(f"f({inputs});"), "Done.")
        rows = self.bench.page.evaluate("(() => { const t = document.getElementById('WebBrowser1').contentDocument"
                                        ".querySelectorAll('table'); return t[t.length - 1].rows.length; })()")
        self.assertEqual(rows, 65)  # the heading and 64 rows below it
        self.assertIn("[The table is shown shortened here: 64 of its 65536 rows. Save page keeps it whole.]",
                      self.bench.view_text())
        page = self.saved("#Savepage1")[1]
        self.assertEqual(page.count(b"</TR>"), 65537)

    def test_5_reload_offers_the_work_back(self):
        self.fresh_page()
        self.bench.type("g(x,y):=x>y;")
        self.bench.type("u:=vec(1001,(p,q));")
        lists = self.bench.names()
        self.fresh_page()
        self.assertTrue(self.bench.status().startswith("The previous work is kept"), self.bench.status())
        self.assertEqual(self.bench.names(), ["", "", ""])
        before = self.bench.answers()
        self.bench.menu("File", "#Restorework1")
        self.bench.wait_answer(before)
        self.assertEqual(self.bench.names(), lists)

    def test_6_offline_the_page_still_works(self):
        self.bench.page.wait_for("navigator.serviceWorker.controller !== null", 30, "the service worker")
        self.server.stop()
        self.fresh_page()
        self.assertEqual(self.bench.type("h(a):=!a;"), "Done.")
        self.bench.menu("File", "#Newwork1")
        if self.bench.question_open():
            self.bench.answer_question("no")
        self.bench.page.wait_for("document.getElementById('RichEdit1').childElementCount === 0", 10)
        self.bench.menu("File", '[data-example="intro.lwk"]')
        self.bench.page.wait_for("document.getElementById('RichEdit1').textContent.includes('f(a,b,c)')", 30,
                                 "the example, from the browser's cache")
        self.assertTrue(self.bench.view_text().rstrip().endswith("Error 2: unknown indentifier"))

    def test_7_nothing_leaves_the_site(self):
        urls = [e["request"]["url"] for e in self.browser.events("Network.requestWillBeSent")]
        self.assertGreater(len(urls), 10)
        foreign = [u for u in urls if not u.startswith((self.server.origin + "/", "blob:", "data:"))]
        self.assertEqual(foreign, [])


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--site", required=True)
    parser.add_argument("--batch", required=True)
    parser.add_argument("--shots", default="")
    ARGS, rest = parser.parse_known_args()
    ARGS.site = os.path.abspath(ARGS.site)
    if not cdp.find_chromium():
        print("web test skipped: Chromium is not installed (bash scripts/setup.sh installs it)")
        return 77
    if ARGS.shots:
        os.makedirs(ARGS.shots, exist_ok=True)
    result = unittest.main(argv=[sys.argv[0], "-v", *rest], exit=False).result
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
