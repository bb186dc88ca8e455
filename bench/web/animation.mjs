// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
// The page's main-thread time while the ellipsometer animates ("Solo
// Polarizador" with its 100 ms timer), in headless Chromium, against the same
// page still (the ellipsometer shown, nothing running), each over SECONDS (10)
// of wall time, ROUNDS (3) times in turn (not a test):
//   node bench/web/animation.mjs build-web/optica.html [SECONDS] [ROUNDS]
// Prints "page animating: X ms per s" and "page still: Y ms per s" per round
// and their medians; bench/animation.sh sets them beside the desktop's CPU.
// The time is Chromium's own count of the page's main-thread tasks
// (Performance.getMetrics, TaskDuration).
import { chromium } from '../../tests/web/node_modules/playwright-core/index.mjs';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import { pathToFileURL } from 'node:url';

const page_ = process.argv[2] || 'build-web/optica.html';
const seconds = Number(process.argv[3] || 10);
const rounds = Number(process.argv[4] || 3);
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'optica-anim-'));
const context = await chromium.launchPersistentContext(profile, {
  executablePath: execFileSync('sh', ['-c', 'command -v chromium'], {encoding: 'utf8'}).trim(), headless: true,
  viewport: {width: 1280, height: 1000}, deviceScaleFactor: 1,
  args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
         '--disable-component-update', '--disable-sync', '--force-device-scale-factor=1', '--hide-scrollbars'],
});
const page = context.pages()[0];
const cdp = await context.newCDPSession(page);
await cdp.send('Performance.enable');
const taskSeconds = async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;

// Main-thread milliseconds per second of wall time over the span.
async function busy() {
  const t0 = await taskSeconds(), w0 = Date.now();
  await new Promise((r) => setTimeout(r, seconds * 1000));
  return (await taskSeconds() - t0) * 1000 / ((Date.now() - w0) / 1000);
}

const results = {animating: [], still: []};
for (let r = 0; r < rounds; ++r) {
  await page.goto(pathToFileURL(path.resolve(page_)).href);
  await page.waitForSelector('[data-name="Elips"] [data-part="surface"]', {state: 'attached'});
  await page.click('[data-name="Ppl"] [data-name="sbPolar"]');
  await page.waitForTimeout(500);
  const still = await busy();
  await page.click('[data-name="Elips"] [data-name="btPolar"]');
  await page.waitForTimeout(500);
  const animating = await busy();
  results.still.push(still);
  results.animating.push(animating);
  console.log(`round ${r + 1}: page animating ${animating.toFixed(1)} ms per s, page still ${still.toFixed(1)} ms per s`);
}
await context.close();
fs.rmSync(profile, {recursive: true, force: true});
const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];
console.log(`page animating: ${median(results.animating).toFixed(1)} ms per s`);
console.log(`page still: ${median(results.still).toFixed(1)} ms per s`);
