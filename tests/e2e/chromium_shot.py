#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The optica developers
"""Opens a page in headless Chromium and takes screenshots until a check accepts one.

    chromium_shot.py URL OUT.png SECONDS CHECK [ARGS...]

Chromium's own --screenshot shoots at the load event, before noVNC has even opened
its connection, so this drives the browser over its DevTools pipe instead: open the
page, and once a second save a screenshot to OUT.png and run CHECK ARGS... OUT.png;
the first time CHECK exits 0 ends it with status 0. Status 1 when SECONDS pass first
(OUT.png then holds the last screenshot), 2 when the browser fails.
"""
import base64
import json
import os
import select
import shutil
import subprocess
import sys
import tempfile
import time


class Browser:
    def __init__(self, profile):
        # Chromium reads commands on fd 3 and answers on fd 4.
        to_child, self.commands = os.pipe()
        self.answers, from_child = os.pipe()

        def fds():
            # Via fresh copies: one of the pipe's own ends may already be 3 or 4.
            reading, writing = os.dup(to_child), os.dup(from_child)
            os.dup2(reading, 3)
            os.dup2(writing, 4)

        args = ["chromium", "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic",
                "--no-first-run", "--disable-background-networking",
                "--disable-component-update", "--disable-sync",
                "--user-data-dir=" + profile, "--window-size=1024,768",
                "--remote-debugging-pipe", "about:blank"]
        self.process = subprocess.Popen(args, preexec_fn=fds, stdin=subprocess.DEVNULL,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                        close_fds=False)
        os.close(to_child)
        os.close(from_child)
        self.buffer = b""
        self.next_id = 0

    def call(self, method, session=None, timeout=30, **params):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params}
        if session:
            message["sessionId"] = session
        os.write(self.commands, json.dumps(message).encode() + b"\0")
        deadline = time.monotonic() + timeout
        while True:
            while b"\0" in self.buffer:
                raw, self.buffer = self.buffer.split(b"\0", 1)
                answer = json.loads(raw)
                if answer.get("id") == self.next_id:
                    if "error" in answer:
                        raise RuntimeError(f"{method}: {answer['error']}")
                    return answer.get("result", {})
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([self.answers], [], [], left)[0]:
                raise RuntimeError(f"{method}: no answer in {timeout} s")
            chunk = os.read(self.answers, 1 << 20)
            if not chunk:
                raise RuntimeError(f"{method}: the browser closed its pipe")
            self.buffer += chunk

    def close(self):
        try:
            self.call("Browser.close", timeout=5)
        except (RuntimeError, OSError):
            pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()


def main():
    if len(sys.argv) < 5:
        sys.exit(__doc__)
    url, out, seconds, check = sys.argv[1], sys.argv[2], float(sys.argv[3]), sys.argv[4:]
    profile = tempfile.mkdtemp(prefix="optica-chromium.")
    browser = None
    try:
        browser = Browser(profile)
        target = browser.call("Target.createTarget", url="about:blank")["targetId"]
        session = browser.call("Target.attachToTarget", targetId=target, flatten=True)["sessionId"]
        browser.call("Page.enable", session)
        browser.call("Page.navigate", session, url=url)
        deadline = time.monotonic() + seconds
        while True:
            time.sleep(1)
            shot = browser.call("Page.captureScreenshot", session, format="png")["data"]
            with open(out, "wb") as f:
                f.write(base64.b64decode(shot))
            if subprocess.run(check + [out]).returncode == 0:
                return 0
            if time.monotonic() > deadline:
                return 1
    except (RuntimeError, OSError) as e:
        print(f"chromium_shot: {e}", file=sys.stderr)
        return 2
    finally:
        if browser:
            browser.close()
        shutil.rmtree(profile, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
