# The plain whole-process reference for ziffra's speed: same input, same output.
add_executable(bench_plain_cipher ${CMAKE_CURRENT_LIST_DIR}/plain_cipher.cpp)
target_include_directories(bench_plain_cipher PRIVATE ${CMAKE_SOURCE_DIR})
