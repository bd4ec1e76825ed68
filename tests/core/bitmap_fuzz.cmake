# The photograph's bitmap reader against hostile files: the fuzz target replays its
# corpus in every build (under the sanitizers in the sanitizer build); with clang it is
# also built as a libFuzzer program, fuzz_bitmap, for running by hand:
#   build/bin/fuzz_bitmap -runs=1000000 tests/fuzz/bitmap_corpus
set(fuzz_dir ${CMAKE_SOURCE_DIR}/tests/fuzz)
add_executable(bitmap_replay ${fuzz_dir}/bitmap_fuzz.cpp ${fuzz_dir}/replay_main.cpp
               ${CMAKE_SOURCE_DIR}/photo/bitmap.cpp)
target_include_directories(bitmap_replay PRIVATE ${CMAKE_SOURCE_DIR})
add_test(NAME bitmap_corpus_replay COMMAND bitmap_replay ${fuzz_dir}/bitmap_corpus)
set_tests_properties(bitmap_corpus_replay PROPERTIES LABELS core)
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  add_executable(fuzz_bitmap ${fuzz_dir}/bitmap_fuzz.cpp ${CMAKE_SOURCE_DIR}/photo/bitmap.cpp)
  target_include_directories(fuzz_bitmap PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_options(fuzz_bitmap PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_options(fuzz_bitmap PRIVATE -fsanitize=fuzzer,address,undefined)
endif()
