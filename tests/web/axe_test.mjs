// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
// axe-core's accessibility rules (tests/web/node_modules, its experimental
// rules too) run on the page in Debian's Chromium, headless, in four states:
// the launcher, the lens bench, the ellipsometer and its error box. No
// violation of impact serious or critical may be left, but the contrast of
// the program's own red captions ("Fin", "Regresa"), which are kept.
//   node axe_test.mjs PAGE
import { chromium } from 'playwright-core';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { createRequire } from 'node:module';
import { pathToFileURL } from 'node:url';
import { check, finish, win, ctl } from './manifest.mjs';

const [page_] = process.argv.slice(2);
if (!page_) {
  console.error('usage: axe_test.mjs PAGE');
  process.exit(2);
}
const axeFile = createRequire(import.meta.url).resolve('axe-core/axe.min.js');
// The captions the program paints red, kept as they are.
const keptRed = new Set(['Fin', 'Regresa']);

const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'optica-axe-'));
const context = await chromium.launchPersistentContext(profile, {
  executablePath: execFileSync('sh', ['-c', 'command -v chromium'], {encoding: 'utf8'}).trim(),
  headless: true, locale: 'es-ES', viewport: {width: 1600, height: 1000}, offline: true,
  args: ['--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update',
         '--disable-sync', '--lang=es-ES'],
});
const page = context.pages()[0];
page.on('pageerror', (e) => check(false, 'page error: ' + e.message));
await page.goto(pathToFileURL(path.resolve(page_)).href);
await page.waitForSelector('[data-name="Elips"] [data-part="surface"]', {state: 'attached'});
await page.addScriptTag({path: axeFile});

// The violations of one state, by impact; those that count printed.
async function audit(state) {
  const violations = await page.evaluate(async () => {
    const r = await axe.run(document, {runOnly: {type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa',
      'wcag22aa', 'best-practice', 'experimental']}});
    return r.violations.map((v) => ({id: v.id, impact: v.impact, nodes: v.nodes.map((n) => ({
      target: n.target.join(' '), text: (document.querySelector(n.target.join(' ')) || {}).textContent || ''}))}));
  });
  const counts = {minor: 0, moderate: 0, serious: 0, critical: 0};
  const kept = [];
  for (const v of violations) {
    for (const n of v.nodes) {
      ++counts[v.impact];
      if (v.id === 'color-contrast' && keptRed.has(n.text.trim())) {
        kept.push(n.text.trim());
        continue;
      }
      if (v.impact === 'serious' || v.impact === 'critical')
        check(false, `${state}: ${v.id} (${v.impact}) on ${n.target}`);
      else
        console.log(`${state}: ${v.id} (${v.impact}) on ${n.target}`);
    }
  }
  console.log(`${state}: ${Object.entries(counts).map(([k, n]) => `${n} ${k}`).join(', ')}` +
              (kept.length ? ` (kept: the contrast of ${kept.join(', ')})` : ''));
}

await audit('launcher');
await page.keyboard.press('Alt+KeyL');
await page.waitForSelector(`${win('Lens')}:not([hidden])`);
await audit('lens');
await page.keyboard.press('Alt+KeyR');
await page.keyboard.press('Alt+KeyE');
await page.waitForSelector(`${win('Elips')}:not([hidden])`);
await audit('ellipsometer');
await page.fill(ctl('Elips', 'edAngPol'), 'abc');
await page.click(ctl('Elips', 'btPolar'));
await page.waitForSelector('dialog[data-part="error"][open]');
await audit('error');
await context.close();
fs.rmSync(profile, {recursive: true, force: true});
finish();
