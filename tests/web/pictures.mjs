// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
// The documentation's pictures of the page on a class's screens (scripts/screenshots.sh):
// a projector with the bench in full screen, the same projector at 150 %, a
// tablet upright and a phone on its side, each with the bench in use.
//   node pictures.mjs PAGE DIR
import { chromium } from 'playwright-core';
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

const [page_, dir] = process.argv.slice(2);
if (!page_ || !dir) {
  console.error('usage: pictures.mjs PAGE DIR');
  process.exit(2);
}
const browser = await chromium.launch({
  executablePath: execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'], {encoding: 'utf8'}).trim(),
  headless: true, args: ['--disable-gpu', '--no-first-run', '--lang=es-ES'],
});

// The bench opened from the launcher, an object dragged from beyond 2f to
// between f and 2f (a real, larger image), by the mouse on the surface's pixels.
async function bench(page) {
  await page.click('[data-name="Ppl"] [data-name="sbLente"]');
  const [l, t, s] = await page.evaluate(() => {
    const r = document.querySelector('[data-name="Lens"] [data-part="surface"]').getBoundingClientRect();
    return [r.left, r.top, r.width / 787];
  });
  const at = (x, y) => [l + x * s, t + y * s];
  await page.mouse.move(...at(500, 93));
  await page.mouse.down();
  for (let x = 175; x <= 250; x += 25) await page.mouse.move(...at(x, 40));
  await page.mouse.up();
}

const pictures = [
  // file, CSS width, height, screen pixels a CSS pixel, touch, the bench in full screen
  ['web-projector-fullscreen.png', 1024, 768, 1, false, true],
  ['web-projector-150.png', 683, 512, 1.5, false, false],
  // A tablet's and a phone's CSS pixels one to one (theirs are 2 or 3 screen pixels each): the
  // picture then shows the page as drawn, not reduced again by the picture.
  ['web-tablet.png', 768, 1024, 1, true, false],
  ['web-phone-landscape.png', 844, 390, 1, true, false],
];
for (const [file, width, height, scale, touch, full] of pictures) {
  const context = await browser.newContext({viewport: {width, height}, deviceScaleFactor: scale, isMobile: touch,
                                            hasTouch: touch, locale: 'es-ES', offline: true});
  const page = await context.newPage();
  await page.goto(pathToFileURL(path.resolve(page_)).href);
  await page.waitForSelector('[data-name="Elips"] [data-part="surface"]', {state: 'attached'});
  await bench(page);
  if (full) {
    await page.click('[data-name="Lens"] [data-part="fullscreen"]');
    await page.waitForFunction(() => !!document.fullscreenElement);
  }
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
  // The screen's pixels (at 150 % a 1024 x 768 picture).
  await page.screenshot({path: path.join(dir, file)});
  console.log(path.join(dir, file));
  await context.close();
}
await browser.close();
