# ziffra_gui_test(NAME MODEL SOURCES...): an in-process GUI test binary for one model. It is
# a ziffra_test with the label gui and the shared main of support/gui_main.cpp, which puts
# the layer under its testing seam; it runs on Qt's offscreen platform.
function(ziffra_gui_test name model)
  add_executable(${name} ${ARGN} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/support/gui_main.cpp)
  target_link_libraries(${name} PRIVATE ziffra_${model} GTest::gtest)
  target_compile_definitions(${name} PRIVATE ZIFFRA_BIN_DIR="${CMAKE_BINARY_DIR}/bin"
                                             ZIFFRA_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  gtest_discover_tests(${name}
    PROPERTIES LABELS gui ENVIRONMENT QT_QPA_PLATFORM=offscreen
    DISCOVERY_TIMEOUT 60 DISCOVERY_MODE PRE_TEST)
endfunction()
