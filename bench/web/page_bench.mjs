// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
// The page's figures in headless Chromium (not a test):
//   node bench/web/page_bench.mjs build-web/optica.html
//   node bench/web/page_bench.mjs build-web/optica.html ROUNDS
// the drag frame (from the pointer event's dispatch to the pixels in the
// canvas, and to the page laid out, in the page's clock) on the lens bench against plain.html drawing a
// bench of the same kind with the canvas 2D API, without the four readouts,
// with them drawn as text (as the page draws them into its surface) and with
// them as page elements' text (as the page also has them, for screen
// readers), all at 787 x 334 and
// 3840 x 1629, each with Chromium's CPU at its own speed and slowed 4 times
// (Emulation.setCPUThrottlingRate, as a school's cheapest laptop may be), in
// ROUNDS rounds (3 unless told); the start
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
// listener on the window, which runs first) to the new pixels being in the
// canvas: a listener on the canvas added last (listeners on the canvas run in
// order, so the page's own handler has run) reads one pixel back. The read
// makes Chromium rasterize the 2D commands recorded so far, which the plain
// page's handler only records, and finish the page's putImageData, so both
// figures end at the same point. Then, a second figure, to the page laid out
// anew (its style and layout brought up to date, which a page whose text
// changed needs before the frame). The pixel is found from the canvas's place
// taken before the drag: the event's offsetX would lay the page out first
// where the pointer is captured (the bench) and not where it is not (the
// plain page), which would put the layout into one figure only. Timing to
// the next animation frame instead would end on the frame clock's beat (16.7
// ms steps), which buries a difference of a fraction of a millisecond, and
// adds the page's compositing, the same for both.
async function measure(page, selector, x0, y0) {
  await page.evaluate((sel) => {
    window.frameTimes = [];
    let t0 = 0;
    const c = document.querySelector(sel), g = c.getContext('2d'), at = c.getBoundingClientRect();
    window.addEventListener('pointermove', () => { t0 = performance.now(); }, true);
    c.addEventListener('pointermove', (e) => {
      if (!e.buttons) return;
      const x = Math.min(c.width - 1, Math.max(0, Math.floor(e.clientX - at.left)));
      const y = Math.min(c.height - 1, Math.max(0, Math.floor(e.clientY - at.top)));
      g.getImageData(x, y, 1, 1);
      const pixels = performance.now() - t0;
      document.body.getBoundingClientRect();
      window.frameTimes.push([pixels, performance.now() - t0]);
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
const cdp = await context.newCDPSession(page);
let throttle = 1;
const slow = () => cdp.send('Emulation.setCPUThrottlingRate', {rate: throttle});

async function openPage() {
  await page.goto(pathToFileURL(path.resolve(page_)).href);
  await slow();
  await page.waitForFunction(() => performance.getEntriesByName('optica-first-frame').length > 0);
}

// The lens window at this client size (through the glue, as a window
// manager's resize on the desktop; at the page's top left so that it fits the
// viewport). The bench grows with the client area as plain.html's does: the
// press and the drag's start are scaled as there.
async function ourDrag(w, h) {
  await openPage();
  await page.waitForSelector('[data-name="Elips"] [data-part="surface"]', {state: 'attached'});
  await page.click('[data-name="Ppl"] [data-name="sbLente"]');
  await page.mouse.click(0, 0);
  const surface = '[data-name="Lens"] [data-part="surface"]';
  if (w !== 787 || h !== 334) {
    await page.evaluate(([w, h]) => {
      OpticaWeb.resize('Lens', w, h);
      const el = document.querySelector('[data-name="Lens"]');
      el.style.left = '0px';
      el.style.top = '0px';
    }, [w, h]);
    const size = await page.evaluate((s) => [document.querySelector(s).width, document.querySelector(s).height], surface);
    if (size[0] !== w || size[1] !== h) throw new Error(`the lens window is ${size[0]} x ${size[1]}, not ${w} x ${h}`);
  }
  const lens = await page.locator(surface).boundingBox();
  // A focal press right of the lens, then the drag of the object.
  await page.mouse.click(lens.x + Math.round(w * 502 / 787), lens.y + Math.round(h * 120 / 334));
  return measure(page, surface, Math.round(w * 200 / 787), Math.round(h * 60 / 334));
}

async function plainDraw(w, h, readouts) {
  await page.goto(`${plain}?w=${w}&h=${h}&readouts=${readouts}`);
  await slow();
  await page.evaluate(() => {
    const c = document.getElementById('c');
    c.addEventListener('pointermove', (e) => { if (e.buttons) window.draw(e.offsetX, e.offsetY); });
  });
  return measure(page, '#c', Math.round(w * 200 / 787), Math.round(h * 60 / 334));
}

const starts = [];
throttle = 1;
for (let i = 0; i < 5; ++i) {
  await openPage();
  starts.push(await page.evaluate(() => performance.getEntriesByName('optica-first-frame')[0].startTime));
}

// Rounds alternating the order, so that none has the
// machine's quieter moments to itself.
const rounds = Number(process.argv[3] || 3);
const results = [];
const sizes = [];
for (const rate of [1, 4])
  for (const [w, h] of [[787, 334], [3840, 1629]]) sizes.push([w, h, rate]);
const sizeName = (w, h, rate) => `${w} x ${h}` + (rate === 1 ? '' : `, CPU slowed ${rate} times`);
for (let r = 0; r < rounds; ++r) {
  for (const [w, h, rate] of sizes) {
    throttle = rate;
    const size = sizeName(w, h, rate);
    const all = [['page', () => ourDrag(w, h)], ['plain', () => plainDraw(w, h, '')],
                 ['text', () => plainDraw(w, h, 'canvas')], ['dom', () => plainDraw(w, h, 'dom')]];
    for (const [who, run] of r % 2 ? all.reverse() : all) results.push({round: r + 1, who, size, times: await run()});
  }
}
throttle = 1;
await context.close();
fs.rmSync(profile, {recursive: true, force: true});

const bytes = fs.readFileSync(page_);
const names = {page: 'page drag frame, lens bench', plain: 'plain canvas 2D page',
               text: 'plain page, readouts drawn as text', dom: 'plain page, readouts as page text'};
const both = (times) => `to the pixels ${stats(times.map((t) => t[0]))}; laid out ${stats(times.map((t) => t[1]))}`;
for (const {round, who, size, times} of results) console.log(`round ${round}, ${names[who]} ${size}: ${both(times)}`);
const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];
for (const size of sizes.map(([w, h, rate]) => sizeName(w, h, rate))) {
  for (const who of ['page', 'plain', 'text', 'dom'])
    console.log(`all rounds, ${names[who]} ${size}: ${both(results.filter((r) => r.who === who && r.size === size).flatMap((r) => r.times))}`);
  // The page against the plain page with its readouts as page text, round by round.
  for (let r = 1; r <= rounds; ++r) {
    const of = (who, k) => median(results.find((x) => x.round === r && x.who === who && x.size === size).times.map((t) => t[k]));
    console.log(`round ${r}, ${size}: page / plain with readouts as page text: to the pixels ` +
                `${(of('page', 0) / of('dom', 0)).toFixed(2)}, laid out ${(of('page', 1) / of('dom', 1)).toFixed(2)}`);
  }
}
console.log(`start to the launcher's first frame: ${stats(starts).replace(/moves/, 'loads')}`);
console.log(`file: ${bytes.length} bytes, ${zlib.gzipSync(bytes, {level: 9}).length} gzipped`);
console.log(`load average: ${os.loadavg().map((l) => l.toFixed(2)).join(' ')}`);
