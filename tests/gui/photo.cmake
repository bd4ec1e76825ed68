# The photograph of each model that has one, in-process.
foreach(model ${ZIFFRA_MODELS})
  if(ZIFFRA_HAS_PHOTOGRAPH_${model})
    ziffra_gui_test(photo_gui_${model} ${model} ${CMAKE_CURRENT_LIST_DIR}/photo.cpp ${CMAKE_CURRENT_LIST_DIR}/photo_keys.cpp)
  endif()
endforeach()
