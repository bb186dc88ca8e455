# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The optica developers
# cmake -DCXX=... -DINCLUDE=... -DPROBE=... -DSOURCE=... -P ExtendedPath.cmake
# On an x87 compiler: the hardware path by default, the software path when
# OPTICA_SOFT_EXTENDED=1 asks for it, and also, without being asked, when long
# double is not the x87 format (-mlong-double-64), where SOURCE must still
# compile. The probe's own check must be able to fail. Software fault flags
# (OPTICA_SOFT_FLAGS) are refused over the x87 type.
foreach(var CXX INCLUDE PROBE SOURCE)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "ExtendedPath: -D${var}=... is missing")
  endif()
endforeach()

function(compile expect_ok what)
  execute_process(COMMAND ${CXX} -std=c++20 -fsyntax-only -I${INCLUDE} ${ARGN}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(expect_ok AND NOT rc EQUAL 0)
    message(FATAL_ERROR "${what}: does not compile:\n${out}")
  elseif(NOT expect_ok AND rc EQUAL 0)
    message(FATAL_ERROR "${what}: compiles, but must not")
  endif()
  message(STATUS "${what}: as expected")
endfunction()

compile(TRUE "hardware by default" ${PROBE} -DEXPECT_SOFTWARE=0)
compile(FALSE "the probe bites" ${PROBE} -DEXPECT_SOFTWARE=1)
compile(TRUE "software when asked" ${PROBE} -DEXPECT_SOFTWARE=1 -DOPTICA_SOFT_EXTENDED=1)
compile(TRUE "software without the x87 type" ${PROBE} -DEXPECT_SOFTWARE=1 -mlong-double-64)
compile(TRUE "the conversions without the x87 type" ${SOURCE} -mlong-double-64)
# The faults without the processor's flags: only with the software type, whose
# flags are its own (the x87's are only in the processor).
compile(TRUE "software flags with the software type" ${PROBE} -DEXPECT_SOFTWARE=1 -DOPTICA_SOFT_EXTENDED=1
        -DOPTICA_SOFT_FLAGS=1)
compile(FALSE "no software flags over the x87 type" ${PROBE} -DEXPECT_SOFTWARE=0 -DOPTICA_SOFT_FLAGS=1)
