# Run as cmake -DSOURCE_DIR=... -P layers.cmake. Fails when a desktop subsystem includes
# the shell or a program above it, when the shared window state includes anything beyond
# the core and the layer, when the layer includes anything of the subsystems, when code
# outside the layer includes one of its folders' internal headers, or when the layer's
# Qt-free base includes one of them.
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

# The layer's internal headers lie in its folders; outside the layer only its public
# headers are included.
foreach(folder machine breaking settings desktop messages panel views photo shell programs tests bench)
  file(GLOB_RECURSE sources ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
  foreach(source ${sources})
    file(STRINGS ${source} includes REGEX "^#include \"platform/[^\"]*/")
    if(includes)
      string(REGEX REPLACE "^#include \"([^\"]*)\".*" "\\1" header "${includes}")
      message(FATAL_ERROR "${source} includes ${header}, which is internal to the layer")
    endif()
  endforeach()
endforeach()

set(layer_public "platform/[^/]+\\.h$")
check_includes("messages;panel;views;photo" "^((desktop|machine|settings|messages|panel|views|photo)/|${layer_public})")
check_includes("desktop" "^((desktop|machine)/|${layer_public})")
check_includes("platform;platform/windowing;platform/drawing;platform/controls;platform/accessibility;platform/services;platform/services/modules;platform/testing" "^platform/")
check_includes("platform/base" "^platform/(base/|[^/]+\\.h$)")
