# The manual page of the command-line tool against its usage text, and the help file.
ziffra_test(core_manual core_${ZIFFRA_ANY_MODEL} core ${CMAKE_CURRENT_LIST_DIR}/manual_test.cpp)
# The help file the build puts beside the programs.
ziffra_test(core_help core_${ZIFFRA_ANY_MODEL} core ${CMAKE_CURRENT_LIST_DIR}/help_test.cpp)
add_dependencies(core_help ziffra_help)
