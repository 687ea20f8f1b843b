"""The browser edition's page as the browser test uses it: a static file server
for the built site (one that can be stopped, to go offline), and the user's
actions on the page (type a line, pick a menu item, answer the save question,
take a download, pick a file) with waits for the page's answers.

A command has been answered when the page's body has lost its "busy" class;
an observer that the test puts on the page counts those moments (and notes
the time of the last one on the page's own clock).
"""
import functools
import http.server
import json
import os
import threading
import time

import cdp


class SiteServer:
    """Serves `site` on 127.0.0.1 (a free port) from a thread, quietly."""

    def __init__(self, site):
        handler = functools.partial(_QuietHandler, directory=site)
        self.httpd = _QuietServer(("127.0.0.1", 0), handler)
        self.origin = f"http://127.0.0.1:{self.httpd.server_address[1]}"
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def stop(self):
        self.httpd.shutdown()
        self.httpd.server_close()


class _QuietServer(http.server.ThreadingHTTPServer):
    def handle_error(self, request, client_address):
        pass  # a browser that hung up early


class _QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm",
                      ".js": "text/javascript", ".lwk": "text/plain"}

    def log_message(self, *args):
        pass


WATCH = """(() => {
  window.__qv = {answers: 0, idle: 0};
  const body = document.body;
  new MutationObserver(() => {
    if (!body.classList.contains('busy')) { window.__qv.answers++; window.__qv.idle = performance.now(); }
  }).observe(body, {attributes: true, attributeFilter: ['class']});
})()"""


class Workbench:
    def __init__(self, browser, origin, downloads):
        self.browser = browser
        self.origin = origin
        self.downloads = downloads
        self.page = cdp.Page(browser)
        browser.send("Browser.setDownloadBehavior", {"behavior": "allowAndName", "downloadPath": downloads,
                                                     "eventsEnabled": True})

    def status(self):
        return self.page.evaluate("document.getElementById('StatusBar1').textContent")

    def _ready(self):
        self.page.wait_for("document.getElementById('StatusBar1').textContent !== 'Loading...' && "
                           "!document.body.classList.contains('busy') && "
                           "!document.getElementById('Edit1').disabled", 60, "the page to start")
        self.page.evaluate(WATCH)

    def open(self):
        self.page.navigate(self.origin + "/index.html")
        self._ready()

    def reload(self):
        self.page.reload()
        self._ready()

    def answers(self):
        return self.page.evaluate("window.__qv.answers")

    def wait_answer(self, before, timeout=120):
        self.page.wait_for(f"window.__qv.answers > {before}", timeout, "the page's answer")

    def type(self, line, timeout=120):
        """Types a line into the command line and waits for its answer; the status bar after it."""
        self.page.evaluate("document.getElementById('Edit1').focus()")
        before = self.answers()
        self.page.type_line(line)
        self.wait_answer(before, timeout)
        return self.status()

    def menu(self, title, item):
        """Clicks the menu titled `title`, then its item (a CSS selector)."""
        index = self.page.evaluate("[...document.querySelectorAll('#MainMenu1 .menu-title')].map(b => b.textContent)"
                                   f".indexOf({json.dumps(title)}) + 1")
        assert index > 0, title
        self.page.click(f"#MainMenu1 .menu:nth-child({index}) .menu-title")
        self.page.click(item)

    def set_option(self, option_id, on):
        checked = self.page.evaluate(f"document.getElementById('{option_id}').getAttribute('aria-checked')") == "true"
        if checked != on:
            self.menu("Options", "#" + option_id)

    def answer_question(self, answer):
        """Answers the save question with 'yes', 'no' or 'cancel'."""
        self.page.wait_for("document.getElementById('Question').open", 10, "the save question")
        self.page.click(f"#Question .{answer}")

    def question_open(self):
        return self.page.evaluate("document.getElementById('Question').open")

    def download(self, action):
        """Runs `action` (a function that makes the page save a file); returns (suggested name, bytes)."""
        action()
        begun = self.browser.wait_event("Browser.downloadWillBegin", timeout=30)
        guid = begun["guid"]
        self.browser.wait_event("Browser.downloadProgress",
                                lambda p: p.get("guid") == guid and p.get("state") == "completed", timeout=30)
        path = os.path.join(self.downloads, guid)
        with open(path, "rb") as f:
            return begun["suggestedFilename"], f.read(), path

    def add_work(self, path):
        """Add work with the file at `path` picked in the file dialog; waits for the answer."""
        before = self.answers()
        document = self.page.send("DOM.getDocument")["root"]["nodeId"]
        node = self.page.send("DOM.querySelector", {"nodeId": document, "selector": "#OpenDialog1"})["nodeId"]
        self.page.send("DOM.setFileInputFiles", {"files": [path], "nodeId": node})
        self.wait_answer(before)

    def names(self):
        return self.page.evaluate("[...document.querySelectorAll('.names')].map(l => l.innerText)")

    def view_text(self):
        return self.page.evaluate("document.getElementById('WebBrowser1').contentDocument.body.innerText")

    def screenshot(self, folder, name):
        if folder:
            time.sleep(0.3)  # pictures decoded and laid out
            self.page.screenshot(os.path.join(folder, name))
