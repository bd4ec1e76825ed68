# The manual page of the command-line tool against its usage text.
ziffra_test(core_manual core_serv core ${CMAKE_CURRENT_LIST_DIR}/manual_test.cpp)
