# What assistive technology sees of each program, in-process through Qt's accessibility.
find_package(Qt6 REQUIRED COMPONENTS Widgets)
foreach(model ${ZIFFRA_MODELS})
  ziffra_gui_test(access_gui_${model} ${model} ${CMAKE_CURRENT_LIST_DIR}/accessibility.cpp)
  target_link_libraries(access_gui_${model} PRIVATE Qt6::Widgets)
endforeach()
