# The command-line tool and the core tests link no Qt; the core's sources include nothing
# of the windowing layer, the panel or the shell, the machine nothing of the drawing layer;
# the tool's folder holds only its command line.
set(core_binaries)
foreach(model ${ZIFFRA_MODELS})
  list(APPEND core_binaries $<TARGET_FILE:core_machine_${model}> $<TARGET_FILE:core_cli_${model}>)
endforeach()
add_test(NAME core_links_no_qt
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR}
    "-DBINARIES=$<TARGET_FILE:ziffra>;${core_binaries};$<TARGET_FILE:core_profile>"
    -P ${CMAKE_CURRENT_LIST_DIR}/checks/qt_free_core.cmake)
set_tests_properties(core_links_no_qt PROPERTIES LABELS core)

# The desktop subsystems sit below the shell: what they share with it is in desktop/.
add_test(NAME subsystems_below_shell
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -P ${CMAKE_CURRENT_LIST_DIR}/checks/layers.cmake)
set_tests_properties(subsystems_below_shell PROPERTIES LABELS core)
