# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The optica developers
# cmake -DPROGRAM=... -P LinksNoQt.cmake
# The program's dynamic section names no Qt library, and its symbols no Qt type.
execute_process(COMMAND readelf -d --wide ${PROGRAM} OUTPUT_VARIABLE dynamic RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "readelf failed on ${PROGRAM}")
endif()
string(REGEX MATCHALL "\\[libQt[^]]*\\]" qt "${dynamic}")
execute_process(COMMAND nm -C ${PROGRAM} OUTPUT_VARIABLE symbols)
string(REGEX MATCHALL "Q(Widget|Object|Image|String|CoreApplication)::[A-Za-z]+" qtSymbols "${symbols}")
if(qt OR qtSymbols)
  message(FATAL_ERROR "${PROGRAM} links Qt: ${qt} ${qtSymbols}")
endif()
string(REGEX MATCHALL "NEEDED" needed "${dynamic}")
list(LENGTH needed n)
message(STATUS "${PROGRAM}: ${n} libraries, none of them Qt")
