// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
// The page's figures in headless Chromium (not a test):
//   node bench/web/page_bench.mjs build-web/optica.html
// the drag frame (from the pointer event's dispatch to the canvas updated,
// in the page's clock) on the lens bench against plain.html drawing a bench of the
// same kind with the canvas 2D API at 787 x 334 and 3840 x 1629; the start
// (navigation to the launcher's first frame); the file's size, gzipped.
import { chromium } from '../../tests/web/node_modules/playwright-core/index.mjs';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { execFileSync } from 'node:child_process';
import { pathToFileURL, fileURLToPath } from 'node:url';

const page_ = process.argv[2] || 'build-web/optica.html';
const moves = 300;
const plain = pathToFileURL(path.join(path.dirname(fileURLToPath(import.meta.url)), 'plain.html')).href;

function stats(ms) {
  const s = [...ms].sort((a, b) => a - b);
  const at = (p) => s[Math.min(s.length - 1, Math.floor(p * s.length))];
  return `median ${at(0.5).toFixed(3)} ms, p95 ${at(0.95).toFixed(3)} ms (${s.length} moves)`;
}

// Times each pointermove on the canvas from its dispatch (a capturing
// listener on the window, which runs first) to the end of the page's own
// handler, which has put the new pixels on the canvas (listeners on the
// canvas run in order: this one is added last).
async function measure(page, selector, x0, y0) {
  await page.evaluate((sel) => {
    window.frameTimes = [];
    let t0 = 0;
    window.addEventListener('pointermove', () => { t0 = performance.now(); }, true);
    document.querySelector(sel).addEventListener('pointermove', (e) => {
      if (e.buttons) window.frameTimes.push(performance.now() - t0);
    });
  }, selector);
  const box = await page.locator(selector).boundingBox();
  await page.mouse.move(box.x + x0, box.y + y0);
  await page.mouse.down();
  for (let i = 0; i < moves; ++i)
    await page.mouse.move(box.x + x0 - 150 + (i * 7) % 300, box.y + y0 - 60 + (i * 3) % 50);
  await page.mouse.up();
  return page.evaluate(() => window.frameTimes);
}

const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'optica-bench-'));
const context = await chromium.launchPersistentContext(profile, {
  executablePath: execFileSync('sh', ['-c', 'command -v chromium'], {encoding: 'utf8'}).trim(), headless: true, viewport: {width: 4000, height: 1800}, deviceScaleFactor: 1,
  args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
         '--disable-component-update', '--disable-sync', '--force-device-scale-factor=1', '--hide-scrollbars'],
});
const page = context.pages()[0];

const starts = [];
for (let i = 0; i < 5; ++i) {
  await page.goto(pathToFileURL(path.resolve(page_)).href);
  await page.waitForFunction(() => performance.getEntriesByName('optica-first-frame').length > 0);
  starts.push(await page.evaluate(() => performance.getEntriesByName('optica-first-frame')[0].startTime));
}
await page.waitForSelector('[data-name="Elips"] [data-part="surface"]', {state: 'attached'});
await page.click('[data-name="Ppl"] [data-name="sbLente"]');
await page.mouse.click(0, 0);
const lens = await page.locator('[data-name="Lens"] [data-part="surface"]').boundingBox();
// A focal press right of the lens, then the drag of the object.
await page.mouse.click(lens.x + 502, lens.y + 120);
const ours = await measure(page, '[data-name="Lens"] [data-part="surface"]', 200, 60);

const floors = {};
for (const [w, h] of [[787, 334], [3840, 1629]]) {
  await page.goto(`${plain}?w=${w}&h=${h}`);
  await page.evaluate(() => {
    const c = document.getElementById('c');
    c.addEventListener('pointermove', (e) => { if (e.buttons) window.draw(e.offsetX, e.offsetY); });
  });
  floors[`${w} x ${h}`] = await measure(page, '#c', Math.round(w * 200 / 787), Math.round(h * 60 / 334));
}
await context.close();
fs.rmSync(profile, {recursive: true, force: true});

const bytes = fs.readFileSync(page_);
console.log(`page drag frame, lens bench 787 x 334: ${stats(ours)}`);
for (const [size, t] of Object.entries(floors)) console.log(`plain canvas 2D page ${size}: ${stats(t)}`);
console.log(`start to the launcher's first frame: ${stats(starts).replace(/moves/, 'loads')}`);
console.log(`file: ${bytes.length} bytes, ${zlib.gzipSync(bytes, {level: 9}).length} gzipped`);
