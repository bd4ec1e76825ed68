# The real programs under their own Xvfb, driven with xdotool. Screenshots are kept in
# the build tree under test-artifacts/.
foreach(model serv rail)
  ziffra_test(e2e_shell_${model} ${model} e2e
    ${CMAKE_CURRENT_LIST_DIR}/shell_e2e.cpp
    ${CMAKE_CURRENT_LIST_DIR}/xsession.cpp)
  target_compile_definitions(e2e_shell_${model} PRIVATE
    ZIFFRA_ARTIFACT_DIR="${CMAKE_BINARY_DIR}/test-artifacts")
  add_dependencies(e2e_shell_${model} ziff${model})
endforeach()
