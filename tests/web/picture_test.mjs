// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
// The drawing as a picture for a worksheet, in Debian's Chromium with real
// input events: Ctrl+C puts each experiment's surface on the clipboard as a
// PNG (read back through the Clipboard API), the drawing's menu copies or
// saves it under a Spanish file name, a page whose browser refuses the
// clipboard says so and offers the file, and printing puts the front window
// alone on one page.
//   node picture_test.mjs PAGE MANIFEST
// MANIFEST: the desktop build's identity manifest: the pictures' surfaces
// outside the graphic labels' cells are the desktop's.
import fs from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { openPage, servePage } from './chromium.mjs';
import { check, finish, readManifest, lensX, axisY, pressY, surfaceHashInPage, lensReadoutsInPage,
         twoFramesInPage, win, ctl } from './manifest.mjs';

const [page_, manifestFile] = process.argv.slice(2);
if (!page_ || !manifestFile) {
  console.error('usage: picture_test.mjs PAGE MANIFEST');
  process.exit(2);
}
const url = pathToFileURL(path.resolve(page_)).href;
const manifest = readManifest(manifestFile);

// In the page: how many pixels of a PNG (the clipboard's blob, or base64
// text) differ from window w's surface as the page shows it; -1 when the
// sizes differ. The picture's size too.
async function differFromSurface([w, png]) {
  let blob = null;
  if (png === null) {
    for (const item of await navigator.clipboard.read())
      if (item.types.includes('image/png')) blob = await item.getType('image/png');
    if (!blob) return {size: 'no image/png on the clipboard', differ: -1};
  } else blob = new Blob([Uint8Array.from(atob(png), (c) => c.charCodeAt(0))], {type: 'image/png'});
  const image = await createImageBitmap(blob, {colorSpaceConversion: 'none', premultiplyAlpha: 'none'});
  const g = new OffscreenCanvas(image.width, image.height).getContext('2d');
  g.drawImage(image, 0, 0);
  const got = g.getImageData(0, 0, image.width, image.height).data;
  const canvas = document.querySelector(`[data-name="${w}"] [data-part="surface"]`);
  const size = image.width + 'x' + image.height;
  if (image.width !== canvas.width || image.height !== canvas.height) return {size, differ: -1};
  const want = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
  let differ = 0;
  for (let i = 0; i < want.length; i += 4)
    if (got[i] !== want[i] || got[i + 1] !== want[i + 1] || got[i + 2] !== want[i + 2] || got[i + 3] !== 255) ++differ;
  return {size, differ};
}

// Before each copy: nothing on the clipboard but a text.
async function clearClipboard(page) {
  await page.evaluate(() => navigator.clipboard.writeText('nada'));
}

// The picture is written once encoded, a moment after the key: asked again
// for up to two seconds (of the test's time: the page's clock may be held).
async function clipboardPicture(page, w) {
  let got;
  for (let i = 0; i < 40; ++i) {
    got = await page.evaluate(differFromSurface, [w, null]);
    if (got.differ >= 0 || got.size !== 'no image/png on the clipboard') break;
    await page.waitForTimeout(50);
  }
  return got;
}

// What act makes the page save; a note of its own when it saves nothing.
async function download(page, act) {
  const [saved] = await Promise.all([page.waitForEvent('download', {timeout: 15000}).catch(() => null), act().catch(() => {})]);
  return saved || {suggestedFilename: () => '(nothing saved)', path: async () => null};
}

async function downloadedPicture(page, w, saved) {
  const file = await saved.path();
  if (!file) return {size: 'no file', differ: -1};
  return page.evaluate(differFromSurface, [w, fs.readFileSync(file).toString('base64')]);
}

// The bench: a focal press f right of the lens and a drag to the manifest's tip (2f, 45),
// a quarter of a pixel in (the page rounds the pointer to the nearest pixel).
async function benchAt(page, f) {
  await page.click(ctl('Lens', 'btReset'));
  const box = await page.locator(`${win('Lens')} [data-part="surface"]`).boundingBox();
  await page.mouse.move(box.x + lensX + f + 0.25, box.y + pressY + 0.25);
  await page.mouse.down();
  for (const [x, y] of [[lensX - f, axisY - 20], [lensX - 2 * f, axisY - 45]]) {
    await page.mouse.move(box.x + x + 0.25, box.y + y + 0.25);
    await page.evaluate(twoFramesInPage);
  }
  await page.mouse.up();
  const key = `lens f ${f} tip ${2 * f} 45`;
  check(await page.evaluate(lensReadoutsInPage) === manifest.get(key + '\treadouts'), key + ': the readouts');
  check(await page.evaluate(surfaceHashInPage, 'Lens') === manifest.get(key + '\tsurface-outside-labels'),
        key + ': the surface outside the labels is the desktop\'s');
  return box;
}

// --- Ctrl+C, the menu, the keyboard's way to the menu, an edit box's own copy.
{
  const {page, context, close} = await openPage(url, 'en-US');
  await context.grantPermissions(['clipboard-read', 'clipboard-write']);
  await page.clock.install();
  await page.click(ctl('Ppl', 'sbLente'));
  const box = await benchAt(page, 100);
  await clearClipboard(page);
  await page.keyboard.press('Control+KeyC');
  let got = await clipboardPicture(page, 'Lens');
  check(got.size === '787x334' && got.differ === 0, `lens: Ctrl+C puts the surface on the clipboard (${got.size}, ${got.differ} pixels different)`);

  // The drawing's menu by the right button, over the bench once it is drawn.
  await clearClipboard(page);
  await page.mouse.click(box.x + 700, box.y + 300, {button: 'right'});
  const menu = page.locator('#optica-menu');
  const items = () => menu.locator('[role="menuitem"]').allTextContents();
  check(await menu.isVisible() && JSON.stringify(await items()) === '["Copiar imagen","Guardar imagen como optica-lente.png"]',
        'lens: the drawing\'s menu offers copying and saving: ' + JSON.stringify(await items()));
  const saved = await download(page, () => menu.getByText('Guardar imagen como').click());
  check(saved.suggestedFilename() === 'optica-lente.png', 'lens: saved as ' + saved.suggestedFilename());
  got = await downloadedPicture(page, 'Lens', saved);
  check(got.size === '787x334' && got.differ === 0, `lens: the file saved is the surface (${got.size}, ${got.differ} different)`);
  check(!(await menu.isVisible()), 'the menu closes once an item is chosen');
  await page.mouse.click(box.x + 700, box.y + 300, {button: 'right'});
  await menu.getByText('Copiar imagen').click();
  got = await clipboardPicture(page, 'Lens');
  check(got.differ === 0, `lens: "Copiar imagen" copies the surface (${got.size}, ${got.differ} different)`);
  check(await page.evaluate(lensReadoutsInPage) === manifest.get('lens f 100 tip 200 45\treadouts'),
        'the right presses and the menu leave the bench as it was');
  // From the keyboard: the menu key on the bench (Shift+F10), Escape back to it.
  await page.focus(`${win('Lens')} .optica-area`);
  await page.keyboard.press('Shift+F10');
  check(await menu.isVisible(), 'Shift+F10 on the bench opens its menu');
  await page.keyboard.press('Escape');
  check(!(await menu.isVisible()) && await page.evaluate(() => document.activeElement.classList.contains('optica-area')),
        'Escape closes the menu, the bench keeps the focus');

  // The ellipsometer, animated: the picture is the surface of the moment the
  // key was pressed (the page's clock held, so that the surface stays).
  await page.keyboard.press('Alt+KeyR');
  await page.click(ctl('Ppl', 'sbPolar'));
  await page.clock.pauseAt(await page.evaluate(() => Date.now() + 1000));
  const values = {edEx: '1', edEy: '0', edFase: '0', edAngPol: '0', edRetar: '90', edAngRet: '45'};
  for (const [edit, value] of Object.entries(values)) await page.fill(ctl('Elips', edit), value);
  await page.click(ctl('Elips', 'btPolar'));
  await page.clock.runFor(1000);
  const tick = 'elips polarizer 1 0 0 0 90 45 tick 10';
  check(await page.evaluate(surfaceHashInPage, 'Elips') === manifest.get(tick + '\tsurface-outside-labels'),
        tick + ': the surface outside the labels is the desktop\'s');
  // With an edit box focused and nothing selected in it, Ctrl+C is the window's.
  await page.focus(ctl('Elips', 'edEx'));
  await page.keyboard.press('End');
  await clearClipboard(page);
  await page.keyboard.press('Control+KeyC');
  got = await clipboardPicture(page, 'Elips');
  check(got.size === '658x565' && got.differ === 0, `ellipsometer: Ctrl+C in an edit box with nothing selected copies the surface (${got.size}, ${got.differ} different)`);
  // Text selected in the box: Ctrl+C copies the text, as on the desktop.
  await page.fill(ctl('Elips', 'edFase'), '12,5');
  await page.focus(ctl('Elips', 'edFase'));
  await page.keyboard.press('Control+KeyA');
  await page.keyboard.press('Control+KeyC');
  const copied = await page.evaluate(async () => {
    const items = await navigator.clipboard.read();
    return [items.flatMap((i) => i.types).join(' '), await navigator.clipboard.readText()];
  });
  check(copied[1] === '12,5' && !copied[0].includes('image/png'), 'text selected in a box: Ctrl+C copies the text: ' + copied);
  await page.click(`${win('Elips')} [data-part="title"]`);
  await page.mouse.click(...(await (async () => {
    const b = await page.locator(`${win('Elips')} [data-part="surface"]`).boundingBox();
    return [b.x + 300, b.y + 400];
  })()), {button: 'right'});
  check(JSON.stringify(await items()) === '["Copiar imagen","Guardar imagen como optica-elipsometro.png"]',
        'ellipsometer: its menu names its file: ' + JSON.stringify(await items()));
  await page.keyboard.press('Escape');
  // The launcher has no picture: no menu, and its Ctrl+C copies nothing.
  await page.keyboard.press('Alt+KeyR');
  const ppl = await page.locator(`${win('Ppl')} [data-part="surface"]`).boundingBox();
  await page.mouse.click(ppl.x + 200, ppl.y + 200, {button: 'right'});
  check(!(await menu.isVisible()), 'the launcher offers no picture menu');
  await close();
}

// --- The clipboard refused (a page served over plain http, not a secure
// context): one line says so, its link saves the picture.
{
  const server = await servePage(page_);
  // The machine's own address is a secure context: the page is asked for
  // under another name, which the browser resolves to it.
  const port = server.address().port;
  const {page, close} = await openPage(`http://optica.test:${port}/optica.html`, 'en-US',
                                       {offline: false, args: ['--host-resolver-rules=MAP optica.test 127.0.0.1',
                                                               '--disable-gpu', '--hide-scrollbars']});
  check(!(await page.evaluate(() => window.isSecureContext)), 'http://optica.test is not a secure context');
  await page.click(ctl('Ppl', 'sbLente'));
  await benchAt(page, 100);
  await page.keyboard.press('Control+KeyC');
  const note = page.locator('#optica-note');
  await note.waitFor({state: 'visible', timeout: 5000}).catch(() => {});
  check(await note.isVisible() && (await note.locator('span').textContent()) ===
        'El navegador no dejó copiar la imagen al portapapeles: guárdela como archivo.',
        'the refusal said in one line: ' + (await note.isVisible() ? await note.textContent() : '(no note)'));
  const link = note.locator('a');
  check(await link.textContent() === 'Guardar optica-lente.png', 'the note offers the file: ' + await link.textContent());
  const saved = await download(page, () => link.click({timeout: 5000}));
  check(saved.suggestedFilename() === 'optica-lente.png', 'the note saves optica-lente.png: ' + saved.suggestedFilename());
  const got = await downloadedPicture(page, 'Lens', saved);
  check(got.size === '787x334' && got.differ === 0, `the file the note saves is the surface (${got.size}, ${got.differ} different)`);
  await close();
  server.close();
}

// --- Printed: the front window whole, alone on one page.
{
  const {page, close} = await openPage(url, 'en-US');
  // The bench moved down by its title bar, out from under the ellipsometer.
  await page.click(ctl('Ppl', 'sbLente'));
  const bar = await page.locator(`${win('Lens')} [data-part="title"]`).boundingBox();
  await page.mouse.move(bar.x + 5, bar.y + 5);
  await page.mouse.down();
  await page.mouse.move(bar.x + 5, bar.y + 505, {steps: 5});
  await page.mouse.up();
  await page.click(ctl('Ppl', 'sbPolar'));
  await page.click(`${win('Lens')} [data-part="title"]`);
  const pages = (pdf) => (pdf.toString('latin1').match(/\/Type\s*\/Page[^s]/g) || []).length;
  for (const format of ['A4', 'Letter']) {
    const pdf = await page.pdf({format, preferCSSPageSize: true});
    check(pages(pdf) === 1, `${format}: the bench printed on ${pages(pdf)} page(s)`);
  }
  await page.emulateMedia({media: 'print'});
  const shown = await page.evaluate(() => [...document.querySelectorAll('.optica-window')]
    .filter((w) => getComputedStyle(w).display !== 'none').map((w) => w.dataset.name));
  check(JSON.stringify(shown) === '["Lens"]', 'printed: only the window in front: ' + shown);
  await page.emulateMedia({media: null});
  await page.click(`${win('Elips')} [data-part="title"]`);
  await page.emulateMedia({media: 'print'});
  const front = await page.evaluate(() => [...document.querySelectorAll('.optica-window')]
    .filter((w) => getComputedStyle(w).display !== 'none').map((w) => w.dataset.name));
  check(JSON.stringify(front) === '["Elips"]', 'printed after a click on the ellipsometer: ' + front);
  await page.emulateMedia({media: null});
  check(pages(await page.pdf({format: 'A4', preferCSSPageSize: true})) === 1, 'A4: the ellipsometer printed on one page');
  await close();
}

finish();
