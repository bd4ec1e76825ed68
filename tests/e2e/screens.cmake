foreach(model ${ZIFFRA_MODELS})
  ziffra_e2e_test(e2e_screens_${model} ${model} ${CMAKE_CURRENT_LIST_DIR}/screens_e2e.cpp)
endforeach()
