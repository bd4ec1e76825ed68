# The machine core per model: enciphering, the key step, the rotor period, the settings file.
ziffra_bench(bench_machine_serv core_serv ${CMAKE_CURRENT_LIST_DIR}/machine.cpp)
ziffra_bench(bench_machine_rail core_rail ${CMAKE_CURRENT_LIST_DIR}/machine.cpp)
