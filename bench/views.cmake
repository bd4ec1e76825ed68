# The inspection views and the batch run. Run by hand:
# QT_QPA_PLATFORM=offscreen build/bin/bench_views_serv
foreach(model ${ZIFFRA_MODELS})
  ziffra_bench(bench_views_${model} ${model} ${CMAKE_CURRENT_LIST_DIR}/views.cpp)
endforeach()
