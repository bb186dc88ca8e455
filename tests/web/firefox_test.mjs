// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
// The browser page in Debian's Firefox ESR, headless, opened from file://,
// driven with real input over WebDriver BiDi (Puppeteer's driver; Playwright's
// Firefox is a patched build of its own and does not drive the stock one):
//   node firefox_test.mjs PAGE MANIFEST [SHOTS_DIR]
// The main paths of page_test.mjs, which Chromium runs at length: the
// launcher, the lens bench against the desktop build's manifest (readouts and
// surface outside the graphic labels' cells), the error box, the windows
// fitted to a phone's screen and a zoomed projector's, and "Fin".
import puppeteer from 'puppeteer-core';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { firefoxPath } from './firefox.mjs';
import { check, finish, readManifest, lensX, axisY, pressY, tipsOf, surfaceHashInPage, lensReadoutsInPage,
         twoFramesInPage, layoutInPage, checkLayout, win, ctl } from './manifest.mjs';

const [page_, manifestFile, shots] = process.argv.slice(2);
if (!page_ || !manifestFile) {
  console.error('usage: firefox_test.mjs PAGE MANIFEST [SHOTS_DIR]');
  process.exit(2);
}
const url = pathToFileURL(path.resolve(page_)).href;
const manifest = readManifest(manifestFile);

const shown = (page, sel) => page.$eval(sel, (el) => el.checkVisibility());
const text = (page, sel) => page.$eval(sel, (el) => el.textContent);

// An edit box's text replaced as a person does it: click, select all, type.
async function fill(page, sel, value) {
  await page.click(sel);
  await page.keyboard.down('Control');
  await page.keyboard.press('KeyA');
  await page.keyboard.up('Control');
  if (value) await page.keyboard.type(value);
  else await page.keyboard.press('Backspace');
}

const started = Date.now();
const browser = await puppeteer.launch({
  browser: 'firefox', executablePath: firefoxPath(), headless: true,
  // The page's first language English: a point for the decimal separator.
  extraPrefsFirefox: {'intl.accept_languages': 'en-US', 'intl.locale.requested': 'en-US'},
});
try {
  const page = (await browser.pages())[0] || await browser.newPage();
  await page.setViewport({width: 1600, height: 1000});
  const requests = [];
  page.on('request', (r) => { if (!/^(file|data):/.test(r.url())) requests.push(r.url()); });
  page.on('pageerror', (e) => check(false, 'page error: ' + e.message));
  await page.goto(url);
  await page.waitForSelector('[data-name="Elips"] [data-part="surface"]');
  const ready = Date.now() - started;

  // The launcher: the three windows in the desktop's order, their titles, only it shown.
  const order = await page.$$eval('.optica-window', (ws) => ws.map((w) => w.dataset.name));
  check(JSON.stringify(order) === '["Ppl","Lens","Elips"]', 'windows in the desktop order: ' + order);
  const titles = {Ppl: 'Simulación de experimentos    ZOLT  1999', Lens: 'Lens',
                  Elips: 'Simulación de Elipsómetro     ZOLT Ver. 2002'};
  for (const [w, t] of Object.entries(titles)) {
    const got = await text(page, `${win(w)} [data-part="title"]`);
    check(got === t, `${w} title: ${JSON.stringify(got)}`);
  }
  check(await shown(page, win('Ppl')) && !(await shown(page, win('Lens'))) && !(await shown(page, win('Elips'))),
        'only the launcher shown at start');
  if (shots) await page.screenshot({path: path.join(shots, 'firefox-launcher.png')});

  // The bench by its picture; a focal press and a drag over the manifest's tips.
  await page.click(ctl('Ppl', 'sbLente'));
  check(await shown(page, win('Lens')), 'the lens picture opens the bench');
  const box = await (await page.$(`${win('Lens')} [data-part="surface"]`)).boundingBox();
  // Puppeteer rounds a pointer's place to whole CSS pixels (the BiDi input
  // action's): a pixel's top left corner, the canvas lying on whole pixels.
  check(Number.isInteger(box.x) && Number.isInteger(box.y), `the bench's canvas at ${box.x}, ${box.y}`);
  const at = (x, y) => [box.x + x, box.y + y];
  let readouts = 0, surfaces = 0;
  for (const f of [37, -151]) {
    await page.click(ctl('Lens', 'btReset'));
    await page.mouse.move(...at(lensX + f, pressY));
    await page.mouse.down();
    for (const [tx, ty] of tipsOf(f)) {
      const x = lensX - tx, y = axisY - ty;
      if (x < 0 || x >= box.width || y < 0 || y >= box.height) continue;
      await page.mouse.move(...at(x, y));
      await page.evaluate(twoFramesInPage);
      const key = `lens f ${f} tip ${tx} ${ty}`;
      const got = await page.evaluate(lensReadoutsInPage), want = manifest.get(key + '\treadouts');
      ++readouts;
      check(want !== undefined && got === want, `${key} readouts: page ${got}, desktop ${want}`);
      const hash = await page.evaluate(surfaceHashInPage, 'Lens');
      const wantHash = manifest.get(key + '\tsurface-outside-labels');
      ++surfaces;
      check(wantHash !== undefined && hash === wantHash, `${key} surface outside labels: page ${hash}, desktop ${wantHash}`);
    }
    await page.mouse.up();
    if (shots && f === 37) await page.screenshot({path: path.join(shots, 'firefox-lens.png')});
  }
  await page.click(ctl('Lens', 'Button1')); // Regresa
  check(!(await shown(page, win('Lens'))), '"Regresa" hides the bench');

  // The ellipsometer: a bad angle, the box with the exact message, OK, a good run.
  await page.click(ctl('Ppl', 'sbPolar'));
  check(await shown(page, win('Elips')), 'the polarizer picture opens the ellipsometer');
  await fill(page, ctl('Elips', 'edAngPol'), 'abc');
  await page.click(ctl('Elips', 'btPolar'));
  const error = 'dialog[data-part="error"]';
  check(await page.$eval(error, (d) => d.open), 'the error box is open');
  const message = await text(page, error);
  check(message === "'abc' is not a valid floating point value.", 'the error message: ' + message);
  if (shots) await page.screenshot({path: path.join(shots, 'firefox-error.png')});
  await page.click(`${error} input`);
  check(!(await page.$eval(error, (d) => d.open)), 'OK closes the box');
  await fill(page, ctl('Elips', 'edAngPol'), '45');
  await fill(page, ctl('Elips', 'edEx'), '1.5');
  await page.click(ctl('Elips', 'btPolar'));
  check(!(await page.$eval(error, (d) => d.open)), 'a good run after the error: no box');
  const s0 = await text(page, ctl('Elips', 'etS0e'));
  check(s0 === '    3.25', 'Stokes S0 in after a run with 1.5: ' + JSON.stringify(s0));

  // A phone and a zoomed projector: every window inside and scaled to fit,
  // no scroll bar, and a drag over the tips the screen reaches. Puppeteer's
  // points are whole CSS pixels: a tip's pixel where one falls well within it.
  await page.$eval(ctl('Ppl', 'sbLente'), (b) => b.click());
  let fitted = 0;
  for (const [width, height] of [[390, 844], [683, 512]]) {
    await page.$eval(ctl('Ppl', 'sbPolar'), (b) => b.click());
    const name = `Firefox ${width} x ${height}`;
    await page.setViewport({width, height});
    await page.evaluate(twoFramesInPage);
    checkLayout(await page.evaluate(layoutInPage, ['Ppl', 'Lens', 'Elips']), name, ['Ppl', 'Lens', 'Elips']);
    if (shots) await page.screenshot({path: path.join(shots, `firefox-fit-${width}x${height}.png`)});
    // The ellipsometer away ("Regresa"), the bench to the front by a press on its title bar.
    await page.$eval(ctl('Elips', 'Button1'), (b) => b.click());
    await page.click(`${win('Lens')} [data-part="title"]`);
    await page.click(ctl('Lens', 'btReset'));
    const r = await (await page.$(`${win('Lens')} [data-part="surface"]`)).boundingBox();
    const s = r.width / 787;
    // A whole CSS point the nearest-pixel rule takes to pixel p, well inside its half-pixel margins.
    const inside = (left, p) => {
      for (let k = Math.floor(left + (p - 0.5) * s); k < left + (p + 0.5) * s; ++k) {
        const u = (k - left) / s - p;
        if (u > -0.48 && u < 0.48) return k;
      }
      return null;
    };
    // The press takes only its column: the manifest's row or one near it.
    const row = [0, 1, -1, 2, -2, 3, -3].map((d) => inside(r.y, pressY + d)).find((y) => y !== null);
    const f = [37, 100, -37].find((g) => inside(r.x, lensX + g) !== null);
    if (!check(row !== undefined && f !== undefined, `${name}: a focal press the whole CSS pixels reach`)) continue;
    await page.mouse.move(inside(r.x, lensX + f), row);
    await page.mouse.down();
    for (const [tx, ty] of tipsOf(f)) {
      const x = inside(r.x, lensX - tx), y = inside(r.y, axisY - ty);
      if (lensX - tx < 0 || lensX - tx >= 787 || axisY - ty < 0 || axisY - ty >= 334 || x === null || y === null) continue;
      await page.mouse.move(x, y);
      await page.evaluate(twoFramesInPage);
      const key = `lens f ${f} tip ${tx} ${ty}`;
      const got = await page.evaluate(lensReadoutsInPage), want = manifest.get(key + '\treadouts');
      ++fitted;
      check(want !== undefined && got === want, `${name}: ${key} readouts: page ${got}, desktop ${want}`);
    }
    await page.mouse.up();
  }
  await page.$eval(ctl('Lens', 'Button1'), (b) => b.click()); // Regresa
  await page.setViewport({width: 1600, height: 1000});
  await page.$eval(ctl('Ppl', 'sbPolar'), (b) => b.click());

  // "Fin" (the launcher uncovered: the ellipsometer back with "Regresa").
  await page.click(ctl('Elips', 'Button1'));
  await page.click(ctl('Ppl', 'Button1'));
  check(await shown(page, '#optica-ended') && !(await shown(page, win('Ppl'))), '"Fin" ends the program');
  check(requests.length === 0, 'no request beyond the file: ' + requests.join(' '));
  console.log(`firefox ${await browser.version()}: page ready after ${ready} ms; ` +
              `lens readouts ${readouts}, surfaces ${surfaces} compared; scaled to fit: ${fitted} readouts; ` +
              `${Date.now() - started} ms in all`);
} finally {
  await browser.close();
}
finish();
