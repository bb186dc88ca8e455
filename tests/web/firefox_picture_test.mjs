// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
// The drawing as a picture in Debian's Firefox ESR, headful on the X server
// on_x.sh gives (headless Firefox has no clipboard of the system's), driven
// with real input over WebDriver BiDi: Ctrl+C in the bench after a drag and
// in the ellipsometer, and the drawing's menu "Copiar imagen", each read back
// from the X server's clipboard as image/png with xclip, as another program
// pasting it would; "Guardar imagen como" into the profile's download folder.
//   on_x.sh SIZE xclip firefox_picture_test.mjs PAGE MANIFEST
// MANIFEST: the desktop build's identity manifest: the bench's surface
// outside the graphic labels' cells is the desktop's.
import puppeteer from 'puppeteer-core';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { firefoxPath } from './firefox.mjs';
import zlib from 'node:zlib';
import { check, finish, readManifest, lensX, axisY, pressY, surfaceHashInPage, lensReadoutsInPage,
         twoFramesInPage, win, ctl } from './manifest.mjs';

const [page_, manifestFile] = process.argv.slice(2);
if (!page_ || !manifestFile || !process.env.DISPLAY) {
  console.error('usage (on an X server): firefox_picture_test.mjs PAGE MANIFEST');
  process.exit(2);
}
const url = pathToFileURL(path.resolve(page_)).href;
const manifest = readManifest(manifestFile);
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// A PNG as RGBA bytes: 8-bit RGB or RGBA, not interlaced, which is what a
// browser's canvas writes. Anything else is an error, not a guess.
function decodePng(png) {
  if (png.length < 8 || png.readUInt32BE(0) !== 0x89504e47) throw new Error('not a PNG');
  let width = 0, height = 0, channels = 0;
  const data = [];
  for (let at = 8; at + 8 <= png.length;) {
    const length = png.readUInt32BE(at), type = png.toString('latin1', at + 4, at + 8);
    const body = png.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      const [depth, colour, , , interlace] = body.subarray(8, 13);
      channels = {2: 3, 6: 4}[colour];
      if (depth !== 8 || !channels || interlace !== 0) throw new Error(`PNG of depth ${depth}, colour ${colour}, interlace ${interlace}`);
    } else if (type === 'IDAT') data.push(body);
    else if (type === 'IEND') break;
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels, rgba = new Uint8Array(4 * width * height);
  let prev = new Uint8Array(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)], line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const row = new Uint8Array(stride);
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? row[i - channels] : 0, b = prev[i], c = i >= channels ? prev[i - channels] : 0;
      let p;
      if (filter === 0) p = 0;
      else if (filter === 1) p = a;
      else if (filter === 2) p = b;
      else if (filter === 3) p = (a + b) >> 1;
      else if (filter === 4) {
        const pa = Math.abs(b - c), pb = Math.abs(a - c), pc = Math.abs(a + b - 2 * c);
        p = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      } else throw new Error('PNG filter ' + filter);
      row[i] = (line[i] + p) & 255;
    }
    for (let x = 0; x < width; ++x)
      for (let k = 0; k < 4; ++k) rgba[4 * (y * width + x) + k] = k < channels ? row[x * channels + k] : 255;
    prev = row;
  }
  return {width, height, rgba};
}

// In the page: window w's surface as base64 RGBA, now or (atKey) as it was
// when the last key went down, before the page took the key.
function surfaceInPage([w, atKey]) {
  if (atKey) return window.opticaSurfaceAtKey;
  const canvas = document.querySelector(`[data-name="${w}"] [data-part="surface"]`);
  const px = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
  let s = '';
  for (let i = 0; i < px.length; i += 0x8000) s += String.fromCharCode(...px.subarray(i, i + 0x8000));
  return {width: canvas.width, height: canvas.height, data: btoa(s)};
}

// The surface kept at each key, for a window whose drawing moves on (the
// ellipsometer's run): the picture is the surface of the key's moment.
function keepSurfaceAtKeys(w) {
  window.addEventListener('keydown', () => { window.opticaSurfaceAtKey = surfaceInPage([w, false]); }, true);
}

// How many pixels of a PNG differ from window w's surface as the page shows
// it (alpha other than opaque counts as different); -1 when the sizes differ.
async function differFromSurface(page, w, png, atKey = false) {
  let picture;
  try {
    picture = decodePng(png);
  } catch (e) {
    return {size: e.message, differ: -1};
  }
  const size = picture.width + 'x' + picture.height;
  const surface = await page.evaluate(surfaceInPage, [w, atKey]);
  if (picture.width !== surface.width || picture.height !== surface.height) return {size, differ: -1};
  const want = Buffer.from(surface.data, 'base64'), got = picture.rgba;
  let differ = 0;
  for (let i = 0; i < want.length; i += 4)
    if (got[i] !== want[i] || got[i + 1] !== want[i + 1] || got[i + 2] !== want[i + 2] || got[i + 3] !== 255) ++differ;
  return {size, differ};
}

const xclip = (...args) => execFileSync('xclip', ['-selection', 'clipboard', ...args], {timeout: 5000, stdio: ['pipe', 'pipe', 'ignore']});

// Before each copy: a text on the clipboard, owned by xclip (which stays,
// forked, until Firefox takes the selection).
function clearClipboard() {
  execFileSync('xclip', ['-selection', 'clipboard'], {input: 'nada', stdio: ['pipe', 'ignore', 'ignore']});
}

// The picture is written once encoded, a moment after the key: the
// clipboard's targets asked for up to five seconds.
async function clipboardPng() {
  let targets = '';
  for (let i = 0; i < 50; ++i) {
    try {
      targets = xclip('-t', 'TARGETS', '-o').toString();
    } catch (e) {
      targets = '';
    }
    if (targets.split('\n').includes('image/png')) return xclip('-t', 'image/png', '-o');
    await sleep(100);
  }
  return Buffer.from('targets: ' + targets.trim().split('\n').join(' '));
}

async function noteShown(page) {
  return page.$eval('#optica-note', (n) => (n.hidden ? '' : n.textContent));
}

const downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'optica-firefox-picture-'));
const browser = await puppeteer.launch({
  browser: 'firefox', executablePath: firefoxPath(), headless: false,
  extraPrefsFirefox: {
    'intl.accept_languages': 'en-US', 'intl.locale.requested': 'en-US',
    // Saved files go to the folder, unasked, as a user who chose one has it.
    'browser.download.folderList': 2, 'browser.download.dir': downloads, 'browser.download.useDownloadDir': true,
    'browser.download.always_ask_before_handling_new_types': false, 'browser.download.start_downloads_in_tmp_dir': false,
    'browser.download.alwaysOpenPanel': false,
  },
});
try {
  const page = (await browser.pages())[0] || await browser.newPage();
  await page.setViewport({width: 1400, height: 900});
  page.on('pageerror', (e) => check(false, 'page error: ' + e.message));
  await page.goto(url);
  await page.waitForSelector('[data-name="Elips"] [data-part="surface"]');

  // The bench after a drag: a focal press f = 100 right of the lens, the tip to (2f, 45).
  await page.click(ctl('Ppl', 'sbLente'));
  const box = await (await page.$(`${win('Lens')} [data-part="surface"]`)).boundingBox();
  await page.mouse.move(box.x + lensX + 100, box.y + pressY);
  await page.mouse.down();
  for (const [x, y] of [[lensX - 100, axisY - 20], [lensX - 200, axisY - 45]]) {
    await page.mouse.move(box.x + x, box.y + y);
    await page.evaluate(twoFramesInPage);
  }
  await page.mouse.up();
  const key = 'lens f 100 tip 200 45';
  check(await page.evaluate(lensReadoutsInPage) === manifest.get(key + '\treadouts'), key + ': the readouts ' + await page.evaluate(lensReadoutsInPage) + ' at ' + box.x + ',' + box.y);
  check(await page.evaluate(surfaceHashInPage, 'Lens') === manifest.get(key + '\tsurface-outside-labels'),
        key + ': the surface outside the labels is the desktop\'s');

  clearClipboard();
  await page.keyboard.down('Control');
  await page.keyboard.press('KeyC');
  await page.keyboard.up('Control');
  let got = await differFromSurface(page, 'Lens', await clipboardPng());
  check(got.size === '787x334' && got.differ === 0,
        `lens: Ctrl+C puts the surface on the X clipboard as image/png (${got.size}, ${got.differ} pixels different)`);
  check(await noteShown(page) === '', 'lens: no note of a refused clipboard: ' + await noteShown(page));

  // The drawing's menu: "Copiar imagen", then "Guardar imagen como optica-lente.png".
  const menuAt = async (item) => {
    await page.mouse.click(box.x + 700, box.y + 300, {button: 'right'});
    const items = await page.$$('#optica-menu [role="menuitem"]');
    for (const i of items) if ((await i.evaluate((e) => e.textContent)).startsWith(item)) return i.click();
    check(false, 'no menu item ' + item);
  };
  clearClipboard();
  await menuAt('Copiar imagen');
  got = await differFromSurface(page, 'Lens', await clipboardPng());
  check(got.size === '787x334' && got.differ === 0, `lens: "Copiar imagen" copies the surface (${got.size}, ${got.differ} different)`);
  await menuAt('Guardar imagen como');
  const file = path.join(downloads, 'optica-lente.png');
  // Until the file is written whole (Firefox creates it empty first, and on a
  // loaded machine writes it later): a PNG ends with its IEND chunk.
  const whole = () => fs.existsSync(file) && fs.readFileSync(file).subarray(-12, -4).toString('latin1') === '\0\0\0\0IEND';
  for (let i = 0; i < 150 && !whole(); ++i) await sleep(100);
  got = fs.existsSync(file) ? await differFromSurface(page, 'Lens', fs.readFileSync(file))
                            : {size: 'saved: ' + fs.readdirSync(downloads).join(' '), differ: -1};
  check(got.size === '787x334' && got.differ === 0, `lens: the file saved is optica-lente.png, the surface (${got.size}, ${got.differ} different)`);
  check(await page.evaluate(lensReadoutsInPage) === manifest.get(key + '\treadouts'), 'the menu leaves the bench as it was');

  // The ellipsometer in a run, its field drawn on in colour: Ctrl+C copies
  // the surface of the key's moment.
  await page.keyboard.down('Alt');
  await page.keyboard.press('KeyR');
  await page.keyboard.up('Alt');
  await page.click(ctl('Ppl', 'sbPolar'));
  await page.click(ctl('Elips', 'btPolar'));
  await sleep(500);
  await page.evaluate(`${surfaceInPage}; (${keepSurfaceAtKeys})('Elips')`);
  clearClipboard();
  await page.keyboard.down('Control');
  await page.keyboard.press('KeyC');
  await page.keyboard.up('Control');
  got = await differFromSurface(page, 'Elips', await clipboardPng(), true);
  check(got.size === '658x565' && got.differ === 0, `ellipsometer: Ctrl+C in a run copies the surface of that moment (${got.size}, ${got.differ} different)`);
} finally {
  await browser.close();
  fs.rmSync(downloads, {recursive: true, force: true});
}
finish();
