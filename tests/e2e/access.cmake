# A screen reader on a real accessibility bus, on each program.
foreach(model ${ZIFFRA_MODELS})
  ziffra_e2e_test(e2e_access_${model} ${model} ${CMAKE_CURRENT_LIST_DIR}/access_e2e.cpp)
endforeach()
