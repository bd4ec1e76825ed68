# Drawing at the device pixel ratios of today's screens. The ratio is fixed when the
# toolkit starts, so each binary runs once per ratio, with QT_SCALE_FACTOR set for it:
# the layer's primitives, both programs' panel and Wiring Diagram, and their dialogs.
set(ZIFFRA_TEST_RATIOS 1 1.25 1.5 1.75 2)
function(ziffra_gui_test_at_ratios name model)
  ziffra_test_target(${name} ${model} ${ARGN} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/support/gui_main.cpp)
  foreach(ratio ${ZIFFRA_TEST_RATIOS})
    gtest_discover_tests(${name} TEST_SUFFIX "@${ratio}"
      PROPERTIES LABELS gui ENVIRONMENT QT_SCALE_FACTOR=${ratio}
      DISCOVERY_TIMEOUT 60 DISCOVERY_MODE PRE_TEST)
  endforeach()
endfunction()

ziffra_gui_test_at_ratios(platform_hidpi_gui ${ZIFFRA_ANY_MODEL} ${CMAKE_CURRENT_LIST_DIR}/platform_hidpi.cpp)
foreach(model ${ZIFFRA_MODELS})
  ziffra_gui_test_at_ratios(hidpi_pictures_gui_${model} ${model} ${CMAKE_CURRENT_LIST_DIR}/hidpi_pictures.cpp)
  target_link_libraries(hidpi_pictures_gui_${model} PRIVATE Qt6::Widgets)  # the dialogs' labels
  add_dependencies(hidpi_pictures_gui_${model} ziffra_clicks)
endforeach()

# A window moved between two screens of different ratios (no window frames: the
# offscreen platform sizes them anew on each screen).
ziffra_test_target(platform_screens_gui ${ZIFFRA_ANY_MODEL} ${CMAKE_CURRENT_LIST_DIR}/platform_screens.cpp
  ${CMAKE_CURRENT_LIST_DIR}/support/gui_main.cpp)
gtest_discover_tests(platform_screens_gui
  PROPERTIES LABELS gui
  ENVIRONMENT "QT_QPA_PLATFORM=offscreen:configfile=${CMAKE_CURRENT_LIST_DIR}/two_screens.json"
  DISCOVERY_TIMEOUT 60 DISCOVERY_MODE PRE_TEST)

# The main window, the photograph and the help viewer on laptop and desktop screens.
foreach(model ${ZIFFRA_MODELS})
  ziffra_gui_test_at_ratios(screen_fit_gui_${model} ${model} ${CMAKE_CURRENT_LIST_DIR}/screen_fit.cpp)
  target_link_libraries(screen_fit_gui_${model} PRIVATE Qt6::Widgets)
endforeach()
