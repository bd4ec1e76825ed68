# Run as cmake -DSOURCE_DIR=... -P layers.cmake. Fails when a desktop subsystem includes
# the shell or a program above it, when the shared window state includes anything beyond
# the core and the layer, or when the layer includes anything of the subsystems.
function(check_includes folders allowed)
  foreach(folder ${folders})
    file(GLOB sources ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
    foreach(source ${sources})
      file(STRINGS ${source} includes REGEX "^#include \"")
      foreach(line ${includes})
        string(REGEX REPLACE "^#include \"([^\"]*)\".*" "\\1" header "${line}")
        if(NOT header MATCHES "${allowed}")
          message(FATAL_ERROR "${source} includes ${header}, which lies above it")
        endif()
      endforeach()
    endforeach()
  endforeach()
endfunction()

check_includes("messages;panel;views;photo" "^(desktop|machine|settings|platform|messages|panel|views|photo)/")
check_includes("desktop" "^(desktop|machine|platform)/")
check_includes("platform" "^platform/")
