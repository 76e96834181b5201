# Qt part of the platform layer: the dialog and menu resources are compiled
# into tamo_platform_qt as Qt resources (registered by tamo::gui::ensureApplication).
file(GLOB TAMO_DIALOGS_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/dialogs/*.dlg)
file(GLOB TAMO_MENUS_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/menus/*.menu)
file(GLOB TAMO_BITMAPS_FILES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/resources/bitmaps/*.bmp ${CMAKE_SOURCE_DIR}/resources/bitmaps/*.png)

set(_qrc "<RCC>\n")
foreach(group dialogs menus bitmaps)
  string(TOUPPER ${group} _G)
  set(_qrc "${_qrc}<qresource prefix=\"/${group}\">\n")
  foreach(f ${TAMO_${_G}_FILES})
    get_filename_component(_n ${f} NAME)
    set(_qrc "${_qrc}  <file alias=\"${_n}\">${f}</file>\n")
  endforeach()
  set(_qrc "${_qrc}</qresource>\n")
endforeach()
set(_qrc "${_qrc}</RCC>\n")
# Written only when the list changes, so rcc reruns only then or when a file changes.
file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/tamo_gui_resources.qrc CONTENT "${_qrc}" @ONLY)
qt6_add_resources(TAMO_GUI_RCC_SRC ${CMAKE_CURRENT_BINARY_DIR}/tamo_gui_resources.qrc)
target_sources(tamo_platform_qt PRIVATE ${TAMO_GUI_RCC_SRC})

# The desktop's printer setup dialog (gui/printersetup).
find_package(Qt6 REQUIRED COMPONENTS PrintSupport)
target_link_libraries(tamo_platform_qt PRIVATE Qt6::PrintSupport)
# The printer support's define (QT_PRINTSUPPORT_LIB) would make a precompiled
# header of this library invalid for every other Qt library, and one of its
# own costs more than its two units save: it compiles without one.
set_target_properties(tamo_platform_qt PROPERTIES TAMO_NO_PCH ON)
