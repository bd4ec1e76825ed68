# The machine panel of the real programs under their own Xvfb, driven with xdotool.
foreach(model serv rail)
  ziffra_test(e2e_panel_${model} ${model} e2e
    ${CMAKE_CURRENT_LIST_DIR}/panel_e2e.cpp
    ${CMAKE_CURRENT_LIST_DIR}/xsession.cpp)
  target_compile_definitions(e2e_panel_${model} PRIVATE
    ZIFFRA_ARTIFACT_DIR="${CMAKE_BINARY_DIR}/test-artifacts")
  add_dependencies(e2e_panel_${model} ziff${model})
endforeach()
