# The programs' icons for the desktop's icon theme, drawn at the theme's usual sizes by the
# programs' own icon painters (icons/SIZExSIZE/PROGRAM.png in the build tree).
add_executable(ziffra_make_icons ${CMAKE_CURRENT_LIST_DIR}/tools/make_icons.cpp)
target_link_libraries(ziffra_make_icons PRIVATE "$<LINK_ONLY:ziffra_serv>" "$<LINK_ONLY:ziffra_rail>")
target_include_directories(ziffra_make_icons PRIVATE ${CMAKE_SOURCE_DIR})
set_target_properties(ziffra_make_icons PROPERTIES
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
set(ZIFFRA_ICON_FILES)
foreach(size ${ZIFFRA_ICON_SIZES})
  foreach(program ziffserv ziffrail)
    list(APPEND ZIFFRA_ICON_FILES ${CMAKE_BINARY_DIR}/icons/${size}x${size}/${program}.png)
  endforeach()
endforeach()
add_custom_command(OUTPUT ${ZIFFRA_ICON_FILES}
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
          $<TARGET_FILE:ziffra_make_icons> ${CMAKE_BINARY_DIR}/icons ${ZIFFRA_ICON_SIZES}
  DEPENDS ziffra_make_icons
  COMMENT "Drawing the programs' icons")
add_custom_target(ziffra_icons ALL DEPENDS ${ZIFFRA_ICON_FILES})
