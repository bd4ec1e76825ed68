# The key clicks "keydown.wav" and "keyup.wav", synthesised at build time and put beside
# the programs.
add_executable(ziffra_make_clicks ${CMAKE_CURRENT_LIST_DIR}/tools/make_clicks.cpp)
set_target_properties(ziffra_make_clicks PROPERTIES
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
set(ZIFFRA_CLICK_FILES ${CMAKE_BINARY_DIR}/bin/keydown.wav ${CMAKE_BINARY_DIR}/bin/keyup.wav)
add_custom_command(OUTPUT ${ZIFFRA_CLICK_FILES}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/bin
  COMMAND ziffra_make_clicks ${ZIFFRA_CLICK_FILES}
  DEPENDS ziffra_make_clicks
  COMMENT "Synthesising the key clicks")
add_custom_target(ziffra_clicks DEPENDS ${ZIFFRA_CLICK_FILES})
foreach(model ${ZIFFRA_MODELS})
  add_dependencies(ziffra_data_${model} ziffra_clicks)
endforeach()
foreach(f ${ZIFFRA_CLICK_FILES})
  ziffra_program_data(${f})
endforeach()
