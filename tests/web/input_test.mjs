// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
// Keys, pastes and fingers in the page behave as on the desktop (Debian's
// Chromium, real input events): the error box closes on Enter and Space
// whatever inside it has the focus; a pasted text reaches the program whole;
// one finger drives the bench while another is ignored; on a touch screen the
// edit boxes ask for a keyboard with digits, separator and minus, in text
// large enough that the page is not zoomed into them, the surfaces unchanged.
//   node input_test.mjs PAGE MANIFEST
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { openPage } from './chromium.mjs';
import { check, finish, readManifest, lensX, axisY, pressY, surfaceHashInPage, lensReadoutsInPage,
         twoFramesInPage, win, ctl } from './manifest.mjs';

const [page_, manifestFile] = process.argv.slice(2);
if (!page_ || !manifestFile) {
  console.error('usage: input_test.mjs PAGE MANIFEST');
  process.exit(2);
}
const url = pathToFileURL(path.resolve(page_)).href;
const manifest = readManifest(manifestFile);
const boxOpen = (page) => page.evaluate(() => document.getElementById('optica-error').open);

// --- The error box: Enter and Space close it after a click on its text, on
// its title strip, on the backdrop, after a Tab, and with OK focused; the
// key goes no further (no second run, no second box).
{
  const {page, close} = await openPage(url, 'en-US');
  await page.click(ctl('Ppl', 'sbPolar'));
  await page.fill(ctl('Elips', 'edAngPol'), 'abc');
  const dialog = page.locator('#optica-error');
  const states = {
    'OK focused': async () => {},
    'a click on its text': async () => { await page.click('#optica-error [data-part="message"]'); },
    'a click on its title strip': async () => {
      const b = await dialog.boundingBox();
      await page.mouse.click(b.x + 30, b.y + 6);
    },
    'a click on the backdrop': async () => { await page.mouse.click(20, 20); },
    'a Tab': async () => { await page.keyboard.press('Tab'); },
    'Shift+Tab': async () => { await page.keyboard.press('Shift+Tab'); },
  };
  for (const [state, act] of Object.entries(states))
    for (const key of ['Enter', 'Space']) {
      await page.click(ctl('Elips', 'btPolar'));
      check(await boxOpen(page), `${state}, ${key}: the box opens`);
      await act();
      check(await boxOpen(page), `${state}, ${key}: still open after ${state}`);
      await page.keyboard.press(key);
      await page.evaluate(twoFramesInPage);
      if (!check(!(await boxOpen(page)), `after ${state}, ${key} closes the error box`)) await page.keyboard.press('Escape');
    }
  // Escape as before; and the page answers again.
  await page.click(ctl('Elips', 'btPolar'));
  await page.keyboard.press('Escape');
  check(!(await boxOpen(page)), 'Escape closes the error box');
  await page.fill(ctl('Elips', 'edAngPol'), '45');
  await page.click(ctl('Elips', 'btPolar'));
  check(!(await boxOpen(page)) && await page.textContent(ctl('Elips', 'etS0e')) === '    2.00', 'a run after the box');
  await close();
}

// --- The focus with the error box, by keys: on the box as it opens (a screen
// reader says its message), on OK a moment later, and back on the button that
// had it when the box closes, whichever way.
{
  const {page, close} = await openPage(url, 'en-US');
  await page.keyboard.press('Alt+KeyE');
  await page.waitForFunction(() => document.activeElement && document.activeElement.dataset.name === 'edEx');
  await page.fill(ctl('Elips', 'edAngPol'), 'abc');
  const focused = () => page.evaluate(() => {
    const el = document.activeElement;
    return el.id || el.dataset.name || el.value || el.tagName;
  });
  const closings = {Escape: 'Escape', Enter: 'Enter', Space: 'Space', 'a click on OK': null};
  for (const [how, key] of Object.entries(closings)) {
    await page.focus(ctl('Elips', 'btPolar'));
    await page.keyboard.press('Space');
    check(await boxOpen(page) && await focused() === 'optica-error', `${how}: the box takes the focus as it opens`);
    const ok = await page.waitForFunction(() => document.activeElement.value === 'OK', null, {timeout: 3000})
      .then(() => true, () => false);
    check(ok, `${how}: OK has the focus a moment later`);
    if (key) await page.keyboard.press(key);
    else await page.click('#optica-error input');
    await page.evaluate(twoFramesInPage);
    check(!(await boxOpen(page)) && await focused() === 'btPolar', `${how}: the box closed, the focus back on ` +
          `"Solo Polarizador" (on ${await focused()})`);
  }
  await close();
}

// --- Pasted texts: a NUL inside reaches the program (the desktop's message,
// nothing computed); line breaks are removed by the browser's one-line box
// (its rule, kept: "5\r\n" is read as 5).
{
  const {page, context, close} = await openPage(url, 'en-US');
  await context.grantPermissions(['clipboard-read', 'clipboard-write']);
  await page.click(ctl('Ppl', 'sbPolar'));
  // Ex 2 first: a program that read the pasted text up to the NUL would run with 1.
  await page.fill(ctl('Elips', 'edEx'), '2');
  await page.click(ctl('Elips', 'btPolar'));
  const s0 = await page.textContent(ctl('Elips', 'etS0e'));
  check(s0 === '    5.00', 'S0 with Ex 2: ' + s0);
  const paste = async (edit, text) => {
    await page.evaluate((t) => navigator.clipboard.writeText(t), text);
    await page.focus(ctl('Elips', edit));
    await page.keyboard.press('Control+KeyA');
    await page.keyboard.press('Control+KeyV');
  };
  await paste('edEx', '1\u00002');
  check(await page.inputValue(ctl('Elips', 'edEx')) === '1\u00002', 'the box shows the text pasted, NUL and all');
  await page.click(ctl('Elips', 'btPolar'));
  const message = await page.textContent('#optica-error [data-part="message"]');
  check(await boxOpen(page) && message === "'1\u00002' is not a valid floating point value.",
        'a pasted NUL: the conversion message with the text whole: ' + JSON.stringify(message));
  check(await page.textContent(ctl('Elips', 'etS0e')) === s0, 'nothing computed with the text before the NUL');
  await page.keyboard.press('Enter');
  await paste('edEx', '5\r\n');
  check(await page.inputValue(ctl('Elips', 'edEx')) === '5', 'the browser removes pasted line breaks: ' +
        JSON.stringify(await page.inputValue(ctl('Elips', 'edEx'))));
  await page.click(ctl('Elips', 'btPolar'));
  check(!(await boxOpen(page)) && await page.textContent(ctl('Elips', 'etS0e')) === '   26.00', '"5\\r\\n" pasted runs with 5');
  await close();
}

// --- Two fingers on the bench: the first drives the drag; the second's
// press, moves and release change nothing and end nothing.
{
  const {page, close} = await openPage(url, 'en-US', {hasTouch: true});
  await page.click(ctl('Ppl', 'sbLente'));
  const box = await page.locator(`${win('Lens')} [data-part="surface"]`).boundingBox();
  const at = (x, y) => ({x: box.x + x + 0.25, y: box.y + y + 0.25});
  const tip = (tx, ty) => at(lensX - tx, axisY - ty);
  const cdp = await page.context().newCDPSession(page);
  const touch = async (type, points) => {
    await cdp.send('Input.dispatchTouchEvent', {type, touchPoints: points.map(([id, p]) => ({id, x: p.x, y: p.y}))});
    await page.evaluate(twoFramesInPage);
  };
  const want = (tx, ty) => manifest.get(`lens f 100 tip ${tx} ${ty}\treadouts`);
  const readouts = () => page.evaluate(lensReadoutsInPage);
  await touch('touchStart', [[1, at(lensX + 100, pressY)]]);
  await touch('touchMove', [[1, tip(99, 30)]]);
  check(await readouts() === want(99, 30), 'one finger drags the object: ' + await readouts());
  // A second finger down on the bench, then moving, the first still.
  await touch('touchStart', [[1, tip(99, 30)], [2, tip(-100, 10)]]);
  check(await readouts() === want(99, 30), 'a second finger\'s press changes nothing: ' + await readouts());
  await touch('touchMove', [[1, tip(99, 30)], [2, tip(50, 65)]]);
  await touch('touchMove', [[1, tip(99, 30)], [2, tip(150, -90)]]);
  check(await readouts() === want(99, 30), 'the second finger\'s moves change nothing: ' + await readouts());
  await touch('touchMove', [[1, tip(200, 45)], [2, tip(150, -90)]]);
  check(await readouts() === want(200, 45), 'the first finger drags on: ' + await readouts());
  // The second finger lifted: the first still drags.
  await touch('touchMove', [[1, tip(3, 1)]]);
  await touch('touchMove', [[1, tip(7, 0)]]);
  check(await readouts() === want(7, 0), 'the second finger\'s release ends nothing: ' + await readouts());
  check(await page.evaluate(surfaceHashInPage, 'Lens') === manifest.get('lens f 100 tip 7 0\tsurface-outside-labels'),
        'the surface after the two fingers is the desktop\'s');
  await touch('touchEnd', []);
  // Now free: a new finger drags again (pressed off the hint's bars, which
  // take a press for themselves).
  await touch('touchStart', [[3, tip(50, 65)]]);
  await touch('touchMove', [[3, tip(380, 2)]]);
  check(await readouts() === want(380, 2), 'after the release a new finger drags: ' + await readouts());
  await touch('touchEnd', []);
  await close();
}

// --- Touch typing: which keyboard the boxes ask for on each kind of device
// (the iPhone's decimal pad has no minus: the text keyboard there), and on a
// touch screen text of 16 px in the same boxes, the surfaces the same pixels.
{
  const agents = {
    'Linux desktop': ['Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/156.0.0.0 Safari/537.36', 'decimal'],
    'Android phone': ['Mozilla/5.0 (Linux; Android 10; K) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/156.0.0.0 Mobile Safari/537.36', 'decimal'],
    'iPad': ['Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/18.0 Safari/605.1.15', 'decimal'],
    'iPhone': ['Mozilla/5.0 (iPhone; CPU iPhone OS 18_0 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/18.0 Mobile/15E148 Safari/604.1', ''],
  };
  const seen = {};
  for (const [device, [userAgent, mode]] of Object.entries(agents)) {
    const touchy = device !== 'Linux desktop';
    const {page, close} = await openPage(url, 'en-US', {userAgent, hasTouch: touchy});
    // The page's clock held: the surfaces compared before the animation's first tick.
    await page.clock.install();
    await page.click(ctl('Ppl', 'sbPolar'));
    const boxes = await page.evaluate(() => [...document.querySelectorAll('[data-name="Elips"] input')].map((el) => {
      const r = el.getBoundingClientRect();
      return {mode: el.inputMode, font: parseFloat(getComputedStyle(el).fontSize), rect: [r.x, r.y, r.width, r.height].join()};
    }));
    const coarse = await page.evaluate(() => matchMedia('(pointer: coarse)').matches);
    check(coarse === touchy, `${device}: pointer coarse ${coarse}`);
    check(boxes.length === 6 && boxes.every((b) => b.mode === mode), `${device}: the boxes' inputmode ${boxes.map((b) => b.mode)}`);
    check(boxes.every((b) => (touchy ? b.font >= 16 : b.font === 11)), `${device}: the boxes' text ${boxes.map((b) => b.font)} px`);
    const values = {edEx: '0.3', edEy: '2.7', edFase: '-120', edAngPol: '30', edRetar: '45', edAngRet: '0'};
    for (const [edit, value] of Object.entries(values)) {
      await page.tap(ctl('Elips', edit)).catch(() => page.click(ctl('Elips', edit)));
      await page.keyboard.press('Control+KeyA');
      await page.keyboard.type(value);
    }
    await page.clock.pauseAt(await page.evaluate(() => Date.now() + 1000));
    await page.click(ctl('Elips', 'btRetarda'));
    seen[device] = {rects: boxes.map((b) => b.rect).join(' '),
                    hash: await page.evaluate(surfaceHashInPage, 'Elips'),
                    readouts: await page.evaluate(() => ['etS0s', 'etS1s', 'etS2s', 'etS3s', 'etAccion']
                      .map((n) => document.querySelector(`[data-name="Elips"] [data-name="${n}"]`).textContent).join('|'))};
    await close();
  }
  for (const device of Object.keys(agents)) {
    check(seen[device].rects === seen['Linux desktop'].rects, `${device}: the boxes where the desktop has them`);
    check(seen[device].hash === seen['Linux desktop'].hash && seen[device].readouts === seen['Linux desktop'].readouts,
          `${device}: the same surface and readouts after the same run typed`);
  }
}

finish();
