# The inspection views and the batch run, in-process on each program.
foreach(model ${ZIFFRA_MODELS})
  ziffra_gui_test(views_gui_${model} ${model}
    ${CMAKE_CURRENT_LIST_DIR}/views_wiring.cpp
    ${CMAKE_CURRENT_LIST_DIR}/views_scrambler.cpp
    ${CMAKE_CURRENT_LIST_DIR}/batch_encipher.cpp
    ${CMAKE_CURRENT_LIST_DIR}/views_trace.cpp)
  add_dependencies(views_gui_${model} ziffra_clicks)
endforeach()
