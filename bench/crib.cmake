# The breaking search of ZIFFSERV: menu tests per core, a whole search on all cores and on
# one, against the plain enciphering loop.
if("serv" IN_LIST ZIFFRA_MODELS)
  ziffra_bench(bench_crib_serv core_serv ${CMAKE_CURRENT_LIST_DIR}/crib.cpp)
endif()
