# The plain whole-process reference for ziffra's speed: same input, same output.
add_executable(bench_plain_cipher ${CMAKE_CURRENT_LIST_DIR}/plain_cipher.cpp)
target_include_directories(bench_plain_cipher PRIVATE ${CMAKE_SOURCE_DIR})
# ziffra and that reference as whole processes on 8 and 64 MiB: build/bin/bench_cli_process
add_executable(bench_cli_process ${CMAKE_CURRENT_LIST_DIR}/cli_process.cpp)
target_compile_definitions(bench_cli_process PRIVATE ZIFFRA_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
target_link_libraries(bench_cli_process PRIVATE benchmark::benchmark benchmark::benchmark_main)
add_dependencies(bench_cli_process ziffra bench_plain_cipher)
