# The application shell and the message records, in-process on each program.
foreach(model ${ZIFFRA_MODELS})
  ziffra_gui_test(shell_gui_${model} ${model}
    ${CMAKE_CURRENT_LIST_DIR}/shell_start.cpp
    ${CMAKE_CURRENT_LIST_DIR}/shell_commands.cpp
    ${CMAKE_CURRENT_LIST_DIR}/shell_records.cpp
    ${CMAKE_CURRENT_LIST_DIR}/shell_child.cpp
    ${CMAKE_CURRENT_LIST_DIR}/shell_keys.cpp)
endforeach()
