foreach(model ${ZIFFRA_MODELS})
  ziffra_e2e_test(e2e_panel_${model} ${model} ${CMAKE_CURRENT_LIST_DIR}/panel_e2e.cpp)
endforeach()
