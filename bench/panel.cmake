# The machine panel: full repaints and a key press with its release. Run by hand:
# QT_QPA_PLATFORM=offscreen build/bin/bench_panel_serv
foreach(model ${ZIFFRA_MODELS})
  ziffra_bench(bench_panel_${model} ${model} ${CMAKE_CURRENT_LIST_DIR}/panel.cpp)
endforeach()
