// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
// Debian's Firefox ESR for the page's Firefox tests (Puppeteer's driver over
// WebDriver BiDi; Playwright's Firefox is a patched build of its own).
import { execFileSync } from 'node:child_process';

export function firefoxPath() {
  for (const name of ['firefox-esr', 'firefox']) {
    try {
      return execFileSync('sh', ['-c', 'command -v ' + name], {encoding: 'utf8'}).trim();
    } catch (e) {}
  }
  throw new Error('no firefox-esr on PATH');
}
