# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The optica developers
# cmake -DCXX=... -DINCLUDE=... -DSOURCE=... -DFLAG=... -DMESSAGE=... -P ExpectCompileError.cmake
# Compiles SOURCE with CXX as the build does, which must succeed, then again with
# FLAG, which must fail with MESSAGE among the errors: a build for another
# target stops at compile time, for the reason given.
foreach(var CXX INCLUDE SOURCE FLAG MESSAGE)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "ExpectCompileError: -D${var}=... is missing")
  endif()
endforeach()

set(compile ${CXX} -std=c++20 -fsyntax-only -I${INCLUDE} ${SOURCE})
execute_process(COMMAND ${compile} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${SOURCE} does not compile even without ${FLAG}:\n${out}")
endif()

execute_process(COMMAND ${compile} ${FLAG} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(rc EQUAL 0)
  message(FATAL_ERROR "${SOURCE} compiles with ${FLAG}; it must not")
endif()
string(FIND "${out}" "${MESSAGE}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${SOURCE} fails with ${FLAG}, but not with \"${MESSAGE}\":\n${out}")
endif()
message(STATUS "with ${FLAG}, ${SOURCE} stops with \"${MESSAGE}\"")
