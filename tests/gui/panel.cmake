# The machine panel, in-process on each program: geometry and drawing, key input, wheel
# windows and the cover, and the key clicks.
foreach(model ${ZIFFRA_MODELS})
  ziffra_gui_test(panel_gui_${model} ${model}
    ${CMAKE_CURRENT_LIST_DIR}/panel_geometry.cpp
    ${CMAKE_CURRENT_LIST_DIR}/panel_keys.cpp
    ${CMAKE_CURRENT_LIST_DIR}/panel_wheels.cpp
    ${CMAKE_CURRENT_LIST_DIR}/panel_wheel_keys.cpp
    ${CMAKE_CURRENT_LIST_DIR}/panel_clicks.cpp)
  add_dependencies(panel_gui_${model} ziffra_clicks)
endforeach()
