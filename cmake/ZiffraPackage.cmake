# The Debian package, made by CPack from the install rules: `cpack -G DEB` in the build
# directory writes ziffra_VERSION_ARCH.deb. Its dependencies come from the shared
# libraries the programs link (dpkg-shlibdeps), plus the fonts the drawing is measured in.
set(CPACK_PACKAGE_NAME ziffra)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "simulators of a historic rotor cipher machine")
set(CPACK_PACKAGE_DESCRIPTION
  "Two desktop simulators of a historic rotor cipher machine: ZIFFSERV, the\n\
service machine (three wheels from five, reflector B or C, plugboard), and\n\
ZIFFRAIL, the railway machine (a settable reflector, no plugboard), with\n\
ziffra, a command-line tool that enciphers message files with the same machine.")
# The project has no mail address of its own yet: a packager who publishes the package
# gives the address that answers (-DZIFFRA_MAINTAINER="The Ziffra project <...>"); the
# default's reserved domain is never delivered anywhere.
set(ZIFFRA_MAINTAINER "The Ziffra project <packages@ziffra.invalid>" CACHE STRING
    "The Debian package's Maintainer field: the project's name and mail address")
set(CPACK_PACKAGE_CONTACT "${ZIFFRA_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation")
include(CPack)
