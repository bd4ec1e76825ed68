# The table of German letter quadgrams that the breaking search ranks its candidates by, made
# at build time from the German texts of Debian's fortunes-de (scripts/bootstrap installs it)
# and linked into every model's core.
set(ZIFFRA_GERMAN_TEXT /usr/share/games/fortunes/de)
if(NOT IS_DIRECTORY ${ZIFFRA_GERMAN_TEXT})
  message(FATAL_ERROR "${ZIFFRA_GERMAN_TEXT} is missing: install fortunes-de (scripts/bootstrap)")
endif()
add_executable(ziffra_make_language ${CMAKE_CURRENT_LIST_DIR}/tools/make_language.cpp)
target_include_directories(ziffra_make_language PRIVATE ${CMAKE_SOURCE_DIR})
set_target_properties(ziffra_make_language PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
set(ZIFFRA_LANGUAGE_TABLE ${CMAKE_BINARY_DIR}/generated/language_table.cpp)
add_custom_command(OUTPUT ${ZIFFRA_LANGUAGE_TABLE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND ziffra_make_language ${ZIFFRA_GERMAN_TEXT} ${ZIFFRA_LANGUAGE_TABLE}
  DEPENDS ziffra_make_language
  COMMENT "Counting German letter quadgrams")
add_library(ziffra_language_table STATIC ${ZIFFRA_LANGUAGE_TABLE})
target_include_directories(ziffra_language_table PRIVATE ${CMAKE_SOURCE_DIR})
foreach(model ${ZIFFRA_MODELS})
  target_link_libraries(ziffra_core_${model} PUBLIC ziffra_language_table)
endforeach()
