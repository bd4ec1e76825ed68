# The whole program from the keyboard, on each program.
foreach(model ${ZIFFRA_MODELS})
  ziffra_e2e_test(e2e_keyboard_${model} ${model} ${CMAKE_CURRENT_LIST_DIR}/keyboard_e2e.cpp)
endforeach()
