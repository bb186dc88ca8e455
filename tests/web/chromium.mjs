// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
// Debian's Chromium for the page's tests (Playwright's driver): the page
// opened from file:// in a fresh profile, headless, the network off.
import { chromium } from 'playwright-core';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { check, onPath } from './manifest.mjs';

export const chromiumPath = () => onPath(['chromium', 'chromium-browser']);

export const chromiumArgs = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                             '--disable-component-update', '--disable-sync'];

// The page at url in a new profile; options go to Playwright's context.
// Returns the page, the requests beyond the file and close().
export async function openPage(url, locale, options = {}, scale = 1) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'optica-web-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath(),
    headless: true,
    locale,
    viewport: {width: 1600, height: 1000},
    deviceScaleFactor: scale,
    offline: true,
    args: [...chromiumArgs, '--force-device-scale-factor=' + scale, '--hide-scrollbars', '--lang=' + locale],
    ...options,
  });
  const page = context.pages()[0] || await context.newPage();
  const requests = [];
  page.on('request', (r) => { if (!r.url().startsWith('file:') && !r.url().startsWith('data:') && !r.url().startsWith('blob:')) requests.push(r.url()); });
  page.on('pageerror', (e) => check(false, 'page error: ' + e.message));
  await page.goto(url);
  // The experiment windows are made once the launcher's first frame is there.
  await page.waitForSelector('[data-name="Elips"] [data-part="surface"]', {state: 'attached'});
  return {context, page, requests, close: async () => {
    await context.close();
    fs.rmSync(profile, {recursive: true, force: true});
  }};
}

// The page as a plain static file over http on 127.0.0.1 (any path): the
// server, its port at server.address().port.
export async function servePage(file) {
  const body = fs.readFileSync(file);
  const server = http.createServer((req, res) => {
    res.writeHead(200, {'Content-Type': 'text/html; charset=utf-8'});
    res.end(body);
  });
  await new Promise((r) => server.listen(0, '127.0.0.1', r));
  return server;
}
