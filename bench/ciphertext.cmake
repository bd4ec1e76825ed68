# Recall and time of the search from the cipher text alone, per model. Plain programs:
# bench_ciphertext_MODEL LETTERS [SETTINGS [THREADS [all]]].
foreach(model ${ZIFFRA_MODELS})
  add_executable(bench_ciphertext_${model} ${CMAKE_CURRENT_LIST_DIR}/ciphertext.cpp)
  target_link_libraries(bench_ciphertext_${model} PRIVATE ziffra_core_${model})
  ziffra_model_test_definitions(bench_ciphertext_${model} ${model})
endforeach()
