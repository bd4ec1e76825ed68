foreach(model ${ZIFFRA_MODELS})
  ziffra_e2e_test(e2e_shell_${model} ${model} ${CMAKE_CURRENT_LIST_DIR}/shell_e2e.cpp)
endforeach()
