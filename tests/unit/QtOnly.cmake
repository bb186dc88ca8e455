# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The optica developers
# cmake -DTOP=... -P QtOnly.cmake
# Only the Qt backend (Platform/Qt/) includes or names Qt: the layer's
# interface, the window classes, the models and the program start speak the
# program's own types, so that another backend can stand behind them.
file(GLOB_RECURSE sources RELATIVE ${TOP} ${TOP}/Platform/*.cpp ${TOP}/Platform/*.h ${TOP}/Polar/*.cpp
     ${TOP}/Polar/*.h ${TOP}/Lente/*.cpp ${TOP}/Lente/*.h ${TOP}/Test/*.cpp ${TOP}/Test/*.h
     ${TOP}/resources/*.cpp ${TOP}/resources/*.h)
# Qt's headers, classes (QWidget), namespace (Qt::), macros (Q_OBJECT) and global functions (qRound).
set(qt "#[ \t]*include[ \t]*[<\"](Q|qt)|(^|[^A-Za-z0-9_])(Q[A-Z][A-Za-z0-9]+|Qt::|Q_[A-Z_]+|q(Round|Fatal|Debug|Warning|Critical|Info|putenv|getenv|EnvironmentVariable[A-Za-z]*|App|Abs|Max|Min|Bound|Version)[^A-Za-z0-9_])")
set(found "")
set(n 0)
foreach(f ${sources})
  if(f MATCHES "^Platform/Qt/")
    continue()
  endif()
  math(EXPR n "${n} + 1")
  file(STRINGS ${TOP}/${f} lines)
  foreach(l ${lines})
    if(l MATCHES "${qt}")
      string(APPEND found "\n${f}: ${l}")
    endif()
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "Qt outside Platform/Qt/:${found}")
endif()
message(STATUS "${n} files outside Platform/Qt/, none names Qt")
