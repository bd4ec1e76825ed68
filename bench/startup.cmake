# Start-up of each program, in-process on the offscreen platform, up to the first paint
# of every child window. Run by hand: QT_QPA_PLATFORM=offscreen build/bin/bench_startup_serv
foreach(model serv rail)
  ziffra_bench(bench_startup_${model} ${model} ${CMAKE_CURRENT_LIST_DIR}/startup.cpp)
endforeach()
