// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
// The browser page in WebKit (Safari's engine): Debian's WebKitGTK through
// its W3C WebDriver (WebKitWebDriver and its MiniBrowser), headful on the X
// server of DISPLAY (on_x.sh starts a private one), opened from
// file://, driven with real input by W3C Actions:
//   node webkit_test.mjs PAGE MANIFEST [SHOTS_DIR]
// The main paths of firefox_test.mjs (the launcher, the bench against the
// desktop build's manifest, the ellipsometer's rows, the error box, "Fin")
// and the keys: Tab and Shift+Tab round a window, the Alt accelerators, and a
// title bar dragged without selecting the page's text.
import fs from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { check, finish, readManifest, lensX, axisY, pressY, tipsOf, surfaceHashInPage, lensReadoutsInPage,
         twoFramesInPage, elipsRows, elipsReadoutsInPage, win, ctl } from './manifest.mjs';
import { Key, Session, startDriver } from './webdriver.mjs';

const [page_, manifestFile, shots] = process.argv.slice(2);
if (!page_ || !manifestFile) {
  console.error('usage: webkit_test.mjs PAGE MANIFEST [SHOTS_DIR]');
  process.exit(2);
}
const url = pathToFileURL(path.resolve(page_)).href;
const manifest = readManifest(manifestFile);

const shown = (s, sel) => s.run((sel) => document.querySelector(sel).checkVisibility(), sel);
const text = (s, sel) => s.run((sel) => document.querySelector(sel).textContent, sel);
const errorOpen = (s) => s.run(() => document.querySelector('dialog[data-part="error"]').open);
const active = (s) => s.run(() => {
  const el = document.activeElement;
  const w = el.closest('.optica-window');
  return (w ? w.dataset.name + ':' : '') + (el.dataset.name || el.getAttribute('aria-label') || el.tagName);
});

// An edit box's text replaced as a person does it: click, select all, type.
async function fill(s, sel, value) {
  await s.click(sel);
  await s.press('a', Key.Control);
  await (value ? s.type(value) : s.press(Key.Backspace));
}

// WebKitWebDriver's screenshot waits for WebKit's next paint, which a page
// at rest (a window shown and drawn, nothing changing) never has, without
// compositing: it waited for ever. A pixel in the corner, near transparent,
// changes for a few frames and is gone.
async function shot(s, name) {
  if (!shots) return;
  await s.run(() => {
    const dot = document.createElement('div');
    dot.style.cssText = 'position: fixed; left: 0; top: 0; width: 1px; height: 1px; z-index: 99999';
    document.body.append(dot);
    let n = 0;
    const beat = () => {
      dot.style.background = n % 2 ? 'rgba(0, 0, 0, 0.02)' : 'rgba(0, 0, 0, 0.01)';
      if (++n < 60) requestAnimationFrame(beat);
      else dot.remove();
    };
    requestAnimationFrame(beat);
  });
  fs.writeFileSync(path.join(shots, name), await s.screenshot());
}

const started = Date.now();
const driver = await startDriver('WebKitWebDriver', [], {
  ...process.env,
  // The page's first language English: a point for the decimal separator.
  LANG: 'en_US.UTF-8', LANGUAGE: 'en_US',
  // Under Xvfb's software GL the web process crashed (SIGILL in its
  // compositor) in long drags, a bare canvas page too; without compositing
  // it does not, and a move's handler takes 1 ms instead of 9.
  WEBKIT_DISABLE_COMPOSITING_MODE: '1',
});
let s;
try {
  s = await Session.open(driver, {browserName: 'MiniBrowser'});
  await s.setWindowRect({x: 0, y: 0, width: 1600, height: 1100});
  await s.navigate(url);
  await s.waitFor(() => document.querySelector('[data-name="Elips"] [data-part="surface"]'), 'the page');
  const ready = Date.now() - started;
  await s.run(() => {
    window.opticaErrors = [];
    window.addEventListener('error', (e) => window.opticaErrors.push(e.message));
    window.addEventListener('unhandledrejection', (e) => window.opticaErrors.push(String(e.reason)));
  });

  // The launcher: the three windows in the desktop's order, their titles, only it shown.
  const order = await s.run(() => [...document.querySelectorAll('.optica-window')].map((w) => w.dataset.name));
  check(JSON.stringify(order) === '["Ppl","Lens","Elips"]', 'windows in the desktop order: ' + order);
  const titles = {Ppl: 'Simulación de experimentos    ZOLT  1999', Lens: 'Lens',
                  Elips: 'Simulación de Elipsómetro     ZOLT Ver. 2002'};
  for (const [w, t] of Object.entries(titles)) {
    const got = await text(s, `${win(w)} [data-part="title"]`);
    check(got === t, `${w} title: ${JSON.stringify(got)}`);
  }
  check(await shown(s, win('Ppl')) && !(await shown(s, win('Lens'))) && !(await shown(s, win('Elips'))),
        'only the launcher shown at start');
  await shot(s, 'webkit-launcher.png');

  // The bench by its picture; a focal press and a drag over the manifest's tips.
  await s.click(ctl('Ppl', 'sbLente'));
  check(await shown(s, win('Lens')), 'the lens picture opens the bench');
  const box = await s.rect(`${win('Lens')} [data-part="surface"]`);
  // The Actions API moves the pointer to whole CSS pixels: a pixel's top left
  // corner, the canvas lying on whole pixels.
  check(Number.isInteger(box.x) && Number.isInteger(box.y), `the bench's canvas at ${box.x}, ${box.y}`);
  const at = (x, y) => Session.move(box.x + x, box.y + y);
  let readouts = 0, surfaces = 0;
  for (const f of [37, -151]) {
    await s.click(ctl('Lens', 'btReset'));
    await s.pointer([at(lensX + f, pressY), {type: 'pointerDown', button: 0}]);
    for (const [tx, ty] of tipsOf(f)) {
      const x = lensX - tx, y = axisY - ty;
      if (x < 0 || x >= box.width || y < 0 || y >= box.height) continue;
      await s.pointer([at(x, y)]);
      await s.run(twoFramesInPage);
      const key = `lens f ${f} tip ${tx} ${ty}`;
      const got = await s.run(lensReadoutsInPage), want = manifest.get(key + '\treadouts');
      ++readouts;
      check(want !== undefined && got === want, `${key} readouts: page ${got}, desktop ${want}`);
      const hash = await s.run(surfaceHashInPage, 'Lens');
      const wantHash = manifest.get(key + '\tsurface-outside-labels');
      ++surfaces;
      check(wantHash !== undefined && hash === wantHash, `${key} surface outside labels: page ${hash}, desktop ${wantHash}`);
    }
    await s.pointer([{type: 'pointerUp', button: 0}]);
    if (f === 37) await shot(s, 'webkit-lens.png');
  }
  await s.click(ctl('Lens', 'Button1')); // Regresa
  check(!(await shown(s, win('Lens'))), '"Regresa" hides the bench');

  // The ellipsometer: a bad angle, the box with the exact message, OK, a good run.
  await s.click(ctl('Ppl', 'sbPolar'));
  check(await shown(s, win('Elips')), 'the polarizer picture opens the ellipsometer');
  await fill(s, ctl('Elips', 'edAngPol'), 'abc');
  await s.click(ctl('Elips', 'btPolar'));
  const error = 'dialog[data-part="error"]';
  check(await errorOpen(s), 'the error box is open');
  const message = await text(s, error);
  check(message === "'abc' is not a valid floating point value.", 'the error message: ' + message);
  await shot(s, 'webkit-error.png');
  await s.click(`${error} input`);
  check(!(await errorOpen(s)), 'OK closes the box');
  await fill(s, ctl('Elips', 'edAngPol'), '45');
  await fill(s, ctl('Elips', 'edEx'), '1.5');
  await s.click(ctl('Elips', 'btPolar'));
  check(!(await errorOpen(s)), 'a good run after the error: no box');
  const s0 = await text(s, ctl('Elips', 'etS0e'));
  check(s0 === '    3.25', 'Stokes S0 in after a run with 1.5: ' + JSON.stringify(s0));
  // The experiments over the table of fields and elements, as the desktop computes them.
  let rows = 0;
  for (const {values, button, key} of elipsRows()) {
    for (const [edit, value] of Object.entries(values)) await fill(s, ctl('Elips', edit), value);
    await s.click(ctl('Elips', button));
    const got = await s.run(elipsReadoutsInPage), want = manifest.get(key + '\treadouts');
    ++rows;
    check(want !== undefined && got === want, `${key}: page ${got}, desktop ${want}`);
  }

  // The keys: Alt+R is "Regresa" in the front window, Alt+E and Alt+L open
  // the experiments from the launcher, the fields kept.
  const fase = await s.run((sel) => document.querySelector(sel).value, ctl('Elips', 'edFase'));
  await s.press('r', Key.Alt);
  check(!(await shown(s, win('Elips'))), 'Alt+R hides the ellipsometer');
  await s.press('e', Key.Alt);
  check(await shown(s, win('Elips')) &&
        (await s.run((sel) => document.querySelector(sel).value, ctl('Elips', 'edFase'))) === fase,
        'Alt+E shows it again, its fields kept');
  await s.press('r', Key.Alt);
  await s.press('l', Key.Alt);
  check(await shown(s, win('Lens')), 'Alt+L shows the bench');
  // Tab and Shift+Tab go round the bench window's controls, never out of it.
  const round = async (modifiers) => {
    const chain = [];
    for (let i = 0; i < 4; ++i) {
      await s.press(Key.Tab, ...modifiers);
      chain.push(await active(s));
    }
    return JSON.stringify(chain);
  };
  let chain = await round([]);
  check(chain === '["Lens:Button1","Lens:btReset","Lens:Banco óptico","Lens:Button1"]', 'Tab round the bench window: ' + chain);
  chain = await round([Key.Shift]);
  check(chain === '["Lens:Banco óptico","Lens:btReset","Lens:Button1","Lens:Banco óptico"]',
        'Shift+Tab round the bench window: ' + chain);

  // The bench dragged by its title bar: it moves, and no text of the page is selected.
  const bar = await s.rect(`${win('Lens')} [data-part="title"]`);
  const steps = [Session.move(bar.x + 5, bar.y + 5), {type: 'pointerDown', button: 0}];
  for (let i = 1; i <= 10; ++i) steps.push(Session.move(bar.x + 5, bar.y + 5 + 35 * i));
  await s.pointer([...steps, {type: 'pointerUp', button: 0}]);
  const moved = await s.rect(`${win('Lens')} [data-part="title"]`);
  check(moved.y - bar.y === 350 && moved.x === bar.x, `the bench moved by its title bar: ${moved.x - bar.x}, ${moved.y - bar.y}`);
  const selected = await s.run(() => String(getSelection()));
  check(selected === '', 'dragging a title bar selects nothing: ' + JSON.stringify(selected));
  await shot(s, 'webkit-moved.png');
  // Select all on the desk: the titles and the graphic labels' captions (the
  // glyphs are in the surface) are not the page's text to select.
  await s.clickAt(5, (await s.run(() => innerHeight)) - 5);
  await s.press('a', Key.Control);
  const all = await s.run(() => String(getSelection()));
  check(all !== '' && !Object.values(titles).some((t) => all.includes(t)) && !all.includes('Posicion objeto'),
        'select all takes no title nor caption: ' + JSON.stringify(all));

  // "Fin", the launcher uncovered; then nothing answers.
  await s.click(`${win('Ppl')} [data-part="title"]`);
  await s.click(ctl('Ppl', 'Button1'));
  check(await shown(s, '#optica-ended') && !(await shown(s, win('Ppl'))), '"Fin" ends the program');
  await s.press('l', Key.Alt);
  check(await s.run(() => [...document.querySelectorAll('.optica-window')].every((w) => w.hidden)),
        'nothing answers after the end');
  const errors = await s.run(() => window.opticaErrors);
  check(errors.length === 0, 'page errors: ' + errors.join('; '));
  const requests = await s.run(() => performance.getEntriesByType('resource').map((r) => r.name)
    .filter((n) => !/^(file|data|blob):/.test(n)));
  check(requests.length === 0, 'no request beyond the file: ' + requests.join(' '));
  console.log(`webkit ${s.capabilities.browserName} ${s.capabilities.browserVersion}: page ready after ${ready} ms; ` +
              `lens readouts ${readouts}, surfaces ${surfaces}, ellipsometer rows ${rows} compared; ` +
              `${Date.now() - started} ms in all`);
} finally {
  if (s) await s.close().catch(() => {});
  await driver.stop();
}
finish();
