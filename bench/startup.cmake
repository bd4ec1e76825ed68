# Start-up of each program, in-process on the offscreen platform, up to the first paint
# of every child window, beside a bare Qt MDI window made in the same run. Run by hand:
# QT_QPA_PLATFORM=offscreen build/bin/bench_startup_serv
# The whole processes on a private Xvfb, beside the bare Qt MDI window as a program of its
# own: build/bin/bench_startup_process
find_package(Qt6 REQUIRED COMPONENTS Widgets)
find_package(X11 REQUIRED)
# The reference is plain Qt on purpose: it is what the programs are measured against.
add_library(bench_startup_reference STATIC ${CMAKE_CURRENT_LIST_DIR}/startup_reference.cpp)
target_include_directories(bench_startup_reference PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(bench_startup_reference PRIVATE Qt6::Widgets)
add_executable(bench_mdi_reference ${CMAKE_CURRENT_LIST_DIR}/mdi_reference_main.cpp)
target_link_libraries(bench_mdi_reference PRIVATE bench_startup_reference)

foreach(model ${ZIFFRA_MODELS})
  ziffra_bench(bench_startup_${model} ${model} ${CMAKE_CURRENT_LIST_DIR}/startup.cpp)
  target_link_libraries(bench_startup_${model} PRIVATE bench_startup_reference)
endforeach()

add_executable(bench_startup_process ${CMAKE_CURRENT_LIST_DIR}/startup_process.cpp
               ${CMAKE_SOURCE_DIR}/tests/e2e/xsession.cpp)
target_include_directories(bench_startup_process PRIVATE ${CMAKE_SOURCE_DIR})
target_compile_definitions(bench_startup_process PRIVATE ZIFFRA_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
target_link_libraries(bench_startup_process PRIVATE benchmark::benchmark benchmark::benchmark_main X11::X11)
add_dependencies(bench_startup_process ziffra_installables bench_mdi_reference)

# The floor of a typed key: a bare Qt program that lights one lamp on each key and repaints
# only it.
add_executable(bench_bare_lamp ${CMAKE_CURRENT_LIST_DIR}/bare_lamp.cpp)
target_link_libraries(bench_bare_lamp PRIVATE Qt6::Widgets)

# CPU per typed key of the whole processes on a private Xvfb, beside the bare lamp:
# build/bin/bench_typing_process
add_executable(bench_typing_process ${CMAKE_CURRENT_LIST_DIR}/typing_process.cpp
               ${CMAKE_SOURCE_DIR}/tests/e2e/xsession.cpp)
target_include_directories(bench_typing_process PRIVATE ${CMAKE_SOURCE_DIR})
target_compile_definitions(bench_typing_process PRIVATE ZIFFRA_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
target_link_libraries(bench_typing_process PRIVATE benchmark::benchmark benchmark::benchmark_main X11::X11)
add_dependencies(bench_typing_process ziffra_installables bench_bare_lamp)
