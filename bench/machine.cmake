# The machine core per model: enciphering, the key step, the rotor period, the settings file.
foreach(model ${ZIFFRA_MODELS})
  ziffra_bench(bench_machine_${model} core_${model} ${CMAKE_CURRENT_LIST_DIR}/machine.cpp)
endforeach()
