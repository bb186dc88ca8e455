// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
// Presses on the graphic controls in the page, in Debian's Chromium, headless,
// with real mouse events (Playwright's driver):
//   node press_test.mjs PAGE MANIFEST
// MANIFEST: the desktop build's identity manifest, whose "press" entries name
// each point: on each of the lens window's hint controls, captions and
// readouts (its edge pixels and just outside), before the first press and
// after it, and on the ellipsometer's graphic labels. What the window shows
// and its surface outside the labels' cells must be the desktop's. Nothing
// over the bench has a title the browser would show as a tooltip.
import { chromium } from 'playwright-core';
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { check, finish, readManifest, surfaceHashInPage, twoFramesInPage, win, ctl } from './manifest.mjs';

const [page_, manifestFile] = process.argv.slice(2);
if (!page_ || !manifestFile) {
  console.error('usage: press_test.mjs PAGE MANIFEST');
  process.exit(2);
}
const manifest = readManifest(manifestFile);
const presses = (prefix) => [...manifest.keys()].filter((k) => k.startsWith(prefix) && k.endsWith('\tpress'))
  .map((k) => k.split('\t')[0]);
check(presses('lens press ').length > 0 && presses('elips press ').length > 0,
      'the desktop manifest has the presses (a build from before them has none)');

const browser = await chromium.launch({
  executablePath: execFileSync('sh', ['-c', 'command -v chromium'], {encoding: 'utf8'}).trim(), headless: true,
  args: ['--disable-gpu', '--no-first-run', '--disable-background-networking', '--force-device-scale-factor=1',
         '--hide-scrollbars']});
const page = await browser.newPage({locale: 'en-US', viewport: {width: 1600, height: 1000}});
page.on('pageerror', (e) => check(false, 'page error: ' + e.message));
await page.goto(pathToFileURL(path.resolve(page_)).href);
await page.waitForSelector('[data-name="Elips"] [data-part="surface"]', {state: 'attached'});

// Where a control lies in the page's client area: its own extent (a label's
// is its caption's, as this backend measures it).
const rectOf = (w, name) => page.evaluate(([w, name]) => {
  const e = document.querySelector(`[data-name="${w}"] [data-name="${name}"]`);
  return [e.offsetLeft, e.offsetTop, e.offsetWidth, e.offsetHeight];
}, [w, name]);
const within = ([l, t, width, height], x, y) => x >= l && x < l + width && y >= t && y < t + height;

// A press at a client point, a move with the button held, the release.
async function drag(w, [x0, y0], [x1, y1]) {
  const box = await page.locator(`${win(w)} [data-part="surface"]`).boundingBox();
  // A quarter inside the pixel: the same pixel floored or rounded.
  await page.mouse.move(box.x + x0 + 0.25, box.y + y0 + 0.25);
  await page.mouse.down();
  await page.mouse.move(box.x + x1 + 0.25, box.y + y1 + 0.25);
  await page.evaluate(twoFramesInPage);
  await page.mouse.up();
}

const counts = {same: 0, different: 0, extent: 0};
async function compare(w, key, got, wantKey = key) {
  const want = manifest.get(wantKey + '\tpress');
  const hash = await page.evaluate(surfaceHashInPage, w);
  const wantHash = manifest.get(wantKey + '\tpress-surface');
  if (check(got === want && hash === wantHash, `${key}: page ${got} ${hash}, desktop ${want} ${wantHash}`))
    ++counts.same;
  else
    ++counts.different;
}

await page.click(ctl('Ppl', 'sbLente'));
const bench = await page.locator(`${win('Lens')} [data-part="surface"]`).boundingBox();
const titled = await page.evaluate(([x0, y0]) => {
  const found = [];
  for (let y = 16; y < 150; y += 7)
    for (let x = 8; x < 795; x += 9)
      for (let e = document.elementFromPoint(x0 + x, y0 + y); e; e = e.parentElement)
        if (e.hasAttribute('title')) found.push(e.tagName + (e.dataset.name ? ' ' + e.dataset.name : ''));
  return [...new Set(found)];
}, [bench.x, bench.y]);
check(titled.length === 0, 'no title over the bench for the browser to show: ' + titled.join(', '));
check((await page.getAttribute(win('Lens'), 'aria-description') || '').startsWith('Con el teclado, Tab lleva al banco óptico.'),
      'the keys\' help is the bench window\'s description');

const inside = new Set(['top-left', 'top-right', 'bottom-left', 'bottom-right', 'centre']);
const shownLens = () => page.evaluate(() => ['btFoco', 'etSo', 'etSi', 'etHo', 'etHi']
  .map((n) => document.querySelector(`[data-name="Lens"] [data-name="${n}"]`).textContent).join('|'));
let dirty = true, last = '';
for (const key of presses('lens press ')) {
  const [, , state, name, place, x, y] = key.split(' ');
  // As the desktop's scenario leaves the window before each press; one
  // inside a control changed nothing.
  if (dirty || state !== last) {
    await page.click(ctl('Lens', 'btReset'));
    await drag('Lens', [502, 120], [300, 40]);
    await page.click(ctl('Lens', 'btReset'));
    await page.click(ctl('Lens', 'Button1'));
    await page.click(ctl('Ppl', 'sbLente'));
    if (state === 'after') await drag('Lens', [502, 120], [300, 40]);
  }
  const onPage = within(await rectOf('Lens', name), Number(x), Number(y));
  await drag('Lens', [Number(x), Number(y)], [250, 60]);
  if (onPage === inside.has(place)) {
    await compare('Lens', key, await shownLens());
  } else {
    // The page measures a caption a pixel wider than Qt can (its fractional
    // advance rounded up): at the column past the desktop's extent, the
    // press is the label's here, as a press at its centre is.
    ++counts.extent;
    check(onPage, `${key}: inside the desktop's label, outside the page's`);
    await compare('Lens', key, await shownLens(), presses(`lens press ${state} ${name} centre `)[0]);
  }
  dirty = !onPage;
  last = state;
}
await page.click(ctl('Lens', 'Button1'));

// The ellipsometer has no mouse handlers: a press on its labels or beside
// them leaves the keyboard's focus in Ex and everything as it was.
await page.click(ctl('Ppl', 'sbPolar'));
await page.click(ctl('Elips', 'edEx'));
const shownElips = () => page.evaluate(() => {
  const c = (n) => document.querySelector(`[data-name="Elips"] [data-name="${n}"]`);
  return [document.activeElement.dataset.name || '(none)',
          ...['edEx', 'edEy', 'edFase', 'edAngPol', 'edRetar', 'edAngRet'].map((n) => c(n).value),
          ...['Label20', 'Label21', 'etAccion'].map((n) => c(n).textContent)].join('|');
});
for (const key of presses('elips press ')) {
  const [x, y] = key.split(' ').slice(-2).map(Number);
  await drag('Elips', [x, y], [x + 5, y + 5]);
  await compare('Elips', key, await shownElips());
}
await browser.close();

console.log(`presses on graphic controls: ${counts.different} different of ${counts.same + counts.different} ` +
            `(${counts.extent} a column past the desktop's label extent, compared with the label's centre)`);
finish();
