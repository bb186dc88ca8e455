# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The optica developers
# cmake -DTOP=... -P ExtendedOnly.cmake
# The program's code names no long double of its own: all of it goes through
# Runtime::Extended, or a software build would still compute on the x87 where
# it has one, and the checks against it would see nothing.
file(GLOB_RECURSE sources RELATIVE ${TOP} ${TOP}/Platform/*.cpp ${TOP}/Platform/*.h ${TOP}/Polar/*.cpp
     ${TOP}/Polar/*.h ${TOP}/Lente/*.cpp ${TOP}/Lente/*.h ${TOP}/Test/*.cpp ${TOP}/Test/*.h ${TOP}/bench/*.cpp
     ${TOP}/bench/*.h)
set(found "")
foreach(f ${sources})
  if(f MATCHES "^Platform/Runtime/(Extended\\.(h|cpp)|Target\\.h)$")
    continue()
  endif()
  file(STRINGS ${TOP}/${f} lines REGEX "long double")
  foreach(l ${lines})
    string(APPEND found "\n${f}: ${l}")
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "long double outside Platform/Runtime/Extended.h:${found}")
endif()
list(LENGTH sources n)
message(STATUS "${n} files, no long double outside the extended type")
