# The programs' icons for the desktop's icon theme, drawn at the theme's usual sizes by each
# program's own icon painter (icons/SIZExSIZE/PROGRAM.png in the build tree).
set(ZIFFRA_ICON_FILES)
foreach(model ${ZIFFRA_MODELS})
  set(program ${ZIFFRA_PROGRAM_${model}})
  add_executable(ziffra_make_icons_${model} ${CMAKE_CURRENT_LIST_DIR}/tools/make_icons.cpp)
  target_link_libraries(ziffra_make_icons_${model} PRIVATE ziffra_${model})
  set_target_properties(ziffra_make_icons_${model} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
  set(icons)
  foreach(size ${ZIFFRA_ICON_SIZES})
    list(APPEND icons ${CMAKE_BINARY_DIR}/icons/${size}x${size}/${program}.png)
  endforeach()
  add_custom_command(OUTPUT ${icons}
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
            $<TARGET_FILE:ziffra_make_icons_${model}> ${CMAKE_BINARY_DIR}/icons ${ZIFFRA_ICON_SIZES}
    DEPENDS ziffra_make_icons_${model}
    COMMENT "Drawing ${program}'s icon")
  list(APPEND ZIFFRA_ICON_FILES ${icons})
endforeach()
add_custom_target(ziffra_icons ALL DEPENDS ${ZIFFRA_ICON_FILES})
