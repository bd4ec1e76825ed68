# The settings dialogs and Help from the keyboard; the help file lies beside the program.
foreach(model ${ZIFFRA_MODELS})
  ziffra_e2e_test(e2e_dialogs_${model} ${model} ${CMAKE_CURRENT_LIST_DIR}/dialogs_e2e.cpp)
  add_dependencies(e2e_dialogs_${model} ziffra_help)
endforeach()
