# ziffra_gui_test(NAME MODEL SOURCES...): an in-process GUI test binary for one model, with
# the shared main of support/gui_main.cpp, which puts the layer under its testing seam; it
# runs on Qt's offscreen platform.
function(ziffra_gui_test name model)
  ziffra_test_target(${name} ${model} ${ARGN} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/support/gui_main.cpp)
  gtest_discover_tests(${name}
    PROPERTIES LABELS gui ENVIRONMENT QT_QPA_PLATFORM=offscreen
    DISCOVERY_TIMEOUT 60 DISCOVERY_MODE PRE_TEST)
endfunction()
