# Installation and the Debian package.
#
#   cmake --install <build> --prefix P      every deliverable:
#     P/bin            tamocad, LuxomaVLT, cadsim, dbfdump
#     P/lib            the shared libraries (tamocore, the platform libraries,
#                      ox_c2, oxuc, LXIAPI)
#     P/include        lxiapi.h, ox_c2.h, oxuc.h
#     P/share/tamocad  the master data as readable text and the server slides
#     P/libexec/tamocad  demolayout and demotour (scripts/demo-install)
#
# The programs find the libraries relative to themselves, so the tree works
# from any prefix and after the build folder is gone.
include(GNUInstallDirs)

set(TAMO_INSTALL_LIBEXEC ${CMAKE_INSTALL_LIBEXECDIR}/tamocad)
set(TAMO_INSTALL_DATA ${CMAKE_INSTALL_DATADIR}/tamocad)

# tamocad keeps $ORIGIN first: the oxuc copy beside it wins (see above).
set_target_properties(tamocad PROPERTIES INSTALL_RPATH "$ORIGIN:$ORIGIN/../${CMAKE_INSTALL_LIBDIR}")
foreach(t LuxomaVLT cadsim dbfdump)
  set_target_properties(${t} PROPERTIES INSTALL_RPATH "$ORIGIN/../${CMAKE_INSTALL_LIBDIR}")
endforeach()
foreach(t demolayout demotour)
  set_target_properties(${t} PROPERTIES INSTALL_RPATH "$ORIGIN/../../${CMAKE_INSTALL_LIBDIR}")
endforeach()
set(TAMO_INSTALLED_LIBRARIES tamo_platform_core tamo_platform_qt tamocore ox_c2 oxuc)
foreach(t ${TAMO_INSTALLED_LIBRARIES})
  set_target_properties(${t} PROPERTIES INSTALL_RPATH "$ORIGIN")
endforeach()

install(TARGETS tamocad LuxomaVLT RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT program)
install(TARGETS ${TAMO_INSTALLED_LIBRARIES} LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT program)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/resources/masterdata ${CMAKE_SOURCE_DIR}/resources/slides
  DESTINATION ${TAMO_INSTALL_DATA} COMPONENT program)
install(FILES ${CMAKE_SOURCE_DIR}/supportlib/include/ox_c2.h ${CMAKE_SOURCE_DIR}/langdlg/oxuc.h
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT program)
install(TARGETS cadsim dbfdump RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT tools)
install(TARGETS demolayout demotour RUNTIME DESTINATION ${TAMO_INSTALL_LIBEXEC} COMPONENT demo)

# The whole installation, moved away from its prefix: the programs start, a
# host program builds against the installed headers, the demo tour runs.
add_test(NAME install_tree
  COMMAND /bin/bash ${CMAKE_SOURCE_DIR}/scripts/tests/install_tree_test.sh
    ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR} ${CMAKE_CXX_COMPILER})
set_tests_properties(install_tree PROPERTIES TIMEOUT 900 RUN_SERIAL TRUE)

# cpack -G DEB: one package with every component.
set(CPACK_PACKAGE_NAME tamocad)
set(CPACK_PACKAGE_VENDOR "tamoCAD")
set(CPACK_PACKAGE_CONTACT "tamoCAD <tamocad@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Design of the electrical services of buildings")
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
set(CPACK_DEBIAN_PACKAGE_DEPENDS "dbus-daemon")
set(CPACK_STRIP_FILES ON)
include(CPack)
