# The screenshots of the desktop metadata (share/metainfo/), one per desktop program: its
# frame window drawn by its own painting at build time (screenshots/PROGRAM.png in the
# build tree), so they never go stale.
set(ZIFFRA_SCREENSHOTS)
foreach(model ${ZIFFRA_MODELS})
  add_executable(ziffra_screenshot_${model} ${CMAKE_CURRENT_LIST_DIR}/tools/screenshot.cpp)
  target_link_libraries(ziffra_screenshot_${model} PRIVATE ziffra_${model})
  set_target_properties(ziffra_screenshot_${model} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
  set(shot ${CMAKE_BINARY_DIR}/screenshots/${ZIFFRA_PROGRAM_${model}}.png)
  add_custom_command(OUTPUT ${shot}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/screenshots
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
            $<TARGET_FILE:ziffra_screenshot_${model}> ${shot}
    DEPENDS ziffra_screenshot_${model}
    COMMENT "Drawing the ${model} screenshot")
  list(APPEND ZIFFRA_SCREENSHOTS ${shot})
endforeach()
add_custom_target(ziffra_screenshots ALL DEPENDS ${ZIFFRA_SCREENSHOTS})
