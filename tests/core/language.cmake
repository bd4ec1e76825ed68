# The language score of the breaking search and the conversion of the text its table is made from.
ziffra_test(core_language core_${ZIFFRA_ANY_MODEL} core ${CMAKE_CURRENT_LIST_DIR}/language_test.cpp)
