// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
// The browser's own zoom, reached by its keys: Debian's Chromium with its
// window on the X server on_x.sh starts, Ctrl + / Ctrl − / Ctrl 0 and the
// mouse sent with xdotool through the server, as a keyboard and a mouse send
// them (Playwright's keyboard goes to the page through the DevTools protocol
// and never reaches the browser's zoom keys), the screen read back from the
// server. Playwright's driver reads the page and sends the fingers (a drag
// by touch at the zooms, a pinch at 100 %) through the DevTools protocol.
//   node zoom_test.mjs PAGE MANIFEST [SHOTS_DIR]
// MANIFEST: the desktop build's identity manifest, as for page_test.mjs.
import { chromium } from 'playwright-core';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { check, finish, readManifest, lensX, axisY, pressY, tipsOf } from './manifest.mjs';

const [page_, manifestFile, shots] = process.argv.slice(2);
if (!page_ || !manifestFile || !process.env.DISPLAY) {
  console.error('usage: page on an X server (on_x.sh): zoom_test.mjs PAGE MANIFEST [SHOTS_DIR]');
  process.exit(2);
}
const manifest = readManifest(manifestFile);
const xdotool = (...args) => execFileSync('xdotool', args.map(String), {encoding: 'utf8'}).trim();
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'optica-zoom-'));
const started = Date.now();
const context = await chromium.launchPersistentContext(profile, {
  executablePath: execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'], {encoding: 'utf8'}).trim(),
  headless: false, viewport: null, locale: 'en-US', offline: true,
  args: ['--no-first-run', '--disable-quic', '--disable-background-networking', '--disable-component-update',
         '--disable-sync', '--hide-scrollbars', '--window-position=0,0', '--window-size=2560,1400',
         '--force-device-scale-factor=1', '--lang=en-US', '--disable-gpu'],
});
const page = context.pages()[0] || await context.newPage();
page.on('pageerror', (e) => check(false, 'page error: ' + e.message));
await page.goto(pathToFileURL(path.resolve(page_)).href);
await page.waitForSelector('[data-name="Elips"] [data-part="surface"]', {state: 'attached'});
const browserWindow = xdotool('search', '--sync', '--onlyvisible', '--name', '^optica - Chromium$').split('\n')[0];
xdotool('windowactivate', '--sync', browserWindow);
// Every pointer event the page is given, as the page sees it.
await page.evaluate(() => {
  window.opticaMoves = {n: 0, x: 0, y: 0, touch: false};
  for (const type of ['pointermove', 'pointerdown', 'pointerup'])
    window.addEventListener(type, (e) => {
      window.opticaMoves = {n: window.opticaMoves.n + 1, x: e.clientX, y: e.clientY, touch: e.pointerType === 'touch'};
    }, true);
  window.opticaClicks = 0;
  window.addEventListener('click', () => ++window.opticaClicks, true);
});
const zoom = () => page.evaluate(() => window.devicePixelRatio);
const frame = () => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));

// The mouse moved to a point of the screen; back once the page has had its event.
async function pointer(action, sx, sy) {
  const before = await page.evaluate(() => window.opticaMoves.n);
  if (action === 'move') xdotool('mousemove', sx, sy);
  else xdotool(action, 1);
  await page.waitForFunction((n) => window.opticaMoves.n > n, before, {timeout: 5000})
    .catch(() => check(false, `the page had no pointer event for ${action} at ${sx}, ${sy}`));
  await frame();
}

// The page's client area on the screen: where a point of the page at 100 % is.
await page.evaluate(() => { for (const w of document.querySelectorAll('.optica-window')) w.style.left = w.style.top = '0px'; });
await pointer('move', 900, 700);
const [originX, originY] = await page.evaluate(([x, y]) => [x - window.opticaMoves.x, y - window.opticaMoves.y], [900, 700]);
const width100 = await page.evaluate(() => window.innerWidth);

// The screen's pixels, R G B, from the X server.
function grab(x, y, w, h, png) {
  const rgb = execFileSync('import', ['-window', 'root', '-crop', `${w}x${h}+${x}+${y}`, '+repage', '-depth', '8', 'rgb:-'],
                           {maxBuffer: 64 << 20});
  if (png) execFileSync('convert', ['-size', `${w}x${h}`, '-depth', '8', 'rgb:-', png], {input: rgb});
  return rgb;
}

// Ctrl + or Ctrl − (or Ctrl 0) once, and the ratio the page then has.
async function zoomKey(key) {
  const before = await zoom();
  xdotool('key', '--clearmodifiers', key);
  await page.waitForFunction((r) => window.devicePixelRatio !== r, before, {timeout: 5000}).catch(() => {});
  await frame();
  await sleep(100);
  return zoom();
}

const lensCanvas = '[data-name="Lens"] [data-part="surface"]';
const canvasBox = () => page.evaluate((s) => { const r = document.querySelector(s).getBoundingClientRect(); return [r.left, r.top]; }, lensCanvas);

// How the page lies on the screen: z screen pixels to a CSS pixel, the
// client area's 0, 0 at the screen's ox, oy, and the visual viewport's corner
// at vl, vt of the client area (not 0, 0 only under a pinch).
const zoomView = (z) => ({z, ox: originX, oy: originY, vl: 0, vt: 0, name: `${Math.round(z * 100)} %`});

// The picture's pixel a client coordinate falls on, as the desktop takes it
// (to the nearest, halves away from zero): pixel c is the client span from
// c - 1/2 to c + 1/2.
const pixelOf = (v) => (v < 0 ? -Math.round(-v) : Math.round(v));

// A screen pixel whose place falls on the picture's pixel px, py: the first
// of them on the screen or, with last, the last.
// At a zoom of whole pixels, the first or the last of them; at others the
// one nearest the middle of the picture's pixel.
function onScreen({z, ox, oy}, bx, by, px, py, last) {
  const at = (o, c) => (Number.isInteger(z) && Number.isInteger(o) && Number.isInteger(c)
                          ? (last ? Math.ceil(o + (c + 0.5) * z) - 1 : Math.ceil(o + (c - 0.5) * z))
                          : Math.round(o + c * z));
  return [at(ox, bx + px), at(oy, by + py)];
}

// A finger on the middle of a screen pixel whose middle falls on the
// picture's pixel px, py: the first such screen pixel or, with last, the
// last (a little inside, so that a float's rounding cannot take it over the
// edge), as a client point.
function onTouch({z, ox, oy}, bx, by, px, py, last) {
  const at = (o, c) => {
    const s = last ? Math.floor(o + (c + 0.45) * z - 0.5) : Math.ceil(o + (c - 0.45) * z - 0.5);
    return (s + 0.5 - o) / z;
  };
  return [at(ox, bx + px), at(oy, by + py)];
}

// Touches go through the DevTools protocol, in CSS pixels of the page from
// the visual viewport's corner: at a browser zoom the page's clientX, clientY
// are the very numbers sent (not screen pixels); under a pinch they are the
// numbers sent plus the visual viewport's offset. Each touch is checked
// against the page's own event; false when the page had none.
const cdp = await context.newCDPSession(page);
async function touch(type, view, cx, cy) {
  const before = await page.evaluate(() => window.opticaMoves.n);
  await cdp.send('Input.dispatchTouchEvent',
                 {type, touchPoints: type === 'touchEnd' ? [] : [{x: cx - view.vl, y: cy - view.vt, id: 1}]});
  const m = await page.waitForFunction((n) => window.opticaMoves.n > n && window.opticaMoves, before, {timeout: 5000})
    .then((h) => h.jsonValue(), () => null);
  if (!check(m, `${view.name}: the page had no pointer event for ${type} at ${cx}, ${cy}`)) return false;
  await frame();
  return check(m.touch && Math.abs(m.x - cx) < 1e-3 && Math.abs(m.y - cy) < 1e-3,
               `${view.name}: ${type} for the client point ${cx}, ${cy} reached the page at ${m.x}, ${m.y}` +
               (m.touch ? '' : ', not as a touch'));
}
async function tap(view, cx, cy) {
  const down = await touch('touchStart', view, cx, cy);
  return (await touch('touchEnd', view, cx, cy)) && down;
}

// Reset, a focal press and a drag over the manifest's tips at this view:
// with the real mouse, a press held and dragged; by touch, the reset and the
// focal press tapped, then a finger put down and dragged. The readouts are
// the desktop's (and so those at 100 %) wherever the screen has a pixel
// inside the picture's pixel. Each tip's whole surface (label cells too)
// kept by tip, to be compared across views.
const surfaces = new Map();
async function lensDrag(f, view, byTouch) {
  const {z, ox, oy, name} = view;
  const [bx, by] = await canvasBox();
  const reset = await page.evaluate(() => { const r = document.querySelector('[data-name="Lens"] [data-name="btReset"]').getBoundingClientRect(); return [r.left + r.width / 2, r.top + r.height / 2]; });
  const how = byTouch ? 'touch' : 'mouse';
  let sx, sy;
  if (byTouch) {
    const clicks = await page.evaluate(() => window.opticaClicks);
    await tap(view, reset[0], reset[1]);
    await page.waitForFunction((n) => window.opticaClicks > n, clicks, {timeout: 5000})
      .catch(() => check(false, `${name}: a tap on the reset button made no click`));
    // The last of the pixel's screen pixels, where rounding would give the next.
    [sx, sy] = onTouch(view, bx, by, lensX + f, pressY, true);
    check(pixelOf(sx - bx) === lensX + f && pixelOf(sy - by) === pressY,
          `${name}: the focal tap ${f} is on its pixel`);
    await tap(view, sx, sy);
    await touch('touchStart', view, sx, sy);
  } else {
    await pointer('move', ox + Math.round(reset[0] * z), oy + Math.round(reset[1] * z));
    await pointer('click', 0, 0); // down and up
    [sx, sy] = onScreen(view, bx, by, lensX + f, pressY, false);
    check(pixelOf((sx - ox) / z - bx) === lensX + f && pixelOf((sy - oy) / z - by) === pressY,
          `${name}: the focal press ${f} is on a pixel the screen reaches`);
    await pointer('move', sx, sy);
    await pointer('mousedown', sx, sy);
  }
  let seen = 0, different = 0;
  for (const [i, [tx, ty]] of tipsOf(f).entries()) {
    const x = lensX - tx, y = axisY - ty;
    if (x < 0 || x >= 787 || y < 0 || y >= 334) continue;
    [sx, sy] = (byTouch ? onTouch : onScreen)(view, bx, by, x, y, i % 2 === 1);
    // Below 100 % a screen pixel holds several of the picture's: the tips it can reach.
    const [cx, cy] = byTouch ? [sx - bx, sy - by] : [(sx - ox) / z - bx, (sy - oy) / z - by];
    if (pixelOf(cx) !== x || pixelOf(cy) !== y) continue;
    if (byTouch) {
      // A finger the page lost (the drag taken for a scroll) loses the rest of the drag.
      if (!(await touch('touchMove', view, sx, sy))) break;
    } else await pointer('move', sx, sy);
    const key = `lens f ${f} tip ${tx} ${ty}`;
    const [got, hash] = await page.evaluate((s) => {
      const c = document.querySelector(s);
      const px = new Uint32Array(c.getContext('2d').getImageData(0, 0, c.width, c.height).data.buffer);
      let h = 0x811c9dc5;
      for (const p of px) h = Math.imul(h ^ p, 0x01000193) >>> 0;
      const readouts = ['etSo', 'etSi', 'etHo', 'etHi']
        .map((n) => document.querySelector(`[data-name="Lens"] [data-name="${n}"]`).textContent).join('|');
      return [readouts, h];
    }, lensCanvas);
    const want = manifest.get(key + '\treadouts');
    ++seen;
    if (!check(got === want, `${name}, ${how}: ${key} readouts: page ${got}, desktop ${want}`)) ++different;
    if (!surfaces.has(key)) surfaces.set(key, hash);
    else check(surfaces.get(key) === hash, `${name}, ${how}: ${key}: the surface's pixels differ from those at 100 %`);
  }
  if (byTouch) await touch('touchEnd', view, sx, sy);
  else await pointer('mouseup', sx, sy);
  return [seen, different];
}

// The lens window's surface on the screen against the canvas's pixels:
// outside the page's controls and the graphic labels' cells each of the
// picture's pixels a z x z block of its colour (at 100 % the labels' cells
// too); in each label's cell, at a zoom, the caption drawn anew: not blocks,
// its ink where the surface has it, z times as large.
async function shownAt(z, png) {
  const [bx, by] = await canvasBox();
  const page_ = await page.evaluate((s) => {
    const c = document.querySelector(s);
    const controls = [...document.querySelectorAll('[data-name="Lens"] button, [data-name="Lens"] input')]
      .map((el) => [el.offsetLeft, el.offsetTop, el.offsetWidth, el.offsetHeight]);
    const labels = [...document.querySelectorAll('[data-name="Lens"] .optica-label')]
      .map((el) => [parseInt(el.style.left, 10), parseInt(el.style.top, 10), parseInt(el.style.width, 10) || 0,
                    parseInt(el.style.height, 10) || 0, el.textContent]);
    return {w: c.width, h: c.height, px: [...c.getContext('2d').getImageData(0, 0, c.width, c.height).data], controls, labels};
  }, lensCanvas);
  const {w, h, px, controls, labels} = page_;
  const sw = Math.round(w * z), sh = Math.round(h * z);
  const screen = grab(originX + Math.round(bx * z), originY + Math.round(by * z), sw, sh, png);
  const inside = (x, y, [l, t, cw, ch]) => x >= l && x < l + cw && y >= t && y < t + ch;
  const covered = (x, y) => controls.some((r) => inside(x, y, r));
  const inLabel = (x, y) => labels.some((r) => inside(x, y, r));
  const result = {blocks: 0, wrong: 0, labels: []};
  if (z >= 1) {
    for (let y = 0; y < h; ++y)
      for (let x = 0; x < w; ++x) {
        if (covered(x, y) || (z !== 1 && inLabel(x, y))) continue;
        ++result.blocks;
        const s = 4 * (y * w + x);
        let same = true;
        for (let dy = 0; dy < z && same; ++dy)
          for (let dx = 0; dx < z && same; ++dx) {
            const d = 3 * ((y * z + dy) * sw + x * z + dx);
            same = screen[d] === px[s] && screen[d + 1] === px[s + 1] && screen[d + 2] === px[s + 2];
          }
        if (!same) ++result.wrong;
      }
  } else {
    // Reduced: each screen pixel the mean of the picture's pixels it covers
    // (a line of one pixel kept, paler, never dropped).
    const n = Math.round(1 / z);
    for (let y = 0; y + n <= h; y += n)
      for (let x = 0; x + n <= w; x += n) {
        let skip = false, mean = [0, 0, 0];
        for (let dy = 0; dy < n; ++dy)
          for (let dx = 0; dx < n; ++dx) {
            if (covered(x + dx, y + dy) || inLabel(x + dx, y + dy)) skip = true;
            for (let k = 0; k < 3; ++k) mean[k] += px[4 * ((y + dy) * w + x + dx) + k] / (n * n);
          }
        if (skip) continue;
        ++result.blocks;
        const d = 3 * ((y / n) * sw + x / n);
        const diff = Math.max(...mean.map((m, k) => Math.abs(screen[d + k] - m)));
        if (diff > 2) ++result.wrong;
      }
  }
  // The ink of a caption: pixels well away from the face colour.
  const ink = (get, l, t, cw, ch) => {
    let box = null;
    for (let y = t; y < t + ch; ++y)
      for (let x = l; x < l + cw; ++x) {
        const [r, g, b] = get(x, y);
        if (Math.abs(r - 0xef) + Math.abs(g - 0xef) + Math.abs(b - 0xef) < 192) continue;
        box = box ? [Math.min(box[0], x), Math.min(box[1], y), Math.max(box[2], x + 1), Math.max(box[3], y + 1)]
                  : [x, y, x + 1, y + 1];
      }
    return box;
  };
  const surfaceAt = (x, y) => px.slice(4 * (y * w + x), 4 * (y * w + x) + 3);
  const screenAt = (x, y) => [...screen.subarray(3 * (y * sw + x), 3 * (y * sw + x) + 3)];
  for (const [l, t, cw, ch, text] of labels) {
    if (!cw || !ch || l + cw > w || t + ch > h) continue;
    const want = ink(surfaceAt, l, t, cw, ch);
    const L = Math.round(l * z), T = Math.round(t * z), CW = Math.round(cw * z), CH = Math.round(ch * z);
    const got = ink(screenAt, L, T, CW, CH);
    let blocky = null, asSurface = null;
    if (z >= 1 && Number.isInteger(z)) {
      // Each z x z block of the cell the colour of the surface's pixel.
      asSurface = true;
      for (let y = 0; y < ch && asSurface; ++y)
        for (let x = 0; x < cw && asSurface; ++x)
          for (let dy = 0; dy < z && asSurface; ++dy)
            for (let dx = 0; dx < z && asSurface; ++dx)
              asSurface = screenAt(L + x * z + dx, T + y * z + dy).every((v, k) => v === surfaceAt(l + x, t + y)[k]);
      // Each z x z block of the cell of one colour: the surface's glyphs enlarged.
      blocky = true;
      for (let y = T; y < T + CH && blocky; y += z)
        for (let x = L; x < L + CW && blocky; x += z)
          for (let dy = 0; dy < z && blocky; ++dy)
            for (let dx = 0; dx < z && blocky; ++dx)
              blocky = screenAt(x + dx, y + dy).every((v, k) => v === screenAt(x, y)[k]);
    }
    result.labels.push({text, want, got, blocky, asSurface, z});
  }
  return result;
}

function checkShown(z, r, name) {
  const pc = Math.round(z * 100);
  check(r.blocks > 100000 * Math.min(1, z * z) && r.wrong === 0,
        `${pc} %: the surface on the screen ${z >= 1 ? `as whole ${z} x ${z} blocks of its pixels` : 'reduced to the mean of its pixels'}` +
        ` outside the controls${z === 1 ? '' : ' and labels'} (${r.wrong} of ${r.blocks} different)`);
  for (const l of r.labels) {
    if (z === 1) continue; // the cells were compared pixel for pixel above
    if (!l.want) {
      // The program has drawn over the label (or its caption is empty): the surface as it is.
      if (l.asSurface !== null) check(l.asSurface, `${pc} %: label "${l.text.trim()}", not shown by the surface, shown on the screen`);
      else check(!l.got, `${pc} %: label "${l.text.trim()}", not shown by the surface, has ink on the screen`);
      continue;
    }
    const near = l.got && l.want.every((v, k) => Math.abs(l.got[k] - v * z) <= Math.max(2, z));
    check(near, `${pc} %: label "${l.text.trim()}": its ink on the screen ${JSON.stringify(l.got)}, ` +
                `the surface's ${JSON.stringify(l.want)} times ${z}`);
    if (l.blocky !== null) check(!l.blocky, `${pc} %: label "${l.text.trim()}" drawn anew, not the surface's glyphs enlarged`);
  }
  if (name) console.log(`${pc} %: ${r.blocks} of the picture's pixels compared outside the labels, ${r.labels.length} labels`);
}

// Every graphic label's own canvas at the screen's resolution (shown or not
// as the surface shows the label: the screen tells), none shown at 100 %.
async function checkLabelCanvases(z) {
  const bad = await page.evaluate((z) => [...document.querySelectorAll('[data-name="Lens"] .optica-label')].filter((el) => {
    const w = parseInt(el.style.width, 10) || 0, h = parseInt(el.style.height, 10) || 0;
    const s = el.nextElementSibling && el.nextElementSibling.classList.contains('optica-label-sharp') ? el.nextElementSibling : null;
    if (z === 1 || !w || !h) return s !== null && !s.hidden;
    return !s || s.width !== Math.max(1, Math.round(w * z)) || s.height !== Math.max(1, Math.round(h * z));
  }).map((el) => el.dataset.name), z);
  check(bad.length === 0, `${Math.round(z * 100)} %: labels without their canvas at the screen's resolution: ${bad}`);
}

// --- 100 %: the bench opened by its picture, a drag; the screen is the surface.
const launch = await page.evaluate(() => { const r = document.querySelector('[data-name="Ppl"] [data-name="sbLente"]').getBoundingClientRect(); return [r.left + r.width / 2, r.top + r.height / 2]; });
await pointer('move', originX + Math.round(launch[0]), originY + Math.round(launch[1]));
await pointer('click', 0, 0);
check(await page.isVisible('[data-name="Lens"]'), 'the lens picture, clicked through the X server, opens the bench');
await page.evaluate(() => { const w = document.querySelector('[data-name="Lens"]'); w.style.left = w.style.top = '0px'; });
// The mouse presses at f, the finger at fTouch: a tap on the reset that did
// not reach the bench would leave the focus of the drag before.
const f = 37, fTouch = -37;
let [seen, different] = await lensDrag(f, zoomView(1), false);
const shot = (z) => (shots ? path.join(shots, `zoom-${Math.round(z * 100)}.png`) : null);
checkShown(1, await shownAt(1, shot(1)), true);
await checkLabelCanvases(1);
const tally = [['100 %', seen, different]];
[seen, different] = await lensDrag(fTouch, zoomView(1), true);
tally.push(['100 %, touch', seen, different]);

// --- Ctrl + step by step to 300 %: Chromium's steps, the layout's scale, the
// readouts at the same places of the picture; the screen at 200 % and 300 %.
const steps = [];
for (const want of [1.1, 1.25, 1.5, 1.75, 2, 2.5, 3]) {
  const z = await zoomKey('ctrl+plus');
  steps.push(z);
  if (!check(Math.abs(z - want) < 1e-6, `Ctrl + to ${want * 100} %: devicePixelRatio ${z}`)) break;
  const inner = await page.evaluate(() => [window.innerWidth, window.visualViewport.scale]);
  check(Math.abs(inner[0] - width100 / z) <= 1 && inner[1] === 1,
        `${want * 100} %: the layout ${inner[0]} CSS pixels wide (${width100} at 100 %), pinch scale ${inner[1]}`);
  await checkLabelCanvases(z);
  if ([1.25, 2, 3].includes(want)) {
    // The browser's own mapping of the screen to the page, by which the page's is judged.
    await pointer('move', originX + 100 * z, originY + 60 * z);
    const at = await page.evaluate(() => [window.opticaMoves.x, window.opticaMoves.y]);
    check(at[0] === 100 && at[1] === 60, `${want * 100} %: the screen's point of the page's 100, 60 reaches it at ${at}`);
    [seen, different] = await lensDrag(f, zoomView(z), false);
    tally.push([zoomView(z).name, seen, different]);
    [seen, different] = await lensDrag(fTouch, zoomView(z), true);
    tally.push([zoomView(z).name + ', touch', seen, different]);
  }
  if (want === 2 || want === 3) checkShown(z, await shownAt(z, shot(z)), true);
}
console.log('Ctrl + steps: ' + steps.map((z) => Math.round(z * 100) + ' %').join(', '));

// --- Ctrl 0 back to 100 %: the screen the surface again, pixel for pixel.
check(await zoomKey('ctrl+0') === 1, 'Ctrl 0: back to 100 %');
await checkLabelCanvases(1);
checkShown(1, await shownAt(1, null), false);

// --- Ctrl − to 50 %: the surface reduced, the labels drawn anew, the
// readouts where the screen reaches the picture's pixels.
const down = [];
for (const want of [0.9, 0.8, 0.75, 2 / 3, 0.5]) {
  const z = await zoomKey('ctrl+minus');
  down.push(z);
  if (!check(Math.abs(z - want) < 1e-3, `Ctrl − to ${Math.round(want * 100)} %: devicePixelRatio ${z}`)) break;
  await checkLabelCanvases(z);
}
console.log('Ctrl − steps: ' + down.map((z) => Math.round(z * 100) + ' %').join(', '));
if (Math.abs((await zoom()) - 0.5) < 1e-6) {
  // A focal distance whose press the screen reaches at 50 %.
  [seen, different] = await lensDrag(100, zoomView(0.5), false);
  tally.push(['50 %', seen, different]);
  checkShown(0.5, await shownAt(0.5, shot(0.5)), true);
}
check(await zoomKey('ctrl+0') === 1, 'Ctrl 0 from 50 %: back to 100 %');

// --- Full screen by the bench's title bar button, and back by Escape through
// the X server: the browser's own key, which the DevTools protocol's does not reach.
{
  const was = await page.evaluate(() => { const w = document.querySelector('[data-name="Lens"]'); return [w.style.left, w.style.top]; });
  await page.click('[data-name="Lens"] [data-part="fullscreen"]');
  await page.waitForFunction(() => !!document.fullscreenElement, null, {timeout: 5000}).catch(() => {});
  await frame();
  await sleep(300);
  const [full, scale, vw, vh] = await page.evaluate(() => {
    const w = document.querySelector('[data-name="Lens"]');
    return [!!document.fullscreenElement, w.getBoundingClientRect().width / w.offsetWidth, window.innerWidth, window.innerHeight];
  });
  const whole = Math.floor(Math.min(vw / 789, vh / 360));
  check(full && whole >= 2 && scale === whole, `full screen: the bench at ${scale} in ${vw} x ${vh} (want ${whole})`);
  xdotool('key', '--clearmodifiers', 'Escape');
  await page.waitForFunction(() => !document.fullscreenElement, null, {timeout: 5000}).catch(() => {});
  await frame();
  await sleep(300);
  const back = await page.evaluate(() => { const w = document.querySelector('[data-name="Lens"]'); return [!!document.fullscreenElement, w.style.left, w.style.top, w.getBoundingClientRect().width / w.offsetWidth]; });
  check(!back[0] && back[1] === was[0] && back[2] === was[1] && back[3] === 1,
        `Escape from full screen: the bench back at ${back[1]}, ${back[2]} (was ${was}), scale ${back[3]}`);
  console.log(`full screen: the bench at ${scale} in ${vw} x ${vh}; Escape returns it`);
}

// --- A pinch at 100 %: two fingers spread on the desk. It scales the visual
// viewport, not the layout: devicePixelRatio stays 1 and the page is not laid
// out anew, so the surface keeps its pixels; the mouse and a finger reach
// the same pixels of the picture as at 100 %. (Chromium's own synthesized
// touchscreen pinch, Input.synthesizePinchGesture, leaves the scale at 1 in
// this browser; the fingers sent one by one pinch as a tablet's do.)
// Chromium starts the pinch once the fingers' span has grown by its slop
// (30 pixels in this one) and scales from there, so a span of 100, then 130, then 260 is a
// pinch of 2, about C: after it, C/2 at the visual viewport's corner.
{
  const C = [1600, 900];
  const onDesk = await page.evaluate(([x, y]) => [x - 50, x + 50, x - 130, x + 130]
    .every((fx) => document.elementFromPoint(fx, y).id === 'optica-desk'), C);
  check(onDesk, 'the pinch\'s fingers on the desk, outside the windows');
  const fingers = (span) => [{x: C[0] - span / 2, y: C[1], id: 1}, {x: C[0] + span / 2, y: C[1], id: 2}];
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: fingers(100)});
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchMove', touchPoints: fingers(130)});
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchMove', touchPoints: fingers(260)});
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
  await page.waitForFunction(() => window.visualViewport.scale !== 1, null, {timeout: 5000}).catch(() => {});
  await frame();
  const [scale, vl, vt, vh, ratio, inner] = await page.evaluate(() => [
    window.visualViewport.scale, window.visualViewport.offsetLeft, window.visualViewport.offsetTop,
    window.visualViewport.height, window.devicePixelRatio, window.innerWidth]);
  const pinched = check(scale === 2 && ratio === 1 && inner === width100 && vl === C[0] / 2 && vt === C[1] / 2,
                        `pinch: visual viewport scale ${scale} at ${vl}, ${vt} (want 2 at ${C[0] / 2}, ${C[1] / 2}), ` +
                        `devicePixelRatio ${ratio}, layout ${inner} CSS pixels wide (${width100} unpinched)`);
  if (pinched) {
    // The bench into the visual viewport, away from its corner.
    await page.evaluate(([l, t]) => { const w = document.querySelector('[data-name="Lens"]'); w.style.left = l + 'px'; w.style.top = t + 'px'; },
                        [vl + 40, vt + 40]);
    await frame();
    const bottom = await page.evaluate(() => document.querySelector('[data-name="Lens"]').getBoundingClientRect().bottom);
    check(bottom <= vt + vh, `pinch: the bench (down to ${bottom}) inside the visual viewport (down to ${vt + vh})`);
    const view = {z: scale, ox: originX - vl * scale, oy: originY - vt * scale, vl, vt, name: 'pinch 2 at 100 %'};
    await pointer('move', view.ox + (vl + 100) * scale, view.oy + (vt + 60) * scale);
    const at = await page.evaluate(() => [window.opticaMoves.x, window.opticaMoves.y]);
    check(at[0] === vl + 100 && at[1] === vt + 60, `pinch: the screen's point of the page's ${vl + 100}, ${vt + 60} reaches it at ${at}`);
    [seen, different] = await lensDrag(f, view, false);
    tally.push([view.name, seen, different]);
    [seen, different] = await lensDrag(fTouch, view, true);
    tally.push([view.name + ', touch', seen, different]);
    // The finger on the surface drew: it neither panned nor zoomed the page.
    const after = await page.evaluate(() => [window.visualViewport.scale, window.visualViewport.offsetLeft, window.visualViewport.offsetTop]);
    check(after.join() === [scale, vl, vt].join(), `pinch: after the drags the visual viewport scale ${after[0]} at ${after[1]}, ${after[2]}`);
  }
}

console.log('readouts at the same places of the picture (zoom: tips, different): ' +
            tally.map(([z, n, d]) => `${z}: ${n}, ${d}`).join('; '));
await context.close();
fs.rmSync(profile, {recursive: true, force: true});
console.log(`${((Date.now() - started) / 1000).toFixed(1)} s`);
finish();
