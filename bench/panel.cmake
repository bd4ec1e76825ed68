# The machine panel: full repaints and a key press with its release.
ziffra_bench(panel_bench serv ${CMAKE_CURRENT_LIST_DIR}/panel_bench.cpp)
