# The settings file as the running program meets it: write failures and the one-copy lock.
foreach(model ${ZIFFRA_MODELS})
  ziffra_gui_test(settings_gui_${model} ${model} ${CMAKE_CURRENT_LIST_DIR}/settings_gui.cpp)
endforeach()
