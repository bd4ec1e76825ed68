# Run as cmake -DSOURCE_DIR=... -DBINARIES=a;b;... -P qt_free_core.cmake. Fails when one of
# the binaries loads a Qt library, when a folder of the core includes anything above it or
# beyond the Qt-free base of the layer, or when code outside the command-line tool uses
# more of the tool than its entry points.
foreach(binary ${BINARIES})
  execute_process(COMMAND ldd ${binary} OUTPUT_VARIABLE libraries RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "ldd ${binary} failed")
  endif()
  string(REGEX MATCHALL "libQt[^ \t\n]*" qt "${libraries}")
  if(qt)
    message(FATAL_ERROR "${binary} loads ${qt}")
  endif()
endforeach()

# What each folder of the core may include beside its own headers: the folders below it and,
# of the layer, its Qt-free base. The machine takes nothing of the drawing layer, not even
# its handle types.
function(check_core_includes folder allowed)
  file(GLOB sources ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
  foreach(source ${sources})
    file(STRINGS ${source} includes REGEX "^#include \"")
    foreach(line ${includes})
      string(REGEX REPLACE "^#include \"([^\"]*)\".*" "\\1" header "${line}")
      if(NOT header MATCHES "^${folder}/|${allowed}")
        message(FATAL_ERROR "${source} includes ${header}, which ${folder}/ may not use")
      endif()
    endforeach()
  endforeach()
endfunction()

check_core_includes(machine "^platform/clock\\.h$")
check_core_includes(breaking "^machine/")
check_core_includes(settings "^machine/|^platform/(types|profile|module)\\.h$")
check_core_includes(programs/ziffra "^(machine|breaking|settings)/|^platform/profile\\.h$")

# The tool's folder holds its command line and output only: what other code needs of the
# tool's machine lives in the core, so nothing outside the folder includes more of it than
# the tool's entry points. Build folders inside the source tree are passed over.
file(GLOB folders LIST_DIRECTORIES true ${SOURCE_DIR}/*)
foreach(folder ${folders})
  if(NOT IS_DIRECTORY ${folder} OR EXISTS ${folder}/CMakeCache.txt)
    continue()
  endif()
  file(GLOB_RECURSE sources ${folder}/*.h ${folder}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "^${SOURCE_DIR}/programs/ziffra/")
  foreach(source ${sources})
    file(STRINGS ${source} includes REGEX "^#include \"programs/ziffra/")
    foreach(line ${includes})
      string(REGEX REPLACE "^#include \"([^\"]*)\".*" "\\1" header "${line}")
      if(NOT header MATCHES "^programs/ziffra/(cli|crib)\\.h$")
        message(FATAL_ERROR "${source} includes ${header}: the tool's folder holds only its command line; "
                            "what others need of it belongs in the core")
      endif()
    endforeach()
  endforeach()
endforeach()
