# The photograph of each model that has one (its traits' hasPhotograph), drawn at build
# time from the machine's own panel with the cover open, and put beside its program under
# the name the traits give (photoFile).
foreach(model ${ZIFFRA_MODELS})
  if(NOT ZIFFRA_HAS_PHOTOGRAPH_${model})
    continue()
  endif()
  ziffra_model_trait(${ZIFFRA_MODEL_DIR_${model}}/model.h photoFile photo_name)
  add_executable(ziffra_make_photo_${model} ${CMAKE_CURRENT_LIST_DIR}/tools/make_photo.cpp)
  target_link_libraries(ziffra_make_photo_${model} PRIVATE ziffra_${model})
  set_target_properties(ziffra_make_photo_${model} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
  set(photo ${CMAKE_BINARY_DIR}/bin/${photo_name})
  add_custom_command(OUTPUT ${photo}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/bin
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
            $<TARGET_FILE:ziffra_make_photo_${model}> ${photo}
    DEPENDS ziffra_make_photo_${model}
    COMMENT "Drawing ${ZIFFRA_PROGRAM_${model}}'s photograph")
  add_custom_target(ziffra_photo_${model} ALL DEPENDS ${photo})
  add_dependencies(ziffra_data_${model} ziffra_photo_${model})
  ziffra_program_data(${photo})
endforeach()
