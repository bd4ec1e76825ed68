# The help file "Ziffra34.hlp" (an HTML document kept as resources/help/Ziffra34.html) and
# the pictures of both panels it shows, drawn by each program's own painting at build
# time, so they never go stale. All of them lie beside the programs.
set(ZIFFRA_HELP_SOURCE ${CMAKE_CURRENT_LIST_DIR}/help/Ziffra34.html)
set(ZIFFRA_HELP_FILE ${CMAKE_BINARY_DIR}/bin/Ziffra34.hlp)
add_custom_command(OUTPUT ${ZIFFRA_HELP_FILE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/bin
  COMMAND ${CMAKE_COMMAND} -E copy ${ZIFFRA_HELP_SOURCE} ${ZIFFRA_HELP_FILE}
  DEPENDS ${ZIFFRA_HELP_SOURCE}
  COMMENT "Copying the help file")
set(ZIFFRA_HELP_OUTPUTS ${ZIFFRA_HELP_FILE})
foreach(model ${ZIFFRA_MODELS})
  add_executable(ziffra_panel_picture_${model} ${CMAKE_CURRENT_LIST_DIR}/tools/panel_picture.cpp)
  target_link_libraries(ziffra_panel_picture_${model} PRIVATE ziffra_${model})
  set_target_properties(ziffra_panel_picture_${model} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
  set(picture ${CMAKE_BINARY_DIR}/bin/panel-${model}.png)
  add_custom_command(OUTPUT ${picture}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/bin
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
            $<TARGET_FILE:ziffra_panel_picture_${model}> ${picture}
    DEPENDS ziffra_panel_picture_${model}
    COMMENT "Drawing the ${model} panel for the help file")
  list(APPEND ZIFFRA_HELP_OUTPUTS ${picture})
endforeach()
add_custom_target(ziffra_help ALL DEPENDS ${ZIFFRA_HELP_OUTPUTS})
foreach(model ${ZIFFRA_MODELS})
  add_dependencies(ziffra_data_${model} ziffra_help)
endforeach()
foreach(f ${ZIFFRA_HELP_OUTPUTS})
  ziffra_program_data(${f})
endforeach()
