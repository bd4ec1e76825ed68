# The README's command-line examples, run as printed with the built tool; the ctest
# patterns it names select tests.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME readme_commands
         COMMAND Python3::Interpreter ${CMAKE_CURRENT_LIST_DIR}/readme_commands.py
                 ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_BINARY_DIR}/bin ${CMAKE_BINARY_DIR})
set_tests_properties(readme_commands PROPERTIES LABELS core)
