# ziffra_e2e_test(NAME MODEL SOURCES...): the real program of MODEL under its own Xvfb,
# driven with xdotool; screenshots go to test-artifacts/ in the build tree. Each runs
# alone, so the load of other tests cannot upset the timing of a real X session.
find_package(X11 REQUIRED)  # window managers' close requests
function(ziffra_e2e_test name model)
  ziffra_test_target(${name} ${model} ${ARGN} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/xsession.cpp)
  target_link_libraries(${name} PRIVATE GTest::gtest_main X11::X11)
  add_dependencies(${name} ${ZIFFRA_PROGRAM_${model}})
  gtest_discover_tests(${name} TEST_PREFIX "${name}." PROPERTIES LABELS e2e RUN_SERIAL TRUE DISCOVERY_TIMEOUT 60
                       DISCOVERY_MODE PRE_TEST)
endfunction()
