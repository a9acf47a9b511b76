# Installation: the program in bin/, the content in share/timberfarm/, a desktop entry and the
# icon in the freedesktop places. The game finds share/timberfarm from its own location.
include(GNUInstallDirs)

set(TF_DESKTOP_DIR ${CMAKE_SOURCE_DIR}/app/desktop)
set(TF_ICON_PNG ${CMAKE_BINARY_DIR}/icons/timberfarm.png)
add_executable(svg_to_png ${CMAKE_SOURCE_DIR}/tools/svg_to_png/svg_to_png.cpp)
target_link_libraries(svg_to_png PRIVATE PkgConfig::SDL2)
add_custom_command(OUTPUT ${TF_ICON_PNG}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons
  COMMAND svg_to_png ${TF_DESKTOP_DIR}/timberfarm.svg ${TF_ICON_PNG} 256
  DEPENDS svg_to_png ${TF_DESKTOP_DIR}/timberfarm.svg
  COMMENT "Drawing the 256 px icon")
add_custom_target(tf_icon ALL DEPENDS ${TF_ICON_PNG})

install(TARGETS timberfarm RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${TF_CONTENT_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/timberfarm
  PATTERN ".stamp" EXCLUDE
  PATTERN "README.md" EXCLUDE)
install(FILES ${TF_DESKTOP_DIR}/timberfarm.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${TF_DESKTOP_DIR}/timberfarm.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${TF_ICON_PNG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
