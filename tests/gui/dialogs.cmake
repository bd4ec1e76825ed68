# The settings dialogs, the About and information boxes and Help, in-process on each
# program; the help file and the panel pictures beside the programs are built first.
foreach(model ${ZIFFRA_MODELS})
  ziffra_gui_test(dialogs_gui_${model} ${model} ${CMAKE_CURRENT_LIST_DIR}/shell_dialogs.cpp)
  add_dependencies(dialogs_gui_${model} ziffra_help)
endforeach()
