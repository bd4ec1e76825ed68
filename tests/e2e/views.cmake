foreach(model ${ZIFFRA_MODELS})
  ziffra_e2e_test(e2e_views_${model} ${model} ${CMAKE_CURRENT_LIST_DIR}/views_e2e.cpp)
endforeach()
