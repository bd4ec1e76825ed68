# The installed tree and the Debian package: the test installs the build into a prefix
# of its own, so everything the install rules name must have been built first. It checks
# the package of the service and the railway machine, so a build of other models has none.
if(NOT ("serv" IN_LIST ZIFFRA_MODELS AND "rail" IN_LIST ZIFFRA_MODELS))
  return()
endif()
ziffra_e2e_test(e2e_install rail ${CMAKE_CURRENT_LIST_DIR}/install_e2e.cpp)
add_dependencies(e2e_install ziffra_installables ziffra_screenshots)
target_compile_definitions(e2e_install PRIVATE
  ZIFFRA_CMAKE="${CMAKE_COMMAND}" ZIFFRA_BUILD_DIR="${CMAKE_BINARY_DIR}"
  ZIFFRA_PROGRAM_DIR="${ZIFFRA_PROGRAM_DIR}" ZIFFRA_BINDIR="${CMAKE_INSTALL_BINDIR}"
  ZIFFRA_DATADIR="${CMAKE_INSTALL_DATADIR}" ZIFFRA_MANDIR="${CMAKE_INSTALL_MANDIR}"
  ZIFFRA_APPSTREAM_PREFIX="${ZIFFRA_APPSTREAM_PREFIX}")
