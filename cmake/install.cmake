# Installation and the Debian package.
#
#   cmake --install <build> --prefix P      every deliverable:
#     P/bin            tamocad, LuxomaVLT, cadsim, dbfdump
#     P/lib            the libraries delivered for hosts: ox_c2, oxuc, LXIAPI
#                      (each shows only the interface of its header)
#     P/lib/tamocad    the program's own libraries (tamocore, the platform
#                      libraries): private, for the program, its tools and the
#                      deliverables above; no header of theirs is installed
#     P/include        lxiapi.h, ox_c2.h, oxuc.h
#     P/share/tamocad  the master data as readable text and the server slides
#     P/libexec/tamocad  demolayout and demotour (scripts/demo-install)
#
# The programs find the libraries relative to themselves, so the tree works
# from any prefix and after the build folder is gone.
include(GNUInstallDirs)

set(TAMO_INSTALL_LIBEXEC ${CMAKE_INSTALL_LIBEXECDIR}/tamocad)
set(TAMO_INSTALL_DATA ${CMAKE_INSTALL_DATADIR}/tamocad)
set(TAMO_INSTALL_PRIVATE ${CMAKE_INSTALL_LIBDIR}/tamocad)

# tamocad keeps $ORIGIN first: the oxuc copy beside it wins (see above).
set(_lib "${CMAKE_INSTALL_LIBDIR}")
set_target_properties(tamocad PROPERTIES INSTALL_RPATH "$ORIGIN:$ORIGIN/../${_lib}:$ORIGIN/../${_lib}/tamocad")
foreach(t LuxomaVLT cadsim dbfdump)
  set_target_properties(${t} PROPERTIES INSTALL_RPATH "$ORIGIN/../${_lib}:$ORIGIN/../${_lib}/tamocad")
endforeach()
foreach(t demolayout demotour)
  set_target_properties(${t} PROPERTIES INSTALL_RPATH "$ORIGIN/../../${_lib}:$ORIGIN/../../${_lib}/tamocad")
endforeach()
# The delivered libraries find the private ones below them; these find each
# other beside them and the delivered ones above.
set(TAMO_DELIVERED_LIBRARIES ox_c2 oxuc)
set(TAMO_PRIVATE_LIBRARIES tamo_platform_core tamo_platform_qt tamocore)
foreach(t ${TAMO_DELIVERED_LIBRARIES})
  set_target_properties(${t} PROPERTIES INSTALL_RPATH "$ORIGIN/tamocad")
endforeach()
foreach(t ${TAMO_PRIVATE_LIBRARIES})
  set_target_properties(${t} PROPERTIES INSTALL_RPATH "$ORIGIN:$ORIGIN/..")
endforeach()

install(TARGETS tamocad LuxomaVLT RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT program)
install(TARGETS ${TAMO_DELIVERED_LIBRARIES} LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT program)
install(TARGETS ${TAMO_PRIVATE_LIBRARIES} LIBRARY DESTINATION ${TAMO_INSTALL_PRIVATE} COMPONENT program)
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
