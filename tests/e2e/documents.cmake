foreach(model ${ZIFFRA_MODELS})
  ziffra_e2e_test(e2e_documents_${model} ${model} ${CMAKE_CURRENT_LIST_DIR}/documents_e2e.cpp)
endforeach()
