# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The optica developers
# Warnings as an INTERFACE target linked PRIVATE by every target of ours,
# so that nothing is silenced globally and third-party headers stay out of it.
# The flags are listed one a line in warnings.txt, which scripts/fuzz.sh reads
# too, so that the clang fuzz builds warn alike.
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/warnings.txt optica_warning_flags)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/warnings.txt)
add_library(optica_warnings INTERFACE)
target_compile_options(optica_warnings INTERFACE ${optica_warning_flags})

# The test command's builds treat every warning as an error; a user's build
# with a newer compiler still goes through.
option(OPTICA_WERROR "Treat compiler warnings as errors" OFF)
if(OPTICA_WERROR)
  target_compile_options(optica_warnings INTERFACE -Werror)
endif()
