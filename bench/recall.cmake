# Recall of the breaking search on ZIFFSERV: the best candidate exact, with the language
# score ranking the candidates and without. A plain program: bench_recall_serv [SETTINGS [THREADS]].
if("serv" IN_LIST ZIFFRA_MODELS)
  add_executable(bench_recall_serv ${CMAKE_CURRENT_LIST_DIR}/recall.cpp)
  target_link_libraries(bench_recall_serv PRIVATE ziffra_core_serv)
  ziffra_model_test_definitions(bench_recall_serv serv)
endif()
