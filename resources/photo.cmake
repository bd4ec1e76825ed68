# ZIFFSERV's photograph "ZIFFSERV.BMP", drawn at build time from the service machine's
# own panel with the cover open, and put beside ZIFFSERV.
add_executable(ziffra_make_photo ${CMAKE_CURRENT_LIST_DIR}/tools/make_photo.cpp)
target_link_libraries(ziffra_make_photo PRIVATE ziffra_serv)
set_target_properties(ziffra_make_photo PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
set(ZIFFRA_PHOTO_FILE ${CMAKE_BINARY_DIR}/bin/ZIFFSERV.BMP)
add_custom_command(OUTPUT ${ZIFFRA_PHOTO_FILE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/bin
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
          $<TARGET_FILE:ziffra_make_photo> ${ZIFFRA_PHOTO_FILE}
  DEPENDS ziffra_make_photo
  COMMENT "Drawing ZIFFSERV's photograph")
add_custom_target(ziffra_photo ALL DEPENDS ${ZIFFRA_PHOTO_FILE})
add_dependencies(ziffra_data_serv ziffra_photo)
ziffra_program_data(${ZIFFRA_PHOTO_FILE})
