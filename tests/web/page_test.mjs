// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
// The browser page in Debian's Chromium, headless, opened from file:// with
// the network off, driven with real input events (Playwright's driver):
//   node page_test.mjs PAGE MANIFEST [SHOTS_DIR]
// MANIFEST: the desktop build's identity manifest (identity_manifest write):
// the lens bench's readouts and its surface outside the graphic labels'
// cells, for the same presses and drags, must be the same here.
import { chromium } from 'playwright-core';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { chromiumArgs, chromiumPath, openPage, servePage } from './chromium.mjs';
import { check, finish, readManifest, lensX, axisY, pressY, tipsOf, surfaceHashInPage, lensReadoutsInPage,
         twoFramesInPage, elipsRows, elipsReadoutsInPage, win, ctl } from './manifest.mjs';

const [page_, manifestFile, shots] = process.argv.slice(2);
if (!page_ || !manifestFile) {
  console.error('usage: page_test.mjs PAGE MANIFEST [SHOTS_DIR]');
  process.exit(2);
}
const url = pathToFileURL(path.resolve(page_)).href;

const manifest = readManifest(manifestFile);

function open(locale, options = {}, scale = 1) {
  return openPage(url, locale, options, scale);
}

// The page's accessibility tree as Chromium gives it to screen readers.
async function axTree(page) {
  const cdp = await page.context().newCDPSession(page);
  const {nodes} = await cdp.send('Accessibility.getFullAXTree');
  await cdp.detach();
  const byId = new Map(nodes.map((n) => [n.nodeId, n]));
  const value = (v) => (v && v.value !== undefined ? String(v.value) : '');
  return {
    find: (role, name) => nodes.find((n) => !n.ignored && value(n.role) === role && value(n.name) === name),
    description: (n) => value(n.description),
    inside: (n, group) => {
      for (let p = byId.get(n.parentId); p; p = byId.get(p.parentId)) if (p === group) return true;
      return false;
    },
  };
}


async function surfaceHash(page, w) {
  return page.evaluate(surfaceHashInPage, w);
}

// Chromium hands moves of a finger to the page at frame times.
async function frame(page) {
  await page.evaluate(twoFramesInPage);
}

async function canvasBox(page, w) {
  return page.locator(`${win(w)} [data-part="surface"]`).boundingBox();
}

async function readouts(page) {
  return page.evaluate(lensReadoutsInPage);
}

const counts = {readouts: [0, 0], surface: [0, 0], elips: [0, 0]};

// One focal press and a drag over the manifest's tips, by mouse or by touch.
async function lensDrag(page, f, touch) {
  await page.click(ctl('Lens', 'btReset'));
  const box = await canvasBox(page, 'Lens');
  // A quarter of a pixel in: the surface's pixel x, y whether the page
  // rounds the pointer's place to the nearest (as it does, as the desktop
  // does) or takes the pixel it lies in (as the page first did).
  const at = (x, y) => ({x: box.x + x + 0.25, y: box.y + y + 0.25});
  const cdp = touch ? await page.context().newCDPSession(page) : null;
  const touchAt = (type, p) => cdp.send('Input.dispatchTouchEvent', {type, touchPoints: type === 'touchEnd' ? [] : [{x: p.x, y: p.y, id: 1}]});
  const press = at(lensX + f, pressY);
  if (touch) await touchAt('touchStart', press);
  else {
    await page.mouse.move(press.x, press.y);
    await page.mouse.down();
  }
  let last = press;
  for (const [tx, ty] of tipsOf(f)) {
    const x = lensX - tx, y = axisY - ty;
    if (x < 0 || x >= box.width || y < 0 || y >= box.height) continue;
    last = at(x, y);
    if (touch) await touchAt('touchMove', last);
    else await page.mouse.move(last.x, last.y);
    await frame(page);
    const key = `lens f ${f} tip ${tx} ${ty}`;
    const got = await readouts(page);
    const want = manifest.get(key + '\treadouts');
    ++counts.readouts[0];
    if (!check(got === want, `${touch ? 'touch ' : ''}${key} readouts: page ${got}, desktop ${want}`)) ++counts.readouts[1];
    const hash = await surfaceHash(page, 'Lens');
    const wantHash = manifest.get(key + '\tsurface-outside-labels');
    ++counts.surface[0];
    if (!check(hash === wantHash, `${touch ? 'touch ' : ''}${key} surface outside labels: page ${hash}, desktop ${wantHash}`)) ++counts.surface[1];
  }
  // Captured: a drag on beyond the window's left edge still reaches the bench.
  const before = await readouts(page);
  const outside = {x: box.x - 40, y: box.y + axisY - 10};
  if (touch) await touchAt('touchMove', outside);
  else await page.mouse.move(outside.x, outside.y);
  await frame(page);
  check((await readouts(page)) !== before, `${touch ? 'touch ' : ''}f ${f}: a drag outside the window moves the object`);
  if (touch) await touchAt('touchEnd', outside);
  else await page.mouse.up();
}

// --- The launcher, the lens bench against the desktop build, the error box.
{
  const {page, requests, close} = await open('en-US');
  const order = await page.evaluate(() => [...document.querySelectorAll('.optica-window')].map((w) => w.dataset.name));
  check(JSON.stringify(order) === '["Ppl","Lens","Elips"]', 'windows in the desktop order: ' + order);
  const titles = {Ppl: 'Simulación de experimentos    ZOLT  1999', Lens: 'Lens',
                  Elips: 'Simulación de Elipsómetro     ZOLT Ver. 2002'};
  for (const [w, t] of Object.entries(titles))
    check(await page.textContent(`${win(w)} [data-part="title"]`) === t, `${w} title`);
  check(await page.isVisible(win('Ppl')) && !(await page.isVisible(win('Lens'))) && !(await page.isVisible(win('Elips'))),
        'only the launcher shown at start');
  check(!(await page.isVisible('#optica-no-wasm')), 'with WebAssembly no note of its absence');
  const sizes = {Ppl: [427, 273], Lens: [787, 334], Elips: [658, 565]};
  for (const [w, [cw, ch]] of Object.entries(sizes)) {
    const s = await page.evaluate((w) => { const c = document.querySelector(`[data-name="${w}"] [data-part="surface"]`); return [c.width, c.height, parseInt(c.style.width, 10), parseInt(c.style.height, 10)]; }, w);
    check(JSON.stringify(s) === JSON.stringify([cw, ch, cw, ch]), `${w} surface ${s}, want ${cw} x ${ch}`);
  }
  check(await page.textContent(ctl('Ppl', 'Button1')) === 'Fin', 'Fin caption');
  check(await page.evaluate(() => document.querySelector('[data-name="Ppl"] [data-name="sbLente"] img').naturalWidth > 0), 'the lens picture is shown');
  if (shots) await page.screenshot({path: path.join(shots, 'launcher.png')});

  // The lens window by its picture.
  await page.click(ctl('Ppl', 'sbLente'));
  check(await page.isVisible(win('Lens')), 'the lens picture opens the bench');
  await lensDrag(page, -300, false);
  await lensDrag(page, 37, false);
  if (shots) await page.screenshot({path: path.join(shots, 'lens.png')});
  await lensDrag(page, 100, true);
  if (shots) await page.screenshot({path: path.join(shots, 'lens-touch.png')});
  const kept = await readouts(page);
  await page.click(ctl('Lens', 'Button1')); // Regresa
  check(!(await page.isVisible(win('Lens'))), '"Regresa" hides the bench');
  await page.click(ctl('Ppl', 'sbLente'));
  check((await readouts(page)) === kept, 'the bench comes back with its readouts');
  await page.click(ctl('Lens', 'Button1'));

  // The ellipsometer: "Solo Polarizador" with a bad angle, the box, OK, and on.
  await page.click(ctl('Ppl', 'sbPolar'));
  check(await page.isVisible(win('Elips')), 'the polarizer picture opens the ellipsometer');
  await page.fill(ctl('Elips', 'edAngPol'), 'abc');
  await page.click(ctl('Elips', 'btPolar'));
  const box = page.locator('dialog[data-part="error"]');
  check(await box.evaluate((d) => d.open), 'the error box is open');
  check(await box.textContent() === "'abc' is not a valid floating point value.", 'the error message: ' + await box.textContent());
  check(await box.getAttribute('aria-label') === 'optica', 'the box titled optica');
  // Modal: a click on a window behind it does nothing.
  await page.click(ctl('Elips', 'btPolar'), {force: true, timeout: 2000}).catch(() => {});
  check(await page.evaluate(() => document.querySelectorAll('dialog[open]').length) === 1, 'one box at a time');
  if (shots) await page.screenshot({path: path.join(shots, 'error.png')});
  await box.locator('input').click();
  check(!(await box.evaluate((d) => d.open)), 'OK closes the box');
  // More bad input, each its exact message (a point is this locale's separator, not a comma).
  for (const [edit, text, button, message] of [
    ['edEy', '', 'btPolar', "'' is not a valid floating point value."],
    ['edEx', '1E400', 'btPolRet', 'Floating point overflow.'],
    ['edEx', '1,5', 'btPolar', "'1,5' is not a valid floating point value."],
    ['edAngRet', ' 4 5', 'btRetarda', "' 4 5' is not a valid floating point value."]]) {
    const before = {edEx: '1', edEy: '1', edFase: '0', edAngPol: '45', edRetar: '90', edAngRet: '90'};
    for (const [e, v] of Object.entries(before)) await page.fill(ctl('Elips', e), v);
    await page.fill(ctl('Elips', edit), text);
    await page.click(ctl('Elips', button));
    check(await box.evaluate((d) => d.open) && (await box.textContent()) === message,
          `${edit} "${text}" with ${button}: ${await box.textContent()}`);
    await box.locator('input').click();
  }
  await page.fill(ctl('Elips', 'edEx'), '1.5');
  await page.fill(ctl('Elips', 'edEy'), '1');
  await page.fill(ctl('Elips', 'edAngRet'), '90');
  await page.fill(ctl('Elips', 'edAngPol'), '45');
  await page.click(ctl('Elips', 'btPolar'));
  check(!(await box.evaluate((d) => d.open)), 'a good run after the error: no box');
  check(await page.textContent(ctl('Elips', 'etS0e')) === '    3.25', 'Stokes S0 in after a run with 1.5: ' + JSON.stringify(await page.textContent(ctl('Elips', 'etS0e'))));
  // The three experiments over a table of fields and elements: the readouts
  // equal to the desktop build's manifest for the same fields.
  for (const {values, button, key} of elipsRows()) {
    for (const [edit, value] of Object.entries(values)) await page.fill(ctl('Elips', edit), value);
    await page.click(ctl('Elips', button));
    const got = await page.evaluate(elipsReadoutsInPage);
    const want = manifest.get(key + '\treadouts');
    ++counts.elips[0];
    if (!check(got === want, `${key}: page ${got}, desktop ${want}`)) ++counts.elips[1];
  }
  const l20 = await page.textContent(ctl('Elips', 'Label20'));
  await page.waitForTimeout(600); // the 100 ms timer animates the trace
  check((await page.textContent(ctl('Elips', 'Label20'))) !== l20, 'the timer ticks: Label20 ' + l20);
  if (shots) await page.screenshot({path: path.join(shots, 'elips.png')});

  // The keys: Alt+R is "Regresa" in the front window, Alt+L and Alt+E open
  // the experiments from the launcher, Alt+F is "Fin", here with the bench
  // shown behind the launcher.
  const s0 = await page.textContent(ctl('Elips', 'etS0s'));
  await page.fill(ctl('Elips', 'edFase'), '12.5');
  await page.keyboard.press('Alt+KeyR');
  check(!(await page.isVisible(win('Elips'))), 'Alt+R hides the ellipsometer');
  await page.keyboard.press('Alt+KeyE');
  check(await page.isVisible(win('Elips')) && (await page.textContent(ctl('Elips', 'etS0s'))) === s0 &&
        (await page.inputValue(ctl('Elips', 'edFase'))) === '12.5', 'Alt+E shows it again, its readouts and fields kept');
  // The title bar's close button runs the window's close handler: hidden, not destroyed.
  await page.click(`${win('Elips')} [data-part="close"]`);
  check(!(await page.isVisible(win('Elips'))), 'the close button hides the ellipsometer');
  await page.keyboard.press('Alt+KeyE');
  check((await page.inputValue(ctl('Elips', 'edFase'))) === '12.5', 'closed and shown again, its fields kept');
  await page.keyboard.press('Alt+KeyR');
  await page.keyboard.press('Alt+KeyL');
  { const v = await page.isVisible(win('Lens')), r = await readouts(page); check(v && r === kept, 'Alt+L shows the bench, its readouts kept (' + v + ' ' + r + ' / ' + kept + ')'); }
  await page.keyboard.press('Alt+KeyR');
  await page.keyboard.press('Alt+KeyL');
  // "Fin": the page says the program has ended and nothing answers.
  // The bench moved away by its title bar, uncovering the launcher.
  const bar = await page.locator(`${win('Lens')} [data-part="title"]`).boundingBox();
  await page.mouse.move(bar.x + 5, bar.y + 5);
  await page.mouse.down();
  await page.mouse.move(bar.x + 5, bar.y + 355, {steps: 5});
  await page.mouse.up();
  const moved = await page.locator(`${win('Lens')} [data-part="title"]`).boundingBox();
  check(moved.y - bar.y === 350 && moved.x === bar.x, 'the bench moved by its title bar');
  await page.click(`${win('Ppl')} [data-part="title"]`); // the launcher to the front
  await page.keyboard.press('Alt+KeyF');
  check(await page.isVisible('#optica-ended') && !(await page.isVisible(win('Ppl'))), '"Fin" ends the program');
  await page.mouse.click(10, 10);
  await page.keyboard.press('Alt+KeyL');
  check(await page.evaluate(() => [...document.querySelectorAll('.optica-window')].every((w) => w.hidden)),
        'nothing answers after the end');
  check(requests.length === 0, 'no request beyond the file: ' + requests.join(' '));
  await close();
}

// --- The browser's first language Spanish: a comma in what is read and shown.
{
  const {page, close} = await open('es-ES');
  await page.click(ctl('Ppl', 'sbPolar'));
  // Chromium's accessibility tree through the protocol: Spanish names and
  // roles, the edit boxes inside their groups, the drawings as regions that take their keys.
  const ax = await axTree(page);
  for (const [role, name, description] of [
    ['button', 'Banco de lente delgada', 'Banco de lente delgada (Alt+L)'], ['button', 'Elipsómetro', null],
    ['button', 'Solo Polarizador', null], ['group', 'Campo incidente', null],
    ['textbox', 'Ex', 'amplitud del campo incidente en x'],
    ['toolbar', 'Panel del campo incidente', 'Campo incidente. El panel está vacío, no hay ningún experimento en curso.'],
    ['dialog', 'Simulación de Elipsómetro ZOLT Ver. 2002', null]]) {
    const node = ax.find(role, name);
    check(node && (description === null || ax.description(node) === description),
          `accessible ${role} "${name}"` + (node ? ` described "${ax.description(node)}"` : ' missing'));
  }
  const ex = ax.find('textbox', 'Ex');
  check(ex && ax.inside(ex, ax.find('group', 'Campo incidente')), 'the edit box Ex inside the group "Campo incidente"');
  await page.fill(ctl('Elips', 'edEx'), '0,5');
  await page.click(ctl('Elips', 'btPolar'));
  check(await page.textContent(ctl('Elips', 'etS0e')) === '    1,25', 'es: S0 with a comma: ' + await page.textContent(ctl('Elips', 'etS0e')));
  check(await page.textContent(ctl('Elips', 'etExR')) === '    0,75', 'es: Ex out with a comma');
  // After a run, one polite announcement of the outgoing Stokes vector and field.
  await page.waitForFunction(() => document.getElementById('optica-live').textContent !== '', null,
                             {timeout: 5000}).catch(() => {});
  check(await page.getAttribute('#optica-live', 'aria-live') === 'polite' &&
        await page.textContent('#optica-live') ===
        'Stokes de salida S0 1,13 S1 0,00 S2 1,13 S3 0,00 y campo resultante Ex 0,75 Ey 0,75 fase 0,00 grados',
        'es: the announcement after a run: ' + await page.textContent('#optica-live'));
  await page.fill(ctl('Elips', 'edEx'), '0.5');
  await page.click(ctl('Elips', 'btPolar'));
  check(await page.textContent('dialog[data-part="error"]') === "'0.5' is not a valid floating point value.", 'es: a point is refused');
  // For screen readers: a dialog named optica whose text is the message, not
  // described by it too (Orca would say it twice) nor an alert (Orca says
  // an alert dialog each time Chromium adds it to the tree).
  const boxAx = await axTree(page);
  const box = boxAx.find('dialog', 'optica');
  const message = boxAx.find('StaticText', "'0.5' is not a valid floating point value.");
  check(box !== undefined && message !== undefined && boxAx.inside(message, box) && boxAx.description(box) === '' &&
        !boxAx.find('alertdialog', 'optica'), 'the error box a dialog named optica, its text the message, for screen readers');
  await page.locator('dialog[data-part="error"] input').click();
  await page.fill(ctl('Elips', 'edEx'), '1E200');
  await page.click(ctl('Elips', 'btPolar'));
  check(await page.textContent('dialog[data-part="error"]') === 'Floating point overflow.', 'es: 1E200 overflows its square');
  check(await page.evaluate(() => document.documentElement.lang) === 'es', 'the document in Spanish');
  await page.locator('dialog[data-part="error"] input').click();
  // Tab goes by the layout's chain, edit boxes in group boxes and buttons
  // outside them alike (the desktop's order), then the drawings, and round.
  await page.evaluate(() => document.activeElement.blur());
  const elipsChain = [], unselected = [];
  for (let i = 0; i < 14; ++i) {
    await page.keyboard.press('Tab');
    const at = await page.evaluate(() => {
      const e = document.activeElement;
      return {name: e.dataset.name, whole: e.tagName !== 'INPUT' || (e.selectionStart === 0 && e.selectionEnd === e.value.length)};
    });
    elipsChain.push(at.name);
    if (!at.whole) unselected.push(at.name);
  }
  // As on the desktop, Tab into an edit box leaves its whole value selected.
  check(unselected.length === 0, 'Tab selects each edit box\'s whole value: not in ' + unselected.join(' '));
  check(elipsChain.join(' ') === 'edEx edEy edFase edAngPol edAngRet edRetar btPolar btRetarda Button1 btPolRet ' +
        'areaIn areaOut areaTrace edEx', 'Tab round the ellipsometer: ' + elipsChain.join(' '));
  await page.keyboard.press('Shift+Tab');
  check(await page.evaluate(() => document.activeElement.dataset.name) === 'areaTrace', 'Shift+Tab goes back');
  await page.keyboard.press('Alt+KeyR');

  // The bench from the keyboard: the window shown takes the focus on its first
  // control, Tab goes round "Regresa", "Reset Datos" and the bench; Shift+Right twice moves the keyboard's pointer 20 pixels right
  // of the lens, Enter sets the focus there, Left and Up drag the object tip;
  // once the keys stop, one polite announcement of the new image.
  await page.keyboard.press('Alt+KeyL');
  const active = () => page.evaluate(() => document.activeElement.dataset.name || document.activeElement.getAttribute('aria-label'));
  // Once the window is laid out.
  await page.waitForFunction(() => document.activeElement.closest('[data-name="Lens"]') &&
                             document.activeElement.dataset.name !== 'Lens', null, {timeout: 2000}).catch(() => {});
  const chain = [await active()];
  for (let i = 0; i < 3; ++i) {
    await page.keyboard.press('Tab');
    chain.push(await active());
  }
  check(JSON.stringify(chain) === '["Button1","btReset","Banco óptico","Button1"]', 'Tab round the bench window: ' + chain);
  await page.keyboard.press('Shift+Tab');
  await page.keyboard.press('Shift+ArrowRight');
  await page.keyboard.press('Shift+ArrowRight');
  await page.keyboard.press('Enter');
  check(await page.textContent(ctl('Lens', 'btFoco')) === 'Dist. Focal =20', 'Enter sets the focus at the pointer: ' + await page.textContent(ctl('Lens', 'btFoco')));
  await page.keyboard.press('ArrowLeft');
  await page.keyboard.press('ArrowUp');
  check((await readouts(page)) === '-19|    9,74|1|    0,51', 'the keys drag the object: ' + await readouts(page));
  await page.waitForFunction(() => document.getElementById('optica-live').textContent.startsWith('Lente'), null,
                             {timeout: 5000}).catch(() => {});
  const said = await page.textContent('#optica-live');
  check(said === 'Lente convergente, distancia focal 20 píxeles. Objeto a 19 píxeles a la derecha de la lente, altura 1 píxel. ' +
        'Imagen real, con rayos rojos, no invertida y reducida, a 9,74 píxeles a la derecha de la lente, altura 0,51 píxeles. Aumento 0,51.',
        'the announcement after the keys: ' + said);
  const described = await page.getAttribute(`${win('Lens')} .optica-area`, 'aria-description');
  check(described === said + ' Punta del objeto a 19 píxeles a la derecha de la lente y 1 píxel por encima del eje.',
        'the bench described: ' + described);
  await close();
}

// --- "Fin" from every state of the other two windows: never opened, shown,
// hidden again; the page ends at once each time.
{
  const {page, close} = await open('en-US');
  const states = ['never', 'shown', 'hidden'];
  for (const lens of states)
    for (const elips of states) {
      await page.reload();
      await page.waitForSelector('[data-name="Elips"] [data-part="surface"]', {state: 'attached'});
      for (const [key, state] of [['L', lens], ['E', elips]]) {
        if (state === 'never') continue;
        await page.keyboard.press('Alt+Key' + key);
        if (state === 'hidden') await page.keyboard.press('Alt+KeyR');
      }
      // The launcher's "Fin" button, whatever covers it.
      await page.evaluate(() => document.querySelector('[data-name="Ppl"] [data-name="Button1"]').click());
      check(await page.isVisible('#optica-ended') &&
            await page.evaluate(() => [...document.querySelectorAll('.optica-window')].every((w) => w.hidden)),
            `"Fin" with the bench ${lens} and the ellipsometer ${elips}`);
    }
  // The launcher's close button ends the program as "Fin" does.
  await page.reload();
  await page.waitForSelector('[data-name="Elips"] [data-part="surface"]', {state: 'attached'});
  await page.click(`${win('Ppl')} [data-part="close"]`);
  check(await page.isVisible('#optica-ended'), "the launcher's close button ends the program");
  await close();
}

// --- 200 ticks of the 100 ms timer on the page's clock (Playwright's, which
// runs the page's timers as time is let go by): the two counters and the
// surface (the field panels and the trace) every ten ticks equal to the
// desktop's manifest for the same run.
{
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'optica-web-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath(), headless: true, locale: 'en-US', offline: true,
    args: chromiumArgs});
  const page = context.pages()[0] || await context.newPage();
  await page.clock.install({time: 0});
  await page.goto(url);
  for (let i = 0; i < 200 && !(await page.$('[data-name="Elips"] [data-part="surface"]')); ++i)
    await page.clock.runFor(10);
  // From here the page's time moves only as the test lets it: a slow step of
  // the test (reading a surface back) must not count as ticks.
  await page.clock.pauseAt(await page.evaluate(() => Date.now() + 1000));
  await page.click(ctl('Ppl', 'sbPolar'));
  const values = {edEx: '1', edEy: '0', edFase: '0', edAngPol: '0', edRetar: '90', edAngRet: '45'};
  for (const [edit, value] of Object.entries(values)) await page.fill(ctl('Elips', edit), value);
  await page.click(ctl('Elips', 'btPolar'));
  let ticks = [0, 0], traces = [0, 0];
  for (let tick = 1; tick <= 200; ++tick) {
    await page.clock.runFor(100);
    if (tick % 10 !== 0) continue;
    const key = `elips polarizer 1 0 0 0 90 45 tick ${tick}`;
    const got = (await page.textContent(ctl('Elips', 'Label20'))) + '|' + (await page.textContent(ctl('Elips', 'Label21')));
    ++ticks[0];
    if (!check(got === manifest.get(key + '\treadouts'), `${key}: page ${got}, desktop ${manifest.get(key + '\treadouts')}`)) ++ticks[1];
    // The field panels and the trace as drawn so far, outside the labels' cells.
    const hash = await surfaceHash(page, 'Elips');
    const want = manifest.get(key + '\tsurface-outside-labels');
    ++traces[0];
    if (!check(hash === want, `${key} surface outside labels: page ${hash}, desktop ${want}`)) ++traces[1];
  }
  counts.ticks = ticks;
  counts.traces = traces;
  await context.close();
  fs.rmSync(profile, {recursive: true, force: true});
}

// --- A screen of device scale 2 (zoom_test.mjs does the browser's own zoom
// by its keys): the same readouts and surface for the same places on the
// picture, the surface shown with whole pixels (each of its pixels outside
// the graphic labels' cells a 2 x 2 block of the screen's, of its colour)
// and the labels' captions drawn anew (their cells not made of blocks).
{
  const {page, close} = await open('en-US', {}, 2);
  await page.click(ctl('Ppl', 'sbLente'));
  await lensDrag(page, -151, false);
  const shot = await page.locator(`${win('Lens')} [data-part="surface"]`).screenshot();
  const blocks = await page.evaluate(async (png) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + png;
    await img.decode();
    const g = new OffscreenCanvas(img.width, img.height).getContext('2d');
    g.drawImage(img, 0, 0);
    const shown = g.getImageData(0, 0, img.width, img.height).data;
    const canvas = document.querySelector('[data-name="Lens"] [data-part="surface"]');
    const px = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    // The page's own controls lie above the surface: left out.
    const over = [...document.querySelectorAll('[data-name="Lens"] button, [data-name="Lens"] input')]
      .map((el) => [el.offsetLeft, el.offsetTop, el.offsetWidth, el.offsetHeight]);
    const cells = [...document.querySelectorAll('[data-name="Lens"] .optica-label')]
      .map((el) => [parseInt(el.style.left, 10), parseInt(el.style.top, 10), parseInt(el.style.width, 10) || 0,
                    parseInt(el.style.height, 10) || 0, el.textContent.trim()]);
    const within = (x, y, [l, t, w, h]) => x >= l && x < l + w && y >= t && y < t + h;
    const covered = (x, y) => over.some((r) => within(x, y, r)) || cells.some((r) => within(x, y, r));
    let different = 0;
    if (img.width !== 2 * canvas.width || img.height !== 2 * canvas.height) return [-1, []];
    for (let y = 0; y < img.height; ++y)
      for (let x = 0; x < img.width; ++x) {
        if (covered(x >> 1, y >> 1)) continue;
        const s = 4 * ((y >> 1) * canvas.width + (x >> 1)), d = 4 * (y * img.width + x);
        if (shown[d] !== px[s] || shown[d + 1] !== px[s + 1] || shown[d + 2] !== px[s + 2]) ++different;
      }
    // The cells of the captions with numbers (the readouts, the focal
    // distance): some 2 x 2 block of more than one colour.
    const blocky = cells.filter(([l, t, w, h, text]) => /\d/.test(text)).filter(([l, t, w, h]) => {
      for (let y = 2 * t; y < 2 * (t + h); y += 2)
        for (let x = 2 * l; x < 2 * (l + w); x += 2) {
          const a = 4 * (y * img.width + x);
          for (const d of [a + 4, a + 4 * img.width, a + 4 * img.width + 4])
            if (shown[d] !== shown[a] || shown[d + 1] !== shown[a + 1] || shown[d + 2] !== shown[a + 2]) return false;
        }
      return true;
    }).map((c) => c[4]);
    return [different, blocky];
  }, shot.toString('base64'));
  check(blocks[0] === 0, `200 %: the surface shown as 2 x 2 blocks of its pixels outside the labels (${blocks[0]} screen pixels different)`);
  check(blocks[1].length === 0, `200 %: the readouts' captions drawn anew, not enlarged: ${blocks[1].join(', ')}`);
  if (shots) fs.writeFileSync(path.join(shots, 'lens-200.png'), shot);
  await close();
}

// --- Served as a plain static file (over http on 127.0.0.1) it starts the same.
{
  const server = await servePage(page_);
  const browser = await chromium.launch({executablePath: chromiumPath(), headless: true,
    args: chromiumArgs});
  const page = await browser.newPage();
  await page.goto(`http://127.0.0.1:${server.address().port}/optica.html`);
  await page.waitForSelector('[data-name="Elips"] [data-part="surface"]', {state: 'attached'});
  check(await page.isVisible(win('Ppl')) && await page.textContent(`${win('Ppl')} [data-part="title"]`) ===
        'Simulación de experimentos    ZOLT  1999', 'served over http: the launcher');
  await browser.close();
  server.close();
}

// --- Without WebAssembly (V8 without its compilers, --js-flags=--jitless, has
// none): the page says in Spanish what is missing and what to do.
{
  const browser = await chromium.launch({executablePath: chromiumPath(), headless: true,
                                         args: [...chromiumArgs, '--js-flags=--jitless']});
  const page = await browser.newPage();
  await page.goto(url);
  check(await page.evaluate(() => typeof WebAssembly) === 'undefined', 'jitless: no WebAssembly in the page');
  const note = (await page.isVisible('#optica-no-wasm')) && await page.textContent('#optica-no-wasm');
  check(note && note.includes('le falta WebAssembly') && note.includes('versión actual de Chromium, Firefox o Safari'),
        'without WebAssembly the page says what is missing and what to do: ' + note);
  if (shots) await page.screenshot({path: path.join(shots, 'no-wasm.png')});
  await browser.close();
}

console.log(`lens readouts: ${counts.readouts[1]} different of ${counts.readouts[0]}; ` +
            `lens surface outside labels: ${counts.surface[1]} different of ${counts.surface[0]}; ` +
            `ellipsometer readouts: ${counts.elips[1]} different of ${counts.elips[0]}; ` +
            `timer counters: ${counts.ticks[1]} different of ${counts.ticks[0]}; ` +
            `ellipsometer surfaces over the ticks, outside labels: ${counts.traces[1]} different of ${counts.traces[0]}`);
finish();
