// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
// The page's main-thread time while the ellipsometer animates ("Solo
// Polarizador" with its 100 ms timer), in headless Chromium, against the same
// page still (the ellipsometer shown, nothing running) and against a plain
// page animating panels of the same kind with the canvas 2D API
// (plain-animation.html), each over SECONDS (10) of wall time from WARM (0.5)
// seconds after the start, ROUNDS (3) times, the two pages taking turns to go
// first (not a test):
//   node bench/web/animation.mjs build-web/optica.html [SECONDS] [ROUNDS] [WARM]
// Prints per round and as medians two figures of each: Chromium's own count
// of the page's main-thread tasks (Performance.getMetrics, TaskDuration: wall
// time, so a busy machine's waits count too) and the CPU time of the
// renderer's main thread (/proc/PID/task/PID/schedstat, in nanoseconds, the
// same kind of figure as bench/animation.sh takes of the desktop program).
// The mouse rests where the click left it, over the button; on the plain
// page at the same point.
import { chromium } from '../../tests/web/node_modules/playwright-core/index.mjs';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import { fileURLToPath, pathToFileURL } from 'node:url';

const page_ = process.argv[2] || 'build-web/optica.html';
const seconds = Number(process.argv[3] || 10);
const rounds = Number(process.argv[4] || 3);
const warm = Number(process.argv[5] || 0.5);
const plain = pathToFileURL(path.join(path.dirname(fileURLToPath(import.meta.url)), 'plain-animation.html')).href;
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

// The renderers are the browser's descendants with --type=renderer; their
// main threads' CPU nanoseconds (an idle renderer adds nothing).
function descendants(pid) {
  const kids = execFileSync('sh', ['-c', `pgrep -P ${pid} || true`], {encoding: 'utf8'}).split('\n').filter(Boolean).map(Number);
  return kids.flatMap((k) => [k, ...descendants(k)]);
}
const commandLine = (pid) => { try { return fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8'); } catch { return ''; } };
const onCpu = (pid) => { try { return Number(fs.readFileSync(`/proc/${pid}/task/${pid}/schedstat`, 'utf8').split(' ')[0]); } catch { return 0; } };
const mainThreadNs = () => descendants(process.pid).filter((p) => commandLine(p).includes('--type=renderer')).reduce((s, p) => s + onCpu(p), 0);

// Main-thread milliseconds per second of wall time over the span: tasks, CPU.
async function busy() {
  const t0 = await taskSeconds(), c0 = mainThreadNs(), w0 = Date.now();
  await new Promise((r) => setTimeout(r, seconds * 1000));
  const t1 = await taskSeconds(), c1 = mainThreadNs(), wall = (Date.now() - w0) / 1000;
  return [(t1 - t0) * 1000 / wall, (c1 - c0) / 1e6 / wall];
}

async function ours(results) {
  await page.goto(pathToFileURL(path.resolve(page_)).href);
  await page.waitForSelector('[data-name="Elips"] [data-part="surface"]', {state: 'attached'});
  await page.click('[data-name="Ppl"] [data-name="sbPolar"]');
  await page.waitForTimeout(500);
  results.still.push(await busy());
  const button = await page.locator('[data-name="Elips"] [data-name="btPolar"]').boundingBox();
  mouse = [button.x + button.width / 2, button.y + button.height / 2];
  await page.click('[data-name="Elips"] [data-name="btPolar"]');
  await page.waitForTimeout(warm * 1000);
  results.animating.push(await busy());
}

async function plainPage(results) {
  await page.goto(plain);
  await page.mouse.move(...mouse);
  await page.evaluate(() => window.start());
  await page.waitForTimeout(warm * 1000);
  results.plain.push(await busy());
}

let mouse = [640, 500];
const results = {animating: [], still: [], plain: []};
const figures = (v) => `${v[0].toFixed(1)} ms per s (tasks), ${v[1].toFixed(1)} ms per s (CPU)`;
for (let r = 0; r < rounds; ++r) {
  // The page first in the odd rounds; the plain page's mouse is the page's of the round before in the even ones.
  for (const run of r % 2 ? [plainPage, ours] : [ours, plainPage]) await run(results);
  console.log(`round ${r + 1}: page animating ${figures(results.animating[r])}; page still ${figures(results.still[r])}; ` +
              `plain page animating ${figures(results.plain[r])}`);
}
await context.close();
fs.rmSync(profile, {recursive: true, force: true});
const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];
const medians = (v) => [median(v.map((x) => x[0])), median(v.map((x) => x[1]))];
console.log(`page animating: ${figures(medians(results.animating))}`);
console.log(`page still: ${figures(medians(results.still))}`);
console.log(`plain page animating: ${figures(medians(results.plain))}`);
