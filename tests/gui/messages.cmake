# Message files and printing, in-process on each program.
foreach(model ${ZIFFRA_MODELS})
  ziffra_gui_test(messages_gui_${model} ${model}
    ${CMAKE_CURRENT_LIST_DIR}/messages_files.cpp
    ${CMAKE_CURRENT_LIST_DIR}/messages_print.cpp)
endforeach()
