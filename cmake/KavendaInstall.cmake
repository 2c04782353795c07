# `cmake --install <build> --prefix DIR` makes DIR a program folder laid out as the build's bin/: the
# programs at the top, the console tools in their subfolders, the image-tools plug-ins in Plugins/, the
# Nikon modules (libgphoto2 and simulated), the seeds and the languages; plus a desktop entry and an icon for the capture
# program and the picture editor under DIR/share, and the udev rule for camera bodies under DIR/lib/udev/rules.d. The programs find everything relative to their own
# executable, so DIR may be anywhere.
set(KAVENDA_TOP_TARGETS Kavenda Imprella Filtrano kv_clipora2lib kv_graphics_filters kv_simbody KavendaSimulated KavendaNikon)
set(KAVENDA_TOOL_TARGETS clipora2:CLIPORA clipora:CLIPORA Ostrivane:Ostrivane)
set(KAVENDA_PLUGIN_TARGETS umbrafilter lustrafilter gradafilter tintafilter chromafilter)

foreach(target IN LISTS KAVENDA_TOP_TARGETS)
  if(TARGET ${target})
    set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN")
    install(TARGETS ${target} RUNTIME DESTINATION . LIBRARY DESTINATION .)
  endif()
endforeach()
foreach(entry IN LISTS KAVENDA_TOOL_TARGETS)
  string(REPLACE ":" ";" parts ${entry})
  list(GET parts 0 target)
  list(GET parts 1 folder)
  if(TARGET ${target})
    set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN/..")
    install(TARGETS ${target} RUNTIME DESTINATION ${folder})
  endif()
endforeach()
foreach(target IN LISTS KAVENDA_PLUGIN_TARGETS)
  if(TARGET ${target})
    set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN/..")
    install(TARGETS ${target} LIBRARY DESTINATION Plugins)
  endif()
endforeach()

# The files the build lays into bin/ beside the programs.
install(DIRECTORY ${KAVENDA_PROGRAM_DIR}/languages DESTINATION .)
install(CODE "
  file(GLOB shipped LIST_DIRECTORIES false \"${KAVENDA_PROGRAM_DIR}/*.rtf\" \"${KAVENDA_PROGRAM_DIR}/*.json\"
       \"${KAVENDA_PROGRAM_DIR}/*.ini\" \"${KAVENDA_PROGRAM_DIR}/*.po\" \"${KAVENDA_PROGRAM_DIR}/Presets\")
  file(INSTALL \${shipped} DESTINATION \"\${CMAKE_INSTALL_PREFIX}\")
")

# Access to camera bodies on USB for the user at the seat.
install(FILES ${CMAKE_SOURCE_DIR}/sdk/gphoto/udev/70-kavenda-cameras.rules DESTINATION lib/udev/rules.d)

# Desktop entries and icons; the entries name the installed programs by their full path.
set(KAVENDA_ICON_SOURCE /usr/share/icons/breeze)
install(FILES ${KAVENDA_ICON_SOURCE}/devices/64/camera-photo.svg DESTINATION share/icons/hicolor/scalable/apps
        RENAME kavenda.svg)
install(FILES ${KAVENDA_ICON_SOURCE}/categories/32/applications-graphics.svg
        DESTINATION share/icons/hicolor/scalable/apps RENAME imprella.svg)
foreach(entry kavenda imprella)
  install(CODE "
    set(KAVENDA_PROGRAM_FOLDER \"\${CMAKE_INSTALL_PREFIX}\")
    set(KAVENDA_ICON_FOLDER \"\${CMAKE_INSTALL_PREFIX}/share/icons/hicolor/scalable/apps\")
    configure_file(\"${CMAKE_SOURCE_DIR}/seeds/desktop/${entry}.desktop.in\"
                   \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/share/applications/${entry}.desktop\" @ONLY)
    message(STATUS \"Installing: \$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/share/applications/${entry}.desktop\")
  ")
endforeach()
