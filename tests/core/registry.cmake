# A third model is one folder: a scratch copy of the tree with one more model builds,
# installs, tests and runs it (a few minutes: it builds a tree of its own).
add_test(NAME scratch_model
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/checks/scratch_model.sh ${CMAKE_SOURCE_DIR} ${CMAKE_GENERATOR}
          ${CMAKE_CXX_COMPILER})
set_tests_properties(scratch_model PROPERTIES LABELS registry TIMEOUT 900 RUN_SERIAL TRUE)
