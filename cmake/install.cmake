# Installation and the Debian package.
#
#   cmake --install <build> --prefix P      every deliverable (L is the
#   library folder, TAMO_INSTALL_LIBDIR: lib/<multiarch> on Debian, else lib):
#     P/bin            tamocad, LuxomaVLT, cadsim, dbfdump
#     P/L              the libraries delivered for hosts: ox_c2, oxuc, LXIAPI
#                      (each shows only the interface of its header), with the
#                      release in their names (libox_c2.so.4.3, soname
#                      libox_c2.so.4, libox_c2.so for linking)
#     P/L/tamocad      the program's own libraries (tamocore, the platform
#                      libraries): private, for the program, its tools and the
#                      deliverables above; no header of theirs is installed
#     P/include/tamocad  lxiapi.h, ox_c2.h, oxuc.h
#     P/share/tamocad  the master data as readable text and the server slides
#     P/share/doc/tamocad  copyright and changelog
#     P/share/man/man1 a manual page per program, made from its --help
#     P/libexec/tamocad  demolayout, demotour and demo-install
#
# The programs find the libraries relative to themselves, so the tree works
# from any prefix and after the build folder is gone.
include(GNUInstallDirs)

set(TAMO_INSTALL_LIBEXEC ${CMAKE_INSTALL_LIBEXECDIR}/tamocad)
set(TAMO_INSTALL_DATA ${CMAKE_INSTALL_DATADIR}/tamocad)
set(TAMO_INSTALL_PRIVATE ${TAMO_INSTALL_LIBDIR}/tamocad)

# The run paths. In the build tree a program or library finds ours in the
# build folders, installed relative to itself. CMake's own rewrite at install
# pads the build tree's path with empty entries, and an empty entry is the
# current folder: the loader looked for every library there, in whatever
# folder the program was started. So each installed target is linked with its
# build tree's path, padded to the installed one's length by repeating an
# entry (the loader takes a folder once), and the installation rewrites it in
# place (tamo_install_runpaths below).
# tamo_runpath(target "build entries" "installed entries"), entries joined by ":".
function(tamo_runpath target build installed)
  if(build STREQUAL "")
    set(build "$ORIGIN")
  endif()
  string(REPLACE ":" ";" _entries "${build}")
  list(GET _entries 0 _first)
  string(LENGTH "${installed}" _need)
  set(_path "${build}")
  string(LENGTH "${_path}" _have)
  while(_have LESS _need)
    string(APPEND _path ":${_first}")
    string(LENGTH "${_path}" _have)
  endwhile()
  set_target_properties(${target} PROPERTIES BUILD_WITH_INSTALL_RPATH ON INSTALL_RPATH "${_path}"
    TAMO_INSTALLED_RUNPATH "${installed}")
endfunction()
# The installed files of these targets in DESTINATION get their installed run path.
function(tamo_install_runpaths destination component)
  foreach(t ${ARGN})
    get_target_property(_built ${t} INSTALL_RPATH)
    get_target_property(_installed ${t} TAMO_INSTALLED_RUNPATH)
    string(REPLACE "$" "\\$" _built "${_built}")
    string(REPLACE "$" "\\$" _installed "${_installed}")
    install(CODE "file(RPATH_CHANGE FILE \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${destination}/$<TARGET_FILE_NAME:${t}>\"
  OLD_RPATH \"${_built}\" NEW_RPATH \"${_installed}\")" COMPONENT ${component})
  endforeach()
endfunction()

set(_lib "${TAMO_INSTALL_LIBDIR}")
set(_b "${CMAKE_BINARY_DIR}")
# tamocad keeps $ORIGIN first: the oxuc copy beside it wins (see above).
tamo_runpath(tamocad "$ORIGIN:${_b}/supportlib:${_b}/langdlg:${_b}/platform"
  "$ORIGIN:$ORIGIN/../${_lib}:$ORIGIN/../${_lib}/tamocad")
foreach(t LuxomaVLT cadsim dbfdump)
  tamo_runpath(${t} "${_b}/platform" "$ORIGIN/../${_lib}:$ORIGIN/../${_lib}/tamocad")
endforeach()
foreach(t demolayout demotour)
  tamo_runpath(${t} "${_b}:${_b}/supportlib:${_b}/langdlg:${_b}/platform"
    "$ORIGIN/../../${_lib}:$ORIGIN/../../${_lib}/tamocad")
endforeach()
# The delivered libraries find the private ones below them; these find each
# other beside them and the delivered ones above.
set(TAMO_DELIVERED_LIBRARIES ox_c2 oxuc)
set(TAMO_PRIVATE_LIBRARIES tamo_platform_core tamo_platform_qt tamocore)
foreach(t ${TAMO_DELIVERED_LIBRARIES})
  tamo_runpath(${t} "${_b}/platform" "$ORIGIN/tamocad")
  set_target_properties(${t} PROPERTIES VERSION ${PROJECT_VERSION} SOVERSION ${TAMO_SOVERSION})
endforeach()
tamo_runpath(tamo_platform_core "" "$ORIGIN:$ORIGIN/..")
tamo_runpath(tamo_platform_qt "${_b}/platform" "$ORIGIN:$ORIGIN/..")
tamo_runpath(tamocore "${_b}/supportlib:${_b}/langdlg:${_b}/platform" "$ORIGIN:$ORIGIN/..")

install(TARGETS tamocad LuxomaVLT RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT program)
tamo_install_runpaths(${CMAKE_INSTALL_BINDIR} program tamocad LuxomaVLT)
install(TARGETS ${TAMO_DELIVERED_LIBRARIES} LIBRARY DESTINATION ${TAMO_INSTALL_LIBDIR} COMPONENT program
  NAMELINK_COMPONENT program)
tamo_install_runpaths(${TAMO_INSTALL_LIBDIR} program ${TAMO_DELIVERED_LIBRARIES})
install(TARGETS ${TAMO_PRIVATE_LIBRARIES} LIBRARY DESTINATION ${TAMO_INSTALL_PRIVATE} COMPONENT program)
tamo_install_runpaths(${TAMO_INSTALL_PRIVATE} program ${TAMO_PRIVATE_LIBRARIES})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/resources/masterdata ${CMAKE_SOURCE_DIR}/resources/slides
  DESTINATION ${TAMO_INSTALL_DATA} COMPONENT program)
install(FILES ${CMAKE_SOURCE_DIR}/supportlib/include/ox_c2.h ${CMAKE_SOURCE_DIR}/langdlg/oxuc.h
  DESTINATION ${TAMO_INSTALL_INCLUDEDIR} COMPONENT program)
install(TARGETS cadsim dbfdump RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT tools)
tamo_install_runpaths(${CMAKE_INSTALL_BINDIR} tools cadsim dbfdump)
install(TARGETS demolayout demotour RUNTIME DESTINATION ${TAMO_INSTALL_LIBEXEC} COMPONENT demo)
tamo_install_runpaths(${TAMO_INSTALL_LIBEXEC} demo demolayout demotour)
install(PROGRAMS ${CMAKE_SOURCE_DIR}/scripts/demo-install DESTINATION ${TAMO_INSTALL_LIBEXEC} COMPONENT demo)

# The documents a Debian package carries: copyright, the changelog and a
# manual page per program, each page made from the program's own --help
# (target tamo_docs; scripts/run and scripts/package build it).
set(TAMO_PACKAGE_MAINTAINER "tamoCAD developers <tamocad@tamocad.example.org>" CACHE STRING
  "The package's maintainer, name and mail address (Debian: the Maintainer field and the changelog's signer)")
set(_docs ${CMAKE_BINARY_DIR}/package-docs)
configure_file(${CMAKE_SOURCE_DIR}/cmake/debian/changelog.in ${_docs}/changelog @ONLY)
add_custom_command(OUTPUT ${_docs}/changelog.gz
  COMMAND gzip -9nc ${_docs}/changelog > ${_docs}/changelog.gz
  DEPENDS ${_docs}/changelog VERBATIM)
set(_pages)
foreach(t tamocad cadsim dbfdump LuxomaVLT)
  add_custom_command(OUTPUT ${_docs}/${t}.1.gz
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
      /usr/bin/python3 ${CMAKE_SOURCE_DIR}/cmake/debian/manpage.py $<TARGET_FILE:${t}> ${t} ${PROJECT_VERSION}
      ${_docs}/${t}.1.gz
    DEPENDS ${t} ${CMAKE_SOURCE_DIR}/cmake/debian/manpage.py VERBATIM)
  list(APPEND _pages ${_docs}/${t}.1.gz)
  install(FILES ${_docs}/${t}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT program)
endforeach()
add_custom_target(tamo_docs ALL DEPENDS ${_docs}/changelog.gz ${_pages})
install(FILES ${CMAKE_SOURCE_DIR}/cmake/debian/copyright ${_docs}/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tamocad COMPONENT program)
# What lintian is told to accept, each with its reason in the file.
install(FILES ${CMAKE_SOURCE_DIR}/cmake/debian/lintian-overrides
  DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME tamocad COMPONENT program)

# The whole installation, moved away from its prefix: the programs start, a
# host program builds against the installed headers, the demo tour runs.
add_test(NAME install_tree
  COMMAND /bin/bash ${CMAKE_SOURCE_DIR}/scripts/tests/install_tree_test.sh
    ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR} ${CMAKE_CXX_COMPILER} ${TAMO_INSTALL_LIBDIR})
set_tests_properties(install_tree PROPERTIES TIMEOUT 900 RUN_SERIAL TRUE)

# cpack -G DEB: one package with every component.
set(CPACK_PACKAGE_NAME tamocad)
set(CPACK_PACKAGE_VENDOR "tamoCAD")
set(CPACK_PACKAGE_CONTACT "${TAMO_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "design of the electrical services of buildings")
set(CPACK_PACKAGE_DESCRIPTION "tamoCAD keeps the engineering data behind the drawings of a building
project: devices placed as library symbols, the building structure,
distribution boards and circuits, cables and raceways, lighting and
fire-detection layouts and the tender's bill of quantities. It derives
quantities, lists, schematics, panel schedules, tender documents and
exchange files from them.
.
The package holds the program tamocad, which a CAD-side add-in drives
over the session bus, the CAD-side simulator cadsim, the table viewer
dbfdump, the lighting converter LuxomaVLT, the libraries ox_c2, oxuc and
LXIAPI for host programs with their headers, and a demo installation
with a guided tour (/usr/libexec/tamocad/demo-install).")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
# The package's dependencies from the libraries the installed files need.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Our own libraries are in the package; dpkg-shlibdeps finds them there.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR} ${CMAKE_BINARY_DIR}/platform
  ${CMAKE_BINARY_DIR}/supportlib ${CMAKE_BINARY_DIR}/langdlg ${CMAKE_BINARY_DIR}/lxiapi)
# Beside the libraries: the program serves on a session bus, and the demo
# starts a bus of its own.
# The zip library is loaded when an archive is first opened, so no file
# names it for dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "dbus-daemon, qt6-translations-l10n, libzip4")
# The demo tour reads its documents back with these.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
  "python3, python3-openpyxl, python3-docx, libreoffice-calc-nogui | libreoffice-calc, libreoffice-writer-nogui | libreoffice-writer, poppler-utils, xdg-utils")
# The libraries for hosts in the library folder: the loader's cache follows
# them by a trigger, no maintainer script.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
# (CPack still writes a postinst and postrm that call ldconfig for them;
# scripts/package takes those out of the package, the trigger does their work.)
configure_file(${CMAKE_SOURCE_DIR}/cmake/debian/triggers ${_docs}/control/triggers COPYONLY)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${_docs}/control/triggers)
set(CPACK_STRIP_FILES ON)
include(CPack)
