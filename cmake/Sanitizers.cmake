# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The optica developers
# ASan + UBSan for the whole tree when OPTICA_SANITIZE is on. Applied globally on
# purpose: a sanitized library linked into an unsanitized test misses reports.
if(OPTICA_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
