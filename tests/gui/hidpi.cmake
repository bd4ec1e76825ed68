# The windowing layer on a high-density screen (device pixel ratio 2), in its own binary
# since the ratio is fixed when the toolkit starts.
ziffra_gui_test(platform_hidpi_gui serv ${CMAKE_CURRENT_LIST_DIR}/platform_hidpi.cpp)
