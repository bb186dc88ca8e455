// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
// The page on the screens a class has, in Debian's Chromium (headless,
// Playwright's driver): projectors, laptops, a tablet and a phone both ways,
// and browser zooms of 50 to 300 % (a zoom Z on a screen W pixels wide leaves
// W/Z CSS pixels at Z screen pixels each: the viewport and the device scale
// factor emulated). At each: every window's title bar and its buttons on the
// screen, the window wholly inside and as large as fits, no scroll bar, the
// surface shown reduced by its copy where a screen pixel holds several of its
// pixels, and a drag over the manifest's tips giving the desktop's readouts
// wherever the screen has a pixel inside the picture's pixel. Then windows
// moved in by a resize and a zoom, and the projector's full screen.
//   node fit_test.mjs PAGE MANIFEST [SHOTS_DIR]
import { chromium } from 'playwright-core';
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { check, finish, readManifest, lensX, axisY, pressY, tipsOf, lensReadoutsInPage, twoFramesInPage,
         layoutInPage, checkLayout, win } from './manifest.mjs';

const [page_, manifestFile, shots] = process.argv.slice(2);
if (!page_ || !manifestFile) {
  console.error('usage: fit_test.mjs PAGE MANIFEST [SHOTS_DIR]');
  process.exit(2);
}
const url = pathToFileURL(path.resolve(page_)).href;
const manifest = readManifest(manifestFile);
const started = Date.now();
const browser = await chromium.launch({
  executablePath: execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'], {encoding: 'utf8'}).trim(),
  headless: true,
  // The scroll bars left on: a page that scrolls shows them and loses their room.
  args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
         '--disable-component-update', '--disable-sync', '--lang=en-US'],
});


async function open(width, height, scale, mobile) {
  const context = await browser.newContext({viewport: {width, height}, deviceScaleFactor: scale, isMobile: mobile,
                                            hasTouch: mobile, locale: 'en-US', offline: true});
  const page = await context.newPage();
  page.on('pageerror', (e) => check(false, 'page error: ' + e.message));
  await page.goto(url);
  await page.waitForSelector('[data-name="Elips"] [data-part="surface"]', {state: 'attached'});
  // Every pointer event the page is given, as the page sees it.
  await page.evaluate(() => {
    window.opticaMoves = {n: 0, x: 0, y: 0};
    for (const type of ['pointermove', 'pointerdown', 'pointerup'])
      window.addEventListener(type, (e) => { window.opticaMoves = {n: window.opticaMoves.n + 1, x: e.clientX, y: e.clientY}; }, true);
  });
  return {context, page};
}

// The shown windows' fit (manifest.mjs's checkLayout).
async function checkFit(page, name, shown) {
  return checkLayout(await page.evaluate(layoutInPage, ['Ppl', 'Lens', 'Elips']), name, shown);
}

// A window dragged by its title bar (the real mouse) so that its corner goes to left, top.
async function dragTo(page, name, left, top) {
  const [l, t, bx, by] = await page.evaluate((n) => {
    const w = document.querySelector(`[data-name="${n}"]`), b = w.querySelector('[data-part="title"]').getBoundingClientRect();
    return [w.getBoundingClientRect().left, w.getBoundingClientRect().top, b.left + 20, b.top + b.height / 2];
  }, name);
  await page.mouse.move(bx, by);
  await page.mouse.down();
  await page.mouse.move(bx + (left - l) / 2, by + (top - t) / 2);
  await page.mouse.move(bx + left - l, by + top - t);
  await page.mouse.up();
}
const corner = (page, name) => page.evaluate((n) => { const r = document.querySelector(`[data-name="${n}"]`).getBoundingClientRect(); return [r.left, r.top]; }, name);
const same = (a, b) => a.length === b.length && a.every((v, k) => Math.abs(v - b[k]) < 1e-6);

// The mouse on the screen's pixel grid (the page's 0, 0 on a screen pixel's
// corner): the CSS point of a screen pixel's corner that the desktop's rule
// (to the nearest pixel, halves up) takes to the surface's pixel px (of
// those the first or, with last, the last), or null where none does. left:
// the surface's left (or top) edge in CSS pixels, s its scale.
function onScreen(left, s, dpr, px, last) {
  const on = [];
  for (let j = Math.floor(dpr * (left + (px - 0.5) * s)) - 1; j <= Math.ceil(dpr * (left + (px + 0.5) * s)) + 1; ++j) {
    // Within a float's error of the pixel's edge (a ratio such as 0.8 is a
    // float's 0.800000011920929) it is the page's rounding, not its mapping:
    // left out, but a corner exactly on the edge kept.
    const u = (j / dpr - left) / s - px;
    if (u === -0.5 || (u >= -0.5 + 1e-4 && u <= 0.5 - 1e-4)) on.push(j / dpr);
  }
  return on.length ? on[last ? on.length - 1 : 0] : null;
}

// Reset, a focal press and a drag over the manifest's tips with the mouse
// (Playwright's, through the DevTools protocol) at screen pixels' corners: the
// desktop's readouts wherever a screen pixel's corner lies on the tip's pixel
// (at a scale under 1 not every pixel has one). The first focal distance of
// those tried whose press the screen reaches.
const surfaceBox = (page) => page.evaluate(() => {
  const r = document.querySelector('[data-name="Lens"] [data-part="surface"]').getBoundingClientRect();
  return [r.left, r.top, r.width / 787, window.devicePixelRatio];
});
async function lensDrag(page, name) {
  const [bx, by, s, dpr] = await surfaceBox(page);
  const reach = (x, y, last) => [onScreen(bx, s, dpr, x, last), onScreen(by, s, dpr, y, last)];
  const reached = ([x, y]) => x !== null && y !== null;
  // The press takes only its column: the manifest's row or one beside it.
  const row = [pressY, pressY + 1, pressY - 1].find((y) => onScreen(by, s, dpr, y, false) !== null);
  const f = [37, 100, -37, -151].find((g) => reached(reach(lensX + g, row)));
  if (!check(f !== undefined, `${name}: a focal press the screen reaches at ${s * dpr} screen pixels a pixel`)) return [0, 0];
  await page.click(`${win('Lens')} [data-name="btReset"]`);
  const move = async ([cx, cy]) => {
    const before = await page.evaluate(() => window.opticaMoves.n);
    await page.mouse.move(cx, cy);
    const m = await page.waitForFunction((n) => window.opticaMoves.n > n && window.opticaMoves, before, {timeout: 5000})
      .then((h) => h.jsonValue(), () => null);
    await page.evaluate(twoFramesInPage);
    return check(m && Math.abs(m.x - cx) < 1e-3 && Math.abs(m.y - cy) < 1e-3,
                 `${name}: the mouse at ${cx}, ${cy} reached the page at ${m && [m.x, m.y]}`);
  };
  await move(reach(lensX + f, row, false));
  await page.mouse.down();
  let seen = 0, different = 0;
  for (const [i, [tx, ty]] of tipsOf(f).entries()) {
    const x = lensX - tx, y = axisY - ty;
    if (x < 0 || x >= 787 || y < 0 || y >= 334) continue;
    const p = reach(x, y, i % 2 === 1);
    if (!reached(p)) continue;
    await move(p);
    const key = `lens f ${f} tip ${tx} ${ty}`;
    const got = await page.evaluate(lensReadoutsInPage), want = manifest.get(key + '\treadouts');
    ++seen;
    if (!check(want !== undefined && got === want, `${name}: ${key} at ${p}: readouts page ${got}, desktop ${want}`)) ++different;
  }
  await page.mouse.up();
  return [seen, different];
}

const shot = async (page, file) => { if (shots) await page.screenshot({path: path.join(shots, file)}); };
const tally = [];

// --- Each screen, each zoom: the launcher, the bench over it, the ellipsometer over both.
const screens = [
  // name, CSS width, height, screen pixels a CSS pixel, a touch device
  ['1024 x 768', 1024, 768, 1, false], ['1280 x 720', 1280, 720, 1, false], ['1920 x 1080', 1920, 1080, 1, false],
  ['phone 390 x 844', 390, 844, 3, true], ['phone 844 x 390', 844, 390, 3, true], ['tablet 768 x 1024', 768, 1024, 2, true],
  ['1024 x 768 at 50 %', 2048, 1536, 0.5, false], ['1024 x 768 at 80 %', 1280, 960, 0.8, false],
  ['1024 x 768 at 150 %', 683, 512, 1.5, false], ['1024 x 768 at 200 %', 512, 384, 2, false],
  ['1024 x 768 at 300 %', 341, 256, 3, false], ['1280 x 720 at 150 %', 853, 480, 1.5, false],
  ['1280 x 720 at 200 %', 640, 360, 2, false], ['1920 x 1080 at 300 %', 640, 360, 3, false],
];
for (const [name, width, height, scale, mobile] of screens) {
  const {context, page} = await open(width, height, scale, mobile);
  await checkFit(page, name + ', launcher', ['Ppl']);
  await page.click(`${win('Ppl')} [data-name="sbLente"]`);
  await checkFit(page, name + ', bench', ['Ppl', 'Lens']);
  const [seen, different] = await lensDrag(page, name);
  tally.push([name, seen, different]);
  await shot(page, `fit-${name.replace(/[^0-9a-z]+/g, '-')}-lens.png`);
  // The launcher lies under the bench (as on the desktop): the picture clicked in the page.
  await page.$eval(`${win('Ppl')} [data-name="sbPolar"]`, (b) => b.click());
  await checkFit(page, name + ', ellipsometer', ['Ppl', 'Lens', 'Elips']);
  await shot(page, `fit-${name.replace(/[^0-9a-z]+/g, '-')}-elips.png`);
  await context.close();
}

// --- Resized and zoomed: a window the user moved stays where it is while it
// fits there, and is moved in as little as needed when it does not.
{
  const {context, page} = await open(1920, 1080, 1, false);
  await page.click(`${win('Ppl')} [data-name="sbLente"]`);
  await dragTo(page, 'Lens', 1100, 700); // the bench to the lower right: 1889 x 1060
  await dragTo(page, 'Ppl', 100, 60);
  check(same(await corner(page, 'Lens'), [1100, 700]) && same(await corner(page, 'Ppl'), [100, 60]),
        `moved by their title bars: the bench to ${await corner(page, 'Lens')}, the launcher to ${await corner(page, 'Ppl')}`);
  await dragTo(page, 'Ppl', 1700, -50);
  check(same(await corner(page, 'Ppl'), [1920 - 429, 0]), `the launcher dragged past the corner kept inside at ${await corner(page, 'Ppl')}`);
  await dragTo(page, 'Ppl', 100, 60);
  await page.setViewportSize({width: 1280, height: 720});
  await page.evaluate(twoFramesInPage);
  check(same(await corner(page, 'Lens'), [1280 - 789, 720 - 360]) && same(await corner(page, 'Ppl'), [100, 60]),
        `1920 x 1080 to 1280 x 720: the bench moved in to ${await corner(page, 'Lens')}, the launcher kept at ${await corner(page, 'Ppl')}`);
  await checkFit(page, 'resized to 1280 x 720', ['Ppl', 'Lens']);
  await page.setViewportSize({width: 1920, height: 1080});
  await page.evaluate(twoFramesInPage);
  check(same(await corner(page, 'Lens'), [1280 - 789, 720 - 360]) && same(await corner(page, 'Ppl'), [100, 60]),
        `back to 1920 x 1080: the windows where they were, the bench at ${await corner(page, 'Lens')}`);
  // A zoom to 150 % of a 1024 x 768 screen: 683 x 512 CSS pixels, 1.5 screen pixels each.
  const cdp = await context.newCDPSession(page);
  await cdp.send('Emulation.setDeviceMetricsOverride', {width: 683, height: 512, deviceScaleFactor: 1.5, mobile: false});
  await page.waitForFunction(() => window.devicePixelRatio === 1.5 && window.innerWidth === 683);
  await page.evaluate(twoFramesInPage);
  await checkFit(page, 'zoomed to 150 % on 1024 x 768', ['Ppl', 'Lens']);
  check(same(await corner(page, 'Ppl'), [100, 60]), `zoomed: the launcher kept at ${await corner(page, 'Ppl')}`);
  const [seen, different] = await lensDrag(page, 'zoomed to 150 % on 1024 x 768');
  tally.push(['zoomed to 150 %', seen, different]);
  await context.close();
}

// --- The projector: the front window alone on the whole screen, as large as
// fits (whole screen pixels a pixel where there is room for twice the
// window), its labels drawn anew; Escape, the control or Alt+Intro return.
async function fullState(page, name) {
  return page.evaluate((n) => {
    const w = document.querySelector(`[data-name="${n}"]`), r = w.getBoundingClientRect();
    const others = [...document.querySelectorAll('.optica-window')].filter((o) => o !== w && !o.hidden)
      .map((o) => getComputedStyle(o).visibility);
    return {full: document.fullscreenElement === document.documentElement, box: [r.left, r.top, r.right, r.bottom],
            scale: r.width / w.offsetWidth, width: w.offsetWidth, height: w.offsetHeight, others,
            vw: window.innerWidth, vh: window.innerHeight, dpr: window.devicePixelRatio,
            sharp: [...w.querySelectorAll('.optica-label + canvas.optica-label-sharp')].map((c) => [parseInt(c.style.width, 10), c.width]),
            label: w.querySelector('[data-part="fullscreen"]').getAttribute('aria-label')};
  }, name);
}
for (const [screen, width, height, dpr] of [['1920 x 1080', 1920, 1080, 1], ['1024 x 768', 1024, 768, 1], ['1280 x 720 at 150 %', 853, 480, 1.5]]) {
  const {context, page} = await open(width, height, dpr, false);
  await page.click(`${win('Ppl')} [data-name="sbLente"]`);
  await dragTo(page, 'Lens', 20, 10);
  // The key of the DevTools protocol reaches the page, not the browser's own
  // Escape of its full screen: web_zoom presses that one through the X server.
  for (const [name, how] of [['Lens', 'control'], ['Lens', 'key'], ['Elips', 'control']]) {
    const label = `${screen}, ${name} by the ${how}`;
    if (name === 'Elips') await page.$eval(`${win('Ppl')} [data-name="sbPolar"]`, (b) => b.click());
    const before = await corner(page, name);
    const toggle = () => (how === 'control' ? page.click(`${win(name)} [data-part="fullscreen"]`) : page.keyboard.press('Alt+Enter'));
    await toggle();
    await page.waitForFunction(() => !!document.fullscreenElement, null, {timeout: 5000}).catch(() => {});
    await page.evaluate(twoFramesInPage);
    const f = await fullState(page, name);
    const most = Math.min(f.vw / f.width, f.vh / f.height) * f.dpr;
    const want = (most >= 2 ? Math.floor(most) : Math.floor(most / f.dpr * 64) / 64 * f.dpr) / f.dpr;
    check(f.full && Math.abs(f.scale - want) < 1e-9, `${label}: in full screen (${f.full}) at scale ${f.scale}, want ${want}`);
    // On whole CSS pixels, the odd one of the margins on the right and below.
    check(Math.abs(f.box[0] - (f.vw - f.box[2])) < 2 && Math.abs(f.box[1] - (f.vh - f.box[3])) < 2 && f.box[0] >= 0 && f.box[1] >= 0,
          `${label}: centred: ${f.box.map(Math.round)} in ${f.vw} x ${f.vh}`);
    check(f.others.length > 0 && f.others.every((v) => v === 'hidden'), `${label}: the other windows hidden (${f.others})`);
    check(f.label === 'Salir de la pantalla completa (Esc)', `${label}: the control now says ${f.label}`);
    check(f.sharp.every(([cell, px]) => px === Math.max(1, Math.round(cell * f.scale * f.dpr))),
          `${label}: the labels drawn anew at ${f.scale * f.dpr} screen pixels a pixel: ${JSON.stringify(f.sharp)}`);
    if (name === 'Lens' && how === 'control') {
      const [seen, different] = await lensDrag(page, label);
      tally.push([`full screen ${screen}`, seen, different]);
    }
    await shot(page, `fullscreen-${screen.replace(/[^0-9a-z]+/g, '-')}-${name}.png`);
    await toggle();
    await page.waitForFunction(() => !document.fullscreenElement, null, {timeout: 5000}).catch(() => {});
    await page.evaluate(twoFramesInPage);
    const g = await fullState(page, name);
    const fits = Math.min(1, Math.floor(Math.min(g.vw / g.width, g.vh / g.height) * 64 + 1e-9) / 64);
    check(!g.full && same(await corner(page, name), before) && Math.abs(g.scale - fits) < 1e-9 &&
          g.others.every((v) => v === 'visible') && g.label === 'Pantalla completa (Alt+Intro)',
          `${label}: the ${how} again returns: full ${g.full}, at ${await corner(page, name)} (was ${before}), ` +
          `scale ${g.scale}, others ${g.others}`);
  }
  await context.close();
}
// --- 400 % (a low-vision student: 1280 x 720 at 400 % leaves 320 x 180 CSS
// pixels): by keys alone, the bench's keyboard pointer and its four readouts
// on the screen after a drag by keys, and an ellipsometer run's results.
{
  const {context, page} = await open(320, 180, 4, false);
  // What of these is not wholly on the screen.
  const offScreen = (selectors) => page.evaluate((list) => list.filter((sel) => {
    const el = document.querySelector(sel), r = el && el.getBoundingClientRect();
    return !r || !r.width || r.left < 0 || r.top < 0 || r.right > window.innerWidth + 1e-6 || r.bottom > window.innerHeight + 1e-6;
  }), selectors);
  const focusOn = (name) => page.waitForFunction((n) => document.activeElement.dataset.name === n, name, {timeout: 3000})
    .then(() => true, () => false);
  const keys = async (list) => { for (const k of list) await page.keyboard.press(k); await page.evaluate(twoFramesInPage); };
  await page.keyboard.press('Alt+KeyL');
  check(await focusOn('Button1'), '400 %: Alt+L gives the bench\'s window the focus');
  await keys(['Tab', 'Tab', ...Array(10).fill('Shift+ArrowRight'), 'Enter', ...Array(30).fill('Shift+ArrowLeft'),
              ...Array(4).fill('Shift+ArrowUp')]);
  const lens = ['.optica-key-cursor', ...['etSo', 'etSi', 'etHo', 'etHi'].map((n) => `${win('Lens')} [data-name="${n}"]`)];
  const readouts = await page.evaluate(lensReadoutsInPage);
  check(readouts.split('|').every((r) => r.trim() !== '' && !/^et/.test(r.trim())), `400 %: the drag by keys wrote the readouts: ${readouts}`);
  const lensOff = await offScreen(lens);
  check(!lensOff.length, `400 %: after a drag by keys the pointer and the readouts on the screen (off: ${lensOff})`);
  // The window dragged down by its title bar, most of it below the screen:
  // the next key brings the pointer and the readouts it changed into view.
  await dragTo(page, 'Lens', 0, 160);
  await keys(['Shift+ArrowLeft']);
  const followed = await offScreen(lens);
  check(!followed.length, `400 %: the window dragged down, a key brings the pointer and the readouts back on the screen (off: ${followed})`);
  await keys(['Alt+KeyR', 'Alt+KeyE']);
  check(await focusOn('edEx'), '400 %: Alt+E gives the ellipsometer the focus');
  await keys(['Shift+Tab', 'Shift+Tab', 'Shift+Tab', 'Shift+Tab']);
  check(await focusOn('btPolRet'), '400 %: Shift+Tab to "Polarizador y Retardador"');
  await keys(['Space']);
  const results = await page.evaluate(() => [...document.querySelectorAll('[data-name="Elips"] [data-name^="et"]')]
    .map((el) => [`[data-name="Elips"] [data-name="${el.dataset.name}"]`, el.textContent.trim()]));
  check(results.length >= 11 && results.every(([, t]) => t !== '' && !/^et/.test(t)),
        `400 %: the run wrote its results: ${results.map(([, t]) => t)}`);
  const elipsOff = await offScreen([`${win('Elips')} [data-name="btPolRet"]`, ...results.map(([sel]) => sel)]);
  check(!elipsOff.length, `400 %: after the run the button and its results on the screen (off: ${elipsOff})`);
  await shot(page, 'fit-400-elips.png');
  await context.close();
}

console.log('readouts where the screen reaches the tips (screen: tips, different): ' +
            tally.map(([n, k, d]) => `${n}: ${k}, ${d}`).join('; '));
await browser.close();
console.log(`${((Date.now() - started) / 1000).toFixed(1)} s`);
finish();
