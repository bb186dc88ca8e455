// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
// Preloaded into the program under LeakSanitizer on Wayland: libraries are
// never unloaded. Qt's EGL integration loads Mesa's software driver, which is
// unloaded at exit; what its globals still point to then looks leaked, from a
// library LeakSanitizer can no longer name (so no suppression can match it).
// Kept loaded, those blocks are reachable and nothing of the driver's is reported.
extern "C" int dlclose(void*) { return 0; }
