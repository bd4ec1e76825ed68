# The windowing layer itself: drawing, the queue and input, menus and accelerators, MDI
# windows and edit controls, modal calls, sound and the one-copy lock.
ziffra_gui_test(platform_gui ${ZIFFRA_ANY_MODEL}
  ${CMAKE_CURRENT_LIST_DIR}/platform_drawing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/platform_queue.cpp
  ${CMAKE_CURRENT_LIST_DIR}/platform_menus.cpp
  ${CMAKE_CURRENT_LIST_DIR}/platform_mdi.cpp
  ${CMAKE_CURRENT_LIST_DIR}/platform_edit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/platform_modal.cpp
  ${CMAKE_CURRENT_LIST_DIR}/platform_dialogs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/platform_handles.cpp)
find_package(Qt6 REQUIRED COMPONENTS Widgets)
target_link_libraries(platform_gui PRIVATE Qt6::Widgets)  # the captions against the style's own
# The modules' folder, in a binary of its own: no other test has loaded one.
ziffra_gui_test(platform_modules_gui ${ZIFFRA_ANY_MODEL} ${CMAKE_CURRENT_LIST_DIR}/platform_modules.cpp)
