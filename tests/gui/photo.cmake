# ZIFFSERV's photograph, in-process.
ziffra_gui_test(photo_gui_serv serv ${CMAKE_CURRENT_LIST_DIR}/photo.cpp ${CMAKE_CURRENT_LIST_DIR}/photo_keys.cpp)
