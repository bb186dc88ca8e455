# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The optica developers
# Install rules and the Debian package: the program, its menu entry, its AppStream
# metadata, its icon in the hicolor theme and the teacher's guide.
# `cmake --install build --prefix DIR`, `cd build && cpack -G DEB`.
include(GNUInstallDirs)

# Installing and packaging take the tree as built (build first: scripts/build.sh);
# they never start a build themselves, so the package test cannot relink binaries
# that other tests are running.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

install(TARGETS optica RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

install(FILES ${PROJECT_SOURCE_DIR}/packaging/optica.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# What software centres show of the program (AppStream), beside the menu entry.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/org.example.optica.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The teacher's guide and its pictures, as /usr/share/doc/optica/guia.md and guia/.
install(FILES ${PROJECT_SOURCE_DIR}/docs/guia.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/guia DESTINATION ${CMAKE_INSTALL_DOCDIR} FILES_MATCHING PATTERN "*.png")

set(_optica_icons ${PROJECT_SOURCE_DIR}/resources/icons)
set(_optica_theme ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${_optica_icons}/optica.svg DESTINATION ${_optica_theme}/scalable/apps)
foreach(size 16 32 48 64 128)
  install(FILES ${_optica_icons}/optica-${size}.png
          DESTINATION ${_optica_theme}/${size}x${size}/apps RENAME optica.png)
endforeach()
install(FILES ${_optica_icons}/optica.png DESTINATION ${_optica_theme}/256x256/apps)

# The manual page (the program speaks Spanish, so its one page is Spanish and is
# the default one), the Debian changelog and the DEP-5 copyright file. Debian
# wants the first two compressed with gzip -9n (no name, no time stamp).
set(_optica_doc ${CMAKE_INSTALL_DATADIR}/doc/optica)
foreach(gz optica.1 changelog)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/${gz}.gz
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
                     COMMAND gzip -9nc ${PROJECT_SOURCE_DIR}/packaging/${gz} > ${CMAKE_BINARY_DIR}/packaging/${gz}.gz
                     DEPENDS ${PROJECT_SOURCE_DIR}/packaging/${gz} VERBATIM)
endforeach()
add_custom_target(optica_docs ALL DEPENDS ${CMAKE_BINARY_DIR}/packaging/optica.1.gz
                                          ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/packaging/optica.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_BINARY_DIR}/packaging/changelog.gz ${PROJECT_SOURCE_DIR}/packaging/copyright
        DESTINATION ${_optica_doc})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME optica)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "The optica developers <optica@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Simulador de experimentos de óptica: lente delgada y elipsómetro")
# One line of the control file each, within 80 columns.
set(CPACK_PACKAGE_DESCRIPTION "Programa de enseñanza con dos experimentos: un banco de lente delgada, en el
que se arrastra la punta del objeto y se ven la imagen y los rayos, y un
elipsómetro que calcula la polarización de la luz tras un polarizador y una
placa retardadora y anima el campo.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps derives the run-time libraries from the binary itself (libc, libstdc++,
# libqt6core6, libqt6widgets6, ...), never the -dev packages. It cannot see the X11
# platform plugin, which Qt loads at start and which lives in libqt6gui6, nor the font
# the layouts are measured in, so those two are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6gui6 (>= 6.4), fonts-liberation2")
# Qt's Wayland platform plugin: without it a Wayland session runs the program
# through XWayland, and Qt says so on the terminal.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
# The arm64 package: dpkg-shlibdeps reads the libraries of the sysroot and the
# dpkg database that scripts/setup.sh keeps beside it, never this machine's.
if(CMAKE_CROSSCOMPILING AND OPTICA_SYSROOT)
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${OPTICA_SYSROOT}/lib/aarch64-linux-gnu
                                                  ${OPTICA_SYSROOT}/usr/lib/aarch64-linux-gnu)
  get_filename_component(_optica_admindir "${OPTICA_SYSROOT}/../dpkg" ABSOLUTE)
  file(WRITE ${CMAKE_BINARY_DIR}/CPackArm64.cmake
       "set(ENV{DEB_HOST_ARCH} arm64)\nset(ENV{DPKG_ADMINDIR} \"${_optica_admindir}\")\n")
  set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/CPackArm64.cmake)
endif()
include(CPack)
