// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
// CMake wants a static library to have a source of its own. The data itself
// comes from rcc as an object library that every consumer links whole, so the
// resources register themselves without Q_INIT_RESOURCE.
