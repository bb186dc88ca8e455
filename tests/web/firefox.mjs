// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
// Debian's Firefox ESR for the page's Firefox tests (Puppeteer's driver over
// WebDriver BiDi; Playwright's Firefox is a patched build of its own).
import { onPath } from './manifest.mjs';

export const firefoxPath = () => onPath(['firefox-esr', 'firefox']);
