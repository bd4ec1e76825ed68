# The registry of machine models. A model is one folder, models/<name>/, found here:
#
#   model.h               its description (the traits), which also gives the build its
#                         command-line name (cliName, the folder's name) and the desktop
#                         program's name (programName), and whether it has a photograph
#   wiring.cpp            its stored wirings, in the Qt-free core
#   *.cpp                 everything else of the desktop program's own: menus, dialogs,
#                         strings, the icon painter
#   program.desktop.in    templates of its desktop entry, AppStream metadata and manual
#   metainfo.xml.in       page, filled from the traits (@ZIFFRA_PROGRAM@,
#   program.1.in          @ZIFFRA_PROGRAM_UPPER@, @ZIFFRA_MODEL@, ...)
#   expected.h            the values its tests expect that are the model's own
#
# Every model found is built, installed, packaged and tested. ZIFFRA_MODEL_LIST limits the
# build to some of them (-DZIFFRA_MODEL_LIST=rail). After this file the top-level scope
# holds ZIFFRA_MODELS (the names) and, for each model M, ZIFFRA_PROGRAM_M (its program and
# namespace), ZIFFRA_MODEL_DIR_M and ZIFFRA_HAS_PHOTOGRAPH_M (ON or OFF).

# ziffra_model_trait(HEADER TRAIT VAR): the value of `.TRAIT = VALUE,` in a model's
# description, quotes removed.
function(ziffra_model_trait header trait var)
  file(STRINGS ${header} lines REGEX "^ *\\.${trait} = ")
  list(LENGTH lines count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "${header}: the description needs one line `.${trait} = ...,`")
  endif()
  string(REGEX REPLACE "^ *\\.${trait} = \"?([^\",]*)\"?,.*$" "\\1" value "${lines}")
  set(${var} "${value}" PARENT_SCOPE)
endfunction()

file(GLOB ZIFFRA_MODEL_HEADERS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/models/*/model.h)
set(ZIFFRA_MODELS)
foreach(header ${ZIFFRA_MODEL_HEADERS})
  get_filename_component(dir ${header} DIRECTORY)
  get_filename_component(model ${dir} NAME)
  list(APPEND ZIFFRA_MODELS ${model})
  ziffra_model_trait(${header} cliName cli_name)
  ziffra_model_trait(${header} programName program)
  ziffra_model_trait(${header} hasPhotograph photograph)
  if(NOT cli_name STREQUAL model)
    message(FATAL_ERROR "${header}: cliName is \"${cli_name}\"; it must be the folder's name, \"${model}\"")
  endif()
  if(NOT program MATCHES "^[a-z][a-z0-9]*$")
    message(FATAL_ERROR "${header}: programName \"${program}\" must be lower-case letters and digits (it names the program and its namespace)")
  endif()
  set(ZIFFRA_PROGRAM_${model} ${program})
  set(ZIFFRA_MODEL_DIR_${model} ${dir})
  if(photograph STREQUAL "true")
    set(ZIFFRA_HAS_PHOTOGRAPH_${model} ON)
  else()
    set(ZIFFRA_HAS_PHOTOGRAPH_${model} OFF)
  endif()
endforeach()
# The order the tool lists them in: the folders' names, sorted.
list(SORT ZIFFRA_MODELS)
set(ZIFFRA_MODEL_LIST "" CACHE STRING "The models to build, separated by semicolons (empty: every folder in models/)")
if(ZIFFRA_MODEL_LIST)
  foreach(model ${ZIFFRA_MODEL_LIST})
    if(NOT model IN_LIST ZIFFRA_MODELS)
      message(FATAL_ERROR "ZIFFRA_MODEL_LIST names \"${model}\", which has no folder models/${model}/")
    endif()
  endforeach()
  set(ZIFFRA_MODELS ${ZIFFRA_MODEL_LIST})
endif()
if(NOT ZIFFRA_MODELS)
  message(FATAL_ERROR "No model to build: models/ has no folder with a model.h")
endif()
message(STATUS "Ziffra models: ${ZIFFRA_MODELS}")

# The models in words for the tool's usage and error texts: "rail or serv", "a, b or c".
set(ZIFFRA_MODEL_WORDS ${ZIFFRA_MODELS})
list(POP_BACK ZIFFRA_MODEL_WORDS last_model)
list(JOIN ZIFFRA_MODEL_WORDS ", " ZIFFRA_MODEL_WORDS)
if(ZIFFRA_MODEL_WORDS)
  string(APPEND ZIFFRA_MODEL_WORDS " or ")
endif()
string(APPEND ZIFFRA_MODEL_WORDS ${last_model})

# The model that tests and benchmarks of what every model shares (the layer, the manual
# pages, the language table) are built with: the first one.
list(GET ZIFFRA_MODELS 0 ZIFFRA_ANY_MODEL)

# ziffra_model_test_definitions(TARGET MODEL): what a test or benchmark of MODEL is told:
# the model's expected values (ZIFFRA_EXPECTED) and whether it is the first model, whose
# binaries also run the tests of what every model shares (ZIFFRA_FIRST_MODEL).
function(ziffra_model_test_definitions target model)
  if(model STREQUAL ZIFFRA_ANY_MODEL)
    set(first 1)
  else()
    set(first 0)
  endif()
  target_compile_definitions(${target} PRIVATE ZIFFRA_EXPECTED="models/${model}/expected.h"
                                               ZIFFRA_FIRST_MODEL=${first})
endfunction()
