// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
// What the page's tests in both browsers share: the desktop manifest, the lens
// bench's tips and the surface's hash, computed inside the page (passed to the
// driver's evaluate, Playwright's or Puppeteer's alike).
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';

// A test's failures: check() prints each one; finish() ends the test with
// the count and its status.
let failures = 0;
export function check(ok, what) {
  if (!ok) {
    ++failures;
    console.log('FAIL ' + what);
  }
  return ok;
}
export function finish() {
  console.log(failures ? `${failures} FAILED` : 'all passed');
  process.exit(failures ? 1 : 0);
}

// The manifest: key \t kind \t value, after a header line.
export function readManifest(file) {
  const manifest = new Map();
  for (const line of fs.readFileSync(file, 'utf8').split('\n').slice(1)) {
    const [key, kind, value] = line.split('\t');
    if (kind) manifest.set(key + '\t' + kind, value);
  }
  return manifest;
}

export const lensX = 402, axisY = 83, pressY = 120;
// The object tips the manifest holds for the focal distance f.
export const tipsOf = (f) => [[f - 1, 30], [f, 20], [f + 1, -7], [2 * f, 45], [3, 1], [50, 65], [150, -90], [380, 2],
                              [-100, 10], [-385, 83], [Math.trunc(f / 2), -33], [7, 0], [199, 13], [-3, -250]];

// In the page: the window w's canvas pixels hashed as the manifest hashes a
// surface (FNV-1a over the 0xAARRGGBB words as they lie in memory), the
// graphic labels' cells (a cell of the font's size per byte of the caption,
// twice that high) left out.
export function surfaceHashInPage(w) {
  const canvas = document.querySelector(`[data-name="${w}"] [data-part="surface"]`);
  const {width, height} = canvas;
  const px = canvas.getContext('2d').getImageData(0, 0, width, height).data;
  const mask = new Uint8Array(width * height);
  for (const label of document.querySelectorAll(`[data-name="${w}"] .optica-label`)) {
    const size = Number(label.dataset.fontSize);
    const x0 = parseInt(label.style.left, 10), y0 = parseInt(label.style.top, 10);
    const bytes = Math.max(1, new TextEncoder().encode(label.textContent).length);
    for (let y = Math.max(0, y0); y < Math.min(height, y0 + 2 * size); ++y)
      for (let x = Math.max(0, x0); x < Math.min(width, x0 + bytes * size); ++x) mask[y * width + x] = 1;
  }
  // 64-bit FNV-1a in two 32-bit halves, from the manifest's basis
  // 1469598103934665603: h = (h ^ b) * (2^40 + 0x1b3) mod 2^64.
  let hi = 0x14650fb0, lo = 0x739d0383;
  const step = (b) => {
    lo = (lo ^ b) >>> 0;
    const full = lo * 0x1b3; // exact: under 2^41
    hi = (Math.imul(hi, 0x1b3) + Math.floor(full / 4294967296) + (lo << 8)) >>> 0;
    lo = full >>> 0;
  };
  for (let i = 0; i < width * height; ++i) {
    if (mask[i]) { step(0); step(0); step(0); step(0); continue; }
    step(px[4 * i + 2]); step(px[4 * i + 1]); step(px[4 * i]); step(255);
  }
  return (hi >>> 0).toString(16).padStart(8, '0') + (lo >>> 0).toString(16).padStart(8, '0');
}

// In the page: the bench's four readouts, joined as the manifest joins them.
export function lensReadoutsInPage() {
  return ['etSo', 'etSi', 'etHo', 'etHi']
    .map((n) => document.querySelector(`[data-name="Lens"] [data-name="${n}"]`).textContent).join('|');
}

// The ellipsometer rows the page is held to: seven incident fields, each
// through the three experiments, with the elements the manifest gives that
// row (its rows go round the elements in the order of its whole table of
// fields); values: the edit boxes' texts, button: the experiment's.
export function elipsRows() {
  const fields = [['1', '0', '0'], ['1', '1', '90'], ['0.3', '2.7', '-120'], ['1e-7', '1', '33'],
                  ['1e150', '1e150', '10'], ['0', '0', '0'], ['3', '4', '271']];
  const elements = [['0', '90', '45'], ['30', '45', '0'], ['45', '180', '22.5'], ['90', '33.3', '60'],
                    ['12.5', '90', '-45'], ['137', '270', '10']];
  const experiments = [['polarizer', 'btPolar'], ['retarder', 'btRetarda'], ['both', 'btPolRet']];
  const allFields = [['1', '0', '0'], ['0', '1', '0'], ['1', '1', '0'], ['1', '1', '90'], ['1', '1', '45'],
                     ['0.3', '2.7', '-120'], ['1e-7', '1', '33'], ['123.456', '0.001', '179.9'], ['1', '1', '180'],
                     ['2.5', '1.5', '-90'], ['1e150', '1e150', '10'], ['0', '0', '0'],
                     ['0.70710678', '0.70710678', '-45'], ['3', '4', '271']];
  const rows = [];
  for (const field of fields) {
    const fieldRow = allFields.findIndex((f) => f.join() === field.join());
    for (const [e, [name, button]] of experiments.entries()) {
      const el = elements[(fieldRow * experiments.length + e) % elements.length];
      rows.push({values: {edEx: field[0], edEy: field[1], edFase: field[2], edAngPol: el[0], edRetar: el[1], edAngRet: el[2]},
                 button, key: `elips ${name} ${field.join(' ')} ${el.join(' ')}`});
    }
  }
  return rows;
}

// In the page: the ellipsometer's readouts, joined as the manifest joins them.
export function elipsReadoutsInPage() {
  return ['etExR', 'etEyR', 'etFaseR', 'etS0e', 'etS1e', 'etS2e', 'etS3e', 'etS0s', 'etS1s', 'etS2s', 'etS3s', 'etAccion']
    .map((n) => document.querySelector(`[data-name="Elips"] [data-name="${n}"]`).textContent).join('|') + '|';
}

// In the page: two frames on (moves of the pointer reach the page at frame times).
export function twoFramesInPage() {
  return new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
}

// In the page: the shown windows as the page lays them out (each one's box,
// its title bar's and buttons' boxes on the screen, its surface's and
// reduced copy's sizes, its labels' canvases), and the page's scrolling.
export function layoutInPage(names) {
  const box = (el) => { const r = el.getBoundingClientRect(); return [r.left, r.top, r.right, r.bottom]; };
  const d = document.documentElement, desk = document.getElementById('optica-desk');
  const out = {vw: window.innerWidth, vh: window.innerHeight, dpr: window.devicePixelRatio,
               scroll: [d.scrollWidth, d.scrollHeight, d.clientWidth, d.clientHeight, desk.scrollWidth, desk.scrollHeight,
                        desk.clientWidth, desk.clientHeight, window.scrollX, window.scrollY],
               windows: {}};
  for (const name of names) {
    const w = document.querySelector(`[data-name="${name}"]`);
    if (!w.checkVisibility()) continue;
    const canvas = w.querySelector('[data-part="surface"]');
    const reduced = canvas.parentNode.querySelector('canvas.optica-reduced');
    out.windows[name] = {
      box: box(w), width: w.offsetWidth, height: w.offsetHeight, bar: box(w.querySelector('.optica-titlebar')),
      close: box(w.querySelector('[data-part="close"]')), full: box(w.querySelector('[data-part="fullscreen"]')),
      canvas: box(canvas), cw: canvas.width, ch: canvas.height,
      reduced: reduced && !reduced.hidden ? [reduced.width, reduced.height] : null,
      sharp: [...w.querySelectorAll('.optica-label')].filter((el) => parseInt(el.style.width, 10) > 0)
        .map((el) => {
          const s = el.nextElementSibling, sharp = s && s.classList.contains('optica-label-sharp') ? s : null;
          return [el.dataset.name, parseInt(el.style.width, 10), sharp ? sharp.width : 0, !sharp || sharp.hidden];
        }),
      visible: getComputedStyle(w).visibility === 'visible'};
  }
  return out;
}

// Each shown window wholly on the screen at the largest of its steps that
// fits (1 where it fits as it is), the surface at that scale on the screen
// and shown reduced by its copy where the screen's pixels are fewer; the
// page without scroll bars.
export function checkLayout(l, name, shown) {
  const [sw, sh, cw, ch, dw, dh, dcw, dch, sx, sy] = l.scroll;
  check(sw <= cw && sh <= ch && cw === l.vw && ch === l.vh && dw <= dcw && dh <= dch && sx === 0 && sy === 0,
        `${name}: no scroll bar (page ${sw} x ${sh} in ${cw} x ${ch}, viewport ${l.vw} x ${l.vh}, desk ${dw} x ${dh} in ${dcw} x ${dch}, scrolled ${sx}, ${sy})`);
  check(JSON.stringify(Object.keys(l.windows)) === JSON.stringify(shown), `${name}: shown ${Object.keys(l.windows)}`);
  const on = ([a, b, c, d]) => a >= 0 && b >= 0 && c <= l.vw + 1e-6 && d <= l.vh + 1e-6 && c > a && d > b;
  const scales = {};
  for (const [w, v] of Object.entries(l.windows)) {
    const s = (v.box[2] - v.box[0]) / v.width;
    scales[w] = s;
    check(on(v.box) && on(v.bar) && on(v.close) && on(v.full),
          `${name}: ${w} on the screen: window ${v.box.map(Math.round)}, title bar ${v.bar.map(Math.round)}, ` +
          `close ${v.close.map(Math.round)}, full screen ${v.full.map(Math.round)} in ${l.vw} x ${l.vh}`);
    const fits = Math.min(l.vw / v.width, l.vh / v.height);
    const want = fits >= 1 ? 1 : Math.floor(fits * 64 + 1e-9) / 64;
    // Firefox gives boxes in its units of 1/60 CSS pixel.
    check(Math.abs(v.box[2] - v.box[0] - v.width * want) < 0.02 && Math.abs(v.box[3] - v.box[1] - v.height * want) < 0.02,
          `${name}: ${w} at scale ${s} (${v.width} x ${v.height} in ${l.vw} x ${l.vh}: the largest that fits ${want})`);
    const e = want * l.dpr;
    check(Math.abs((v.canvas[2] - v.canvas[0]) - v.cw * want) < 0.02, `${name}: ${w}'s surface ${v.canvas[2] - v.canvas[0]} CSS pixels wide at scale ${want}`);
    if (e < 1) {
      check(v.reduced && v.reduced[0] === Math.ceil(v.cw * e) && v.reduced[1] === Math.ceil(v.ch * e),
            `${name}: ${w}'s surface at ${e} screen pixels a pixel shown by its reduced copy (${v.reduced})`);
    } else check(!v.reduced, `${name}: ${w}'s reduced copy hidden at ${e} screen pixels a pixel`);
    // At 1 none shown; else each at the screen's resolution (shown where the surface shows the label).
    const bad = v.sharp.filter(([, cell, px, hidden]) => (e === 1 ? !hidden : px !== Math.max(1, Math.round(cell * e))));
    check(bad.length === 0, `${name}: ${w}'s labels drawn anew at ${e} screen pixels a pixel: wrong ${JSON.stringify(bad)}`);
  }
  return scales;
}

// A window of the page, and a control in it, by their names in the layouts.
export const win = (name) => `[data-name="${name}"]`;
export const ctl = (w, name) => `${win(w)} [data-name="${name}"]`;

// The first of the programs named that is on PATH, its full path (users'
// browsers may be installed elsewhere than Debian's).
export function onPath(names) {
  for (const name of names) {
    try {
      return execFileSync('sh', ['-c', 'command -v "$1"', 'sh', name], {encoding: 'utf8'}).trim();
    } catch (e) {}
  }
  throw new Error('none of ' + names.join(', ') + ' on PATH');
}
