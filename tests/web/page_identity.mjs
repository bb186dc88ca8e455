// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
// The page driven through the same journeys as the page as it first landed,
// in headless Chromium, with real input events; every step's readouts and
// captions, the drawings' descriptions and the surfaces' pixels (the graphic
// labels' glyphs included) must be the same:
//   node page_identity.mjs REFERENCE PAGE     REFERENCE: the first page's states as recorded
//                                             (tests/reference/page-identity.txt), or a page
//                                             (.html), driven here first
//   node page_identity.mjs record PAGE FILE   records PAGE's states (scripts/references.sh)
// A change that makes the page faster or reorganises it keeps every pixel
// and every digit of the page it started from.
import { chromium } from 'playwright-core';
import { execFileSync } from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

const usage = 'usage: page_identity.mjs REFERENCE PAGE | record PAGE FILE';
const args = process.argv.slice(2);
const recording = args[0] === 'record';
const [referenceArg, page_] = recording ? [null, args[1]] : args;
const recordFile = recording ? args[2] : null;
if (!page_ || (!recording && !referenceArg) || (recording && !recordFile)) {
  console.error(usage);
  process.exit(2);
}
const chromiumPath = execFileSync('sh', ['-c', 'command -v chromium'], {encoding: 'utf8'}).trim();
const browserVersion = execFileSync(chromiumPath, ['--version'], {encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore']})
  .trim();
const win = (name) => `[data-name="${name}"]`;
const ctl = (w, name) => `${win(w)} [data-name="${name}"]`;

// What a step shows: each window's controls (captions, values, descriptions,
// places) and its surface's pixels, hashed. (Screenshots are not compared:
// Chromium's own drawing of the group boxes' rounded corners differs by a
// pixel or two from run to run of the same page.)
async function state(page) {
  const shown = await page.evaluate(async () => {
    const out = {};
    for (const w of document.querySelectorAll('.optica-window')) {
      if (w.hidden) continue;
      const canvas = w.querySelector('[data-part="surface"]');
      const px = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
      // The drawings too, named or not (the bench's is not).
      const controls = [...w.querySelectorAll('[data-name], .optica-area')].map((c) =>
        [c.dataset.name, c.value !== undefined && c.tagName === 'INPUT' ? c.value : c.textContent,
         c.getAttribute('aria-label'), c.getAttribute('aria-description'), c.hidden, c.style.left, c.style.top]);
      const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', px));
      out[w.dataset.name] = {controls: JSON.stringify(controls), size: `${canvas.width}x${canvas.height}`,
                             surface: Array.from(digest, (b) => b.toString(16).padStart(2, '0')).join('')};
    }
    out.live = window.opticaAnnounced;
    const error = document.querySelector('dialog[data-part="error"]');
    out.error = error && error.open ? error.textContent : '';
    return out;
  });
  const result = {live: shown.live, error: shown.error};
  for (const [name, w] of Object.entries(shown)) {
    if (name === 'live' || name === 'error') continue;
    result[name] = {controls: w.controls, size: w.size, surface: w.surface};
  }
  return result;
}

// Chromium hands a finger's moves to the page at its frames, which go on in
// real time while the page's clock stands still.
async function frame() {
  await new Promise((r) => setTimeout(r, 50));
}

// The journeys: every step's state in order, under its name.
async function run(file) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'optica-identity-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath, headless: true, locale: 'es-ES', viewport: {width: 1600, height: 1000},
    deviceScaleFactor: 1, offline: true,
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync', '--force-device-scale-factor=1', '--hide-scrollbars',
           '--lang=es-ES'],
  });
  const page = context.pages()[0];
  // The last announcement the live region made (a page may clear the region
  // once it has spoken, so that nothing is said again).
  await page.addInitScript(() => {
    window.opticaAnnounced = '';
    new MutationObserver(() => {
      const live = document.getElementById('optica-live');
      if (live && live.textContent) window.opticaAnnounced = live.textContent;
    }).observe(document, {childList: true, subtree: true, characterData: true});
  });
  // The timer's ticks counted by a clock of the test's, not by how fast the machine is.
  await page.clock.install({time: 0});
  await page.goto(pathToFileURL(path.resolve(file)).href);
  for (let i = 0; i < 200 && !(await page.$('[data-name="Elips"] [data-part="surface"]')); ++i)
    await page.clock.runFor(10);
  await page.clock.pauseAt(await page.evaluate(() => Date.now() + 1000));
  const steps = [];
  // The page's posted work (a timeout of 0) is let run before each look, and
  // the rest after a frame (50 ms) that brings the drawings' descriptions up to date.
  const record = async (name) => {
    await page.clock.runFor(100);
    steps.push([name, await state(page)]);
    if (process.env.OPTICA_VERBOSE) console.log(name);
  };
  await record('start');

  // The bench: focal presses either side and on the lens, drags over tips, by mouse and by touch.
  await page.click(ctl('Ppl', 'sbLente'));
  await record('lens shown');
  const box = await page.locator(`${win('Lens')} [data-part="surface"]`).boundingBox();
  // A quarter of a pixel in: the surface's pixel x, y whether the page
  // rounds the pointer's place to the nearest (as it does, as the desktop
  // does) or takes the pixel it lies in (as the page first did).
  const at = (x, y) => ({x: box.x + x + 0.25, y: box.y + y + 0.25});
  const cdp = await context.newCDPSession(page);
  const touch = (type, p) => cdp.send('Input.dispatchTouchEvent',
                                      {type, touchPoints: type === 'touchEnd' ? [] : [{x: p.x, y: p.y, id: 1}]});
  for (const [f, byTouch] of [[-300, false], [37, false], [0, false], [100, true], [-151, false]]) {
    await page.click(ctl('Lens', 'btReset'));
    // On the lens plane below the bench: over it the hint's line takes the press.
    const press = at(402 + f, f === 0 ? 165 : 120);
    if (byTouch) await touch('touchStart', press);
    else {
      await page.mouse.move(press.x, press.y);
      await page.mouse.down();
    }
    await frame();
    await record(`lens f ${f} press`);
    for (const [tx, ty] of [[f - 1, 30], [f + 1, -7], [2 * f, 45], [3, 1], [150, -90], [-100, 10], [7, 0], [-3, -250],
                            [600, 10]]) {
      // A pixel short first: the tip's own move then comes within the rest
      // after a frame, so that the look sees what that rest brought.
      for (const p of [at(402 - tx + 1, 83 - ty), at(402 - tx, 83 - ty)]) {
        if (byTouch) await touch('touchMove', p);
        else await page.mouse.move(p.x, p.y);
        await frame();
      }
      await record(`lens f ${f} tip ${tx} ${ty}${byTouch ? ' by touch' : ''}`);
    }
    if (byTouch) await touch('touchEnd', at(-40, 70));
    else await page.mouse.up();
    await frame();
    await record(`lens f ${f} released`);
  }
  // The bench's keys.
  await page.focus(`${win('Lens')} .optica-area`);
  for (const key of ['Shift+ArrowRight', 'Shift+ArrowRight', 'Enter', 'ArrowLeft', 'ArrowUp', 'Shift+ArrowDown']) {
    await page.keyboard.press(key);
    await record(`lens key ${key}`);
  }
  await page.clock.runFor(3000);
  await record('lens keys stopped');
  await page.click(ctl('Lens', 'Button1'));

  // The ellipsometer: the three experiments over fields, ticks of the trace, bad input.
  await page.click(ctl('Ppl', 'sbPolar'));
  await record('elips shown');
  for (const [ex, ey, fase, pol, ret, angRet] of [['1', '1', '90', '0', '90', '45'], ['0,3', '2,7', '-120', '30', '45', '0'],
                                                   ['1e-7', '1', '33', '45', '180', '22,5'], ['3', '4', '271', '137', '270', '10']])
    for (const button of ['btPolar', 'btRetarda', 'btPolRet']) {
      const values = {edEx: ex, edEy: ey, edFase: fase, edAngPol: pol, edRetar: ret, edAngRet: angRet};
      for (const [edit, value] of Object.entries(values)) await page.fill(ctl('Elips', edit), value);
      await page.click(ctl('Elips', button));
      await record(`elips ${button} ${Object.values(values).join(' ')}`);
      for (let t = 1; t <= 12; ++t) {
        await page.clock.runFor(100);
        if (t % 4 === 0) await record(`elips ${button} ${Object.values(values).join(' ')} tick ${t}`);
      }
    }
  for (const [edit, text] of [['edEx', 'abc'], ['edEy', ''], ['edEx', '1E400'], ['edEx', '1.5']]) {
    await page.fill(ctl('Elips', edit), text);
    await page.click(ctl('Elips', 'btPolar'));
    await record(`elips bad ${edit} "${text}"`);
    await page.locator('dialog[data-part="error"] input').click();
    await page.fill(ctl('Elips', edit), '1');
  }
  await page.keyboard.press('Alt+KeyR');
  await record('elips hidden');
  await page.keyboard.press('Alt+KeyF');
  await record('ended');
  await context.close();
  fs.rmSync(profile, {recursive: true, force: true});
  return steps;
}

// What a recording holds beside the steps: the browser whose glyphs the labels
// have, and the journeys (the code that drives and reads the page), so that a
// recording is only compared with a run of the same journeys in the same browser.
const journeys = crypto.createHash('sha256').update([state, frame, run].map(String).join('\n')).digest('hex');
const header = {browser: browserVersion, journeys};

if (recording) {
  const steps = await run(page_);
  fs.writeFileSync(recordFile, [header, ...steps].map((line) => JSON.stringify(line)).join('\n') + '\n');
  console.log(`${steps.length} steps of ${page_} recorded in ${recordFile}`);
  process.exit(0);
}

let reference;
if (referenceArg.endsWith('.html')) reference = await run(referenceArg);
else {
  const [recorded, ...lines] = fs.readFileSync(referenceArg, 'utf8').trimEnd().split('\n').map((l) => JSON.parse(l));
  const remake = 'scripts/references.sh page makes it anew from the first page';
  if (recorded.journeys !== journeys) {
    console.log(`FAIL ${referenceArg} was recorded with other journeys than this test's: ${remake}`);
    process.exit(1);
  }
  if (recorded.browser !== browserVersion) {
    console.log(`FAIL ${referenceArg} was recorded in ${recorded.browser}, whose labels' glyphs may differ ` +
                `from those of ${browserVersion}: ${remake}`);
    process.exit(1);
  }
  reference = lines;
}
const ours = await run(page_);
let different = 0;
const counts = {steps: 0, surfaces: 0, controls: 0};
if (reference.length !== ours.length) {
  console.log(`FAIL ${reference.length} steps in the reference, ${ours.length} here`);
  ++different;
}
// The first page announced a drawn bench with the lens's sentence first; the
// page now says what changed first (the object and its image), then the lens
// already told: the same sentences, that one moved to the end.
const lensFirst = /^(Lente (?:convergente|divergente), distancia focal -?\d+ píxeles?\.|Foco sobre el plano de la lente, distancia focal 0 píxeles\. Se dibuja como una lente divergente\.) (Objeto .*)$/;
function changedFirst(text) {
  const m = typeof text === 'string' && text.match(lensFirst);
  return m ? m[2] + ' ' + m[1] : text;
}

for (let i = 0; i < Math.min(reference.length, ours.length); ++i) {
  const [name, recorded] = reference[i], [, got] = ours[i];
  const want = {...recorded, live: changedFirst(recorded.live)};
  ++counts.steps;
  for (const what of ['live', 'error'])
    if (want[what] !== got[what]) {
      console.log(`FAIL ${name}: ${what} "${got[what]}", reference "${want[what]}"`);
      ++different;
    }
  const windows = new Set([...Object.keys(want), ...Object.keys(got)].filter((k) => k !== 'live' && k !== 'error'));
  for (const w of windows) {
    if (!want[w] || !got[w]) {
      console.log(`FAIL ${name}: window ${w} ${want[w] ? 'hidden here' : 'shown here only'}`);
      ++different;
      continue;
    }
    for (const [what, count] of [['controls', 'controls'], ['size', 'surfaces'], ['surface', 'surfaces']]) {
      if (what !== 'size') ++counts[count];
      if (want[w][what] !== got[w][what]) {
        console.log(`FAIL ${name}: ${w} ${what} differs` + (what === 'controls' ? `\n  here      ${got[w][what]}\n  reference ${want[w][what]}` : ''));
        ++different;
      }
    }
  }
}
console.log(`${counts.steps} steps: ${counts.controls} window states of captions and descriptions, ` +
            `${counts.surfaces} surfaces compared; ${different} different`);
process.exit(different ? 1 : 0);
