# Installing Ziffra like a desktop program, into any prefix (GNUInstallDirs):
#
#   lib/ziffra/               the programs ziffserv, ziffrail and ziffra with the data files
#                             they look for beside themselves (ZIFFRA_PROGRAM_DIR)
#   bin/                      launchers: relative symbolic links into lib/ziffra/, so a
#                             program started from the menu or a shell still finds its data
#                             (the layer takes the real executable's directory)
#   share/applications/       a desktop entry per desktop program
#   share/icons/hicolor/      their icons, drawn by the build from the programs' own icons
#   share/man/man1/           the manual pages ziffserv.1, ziffrail.1 and ziffra.1, gzipped
#   share/metainfo/           the desktop programs' AppStream metadata
#   share/doc/ziffra/         copyright and changelog.gz, as Debian keeps them
#
# The install marks the program directory with packaging/ziffra-installed: an installed
# program keeps its settings (and its lock) in the per-user configuration directory,
# whoever runs it, so nothing is ever written beside it.
#
# Data files beside the programs: a target that makes one in the build output (build/bin)
# registers it with
#
#   ziffra_program_data(${CMAKE_BINARY_DIR}/bin/FILE)
#
# and it is installed into the program directory with the programs. The list is read once
# the whole source tree has been configured, so registering from any CMakeLists file or
# resources/*.cmake fragment is enough; nothing here needs to change.
include(GNUInstallDirs)

set(ZIFFRA_PROGRAM_DIR ${CMAKE_INSTALL_LIBDIR}/ziffra)

function(ziffra_program_data file)
  set_property(GLOBAL APPEND PROPERTY ZIFFRA_PROGRAM_DATA ${file})
endfunction()

# The launcher of program in bin/: a relative link, made in the build tree and installed
# as it is, so the installed tree can be moved or packaged under another prefix.
function(ziffra_install_launcher program)
  if(IS_ABSOLUTE ${ZIFFRA_PROGRAM_DIR} OR IS_ABSOLUTE ${CMAKE_INSTALL_BINDIR})
    set(target ${CMAKE_INSTALL_FULL_LIBDIR}/ziffra/${program})
  else()
    file(RELATIVE_PATH target /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${ZIFFRA_PROGRAM_DIR}/${program})
  endif()
  set(link ${CMAKE_BINARY_DIR}/launchers/${program})
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/launchers)
  file(CREATE_LINK ${target} ${link} SYMBOLIC)
  install(FILES ${link} DESTINATION ${CMAKE_INSTALL_BINDIR})
endfunction()

# Install rules for everything the tree has defined, run at the end of the top-level
# CMakeLists.txt so that the programs and all registered data files are known.
function(ziffra_install_rules)
  foreach(program ziffserv ziffrail ziffra)
    if(TARGET ${program})
      install(TARGETS ${program} RUNTIME DESTINATION ${ZIFFRA_PROGRAM_DIR})
      ziffra_install_launcher(${program})
    endif()
  endforeach()
  foreach(module ziffra_sound ziffra_print)  # the layer's modules, loaded from beside the programs
    if(TARGET ${module})
      install(TARGETS ${module} LIBRARY DESTINATION ${ZIFFRA_PROGRAM_DIR}/modules)
    endif()
  endforeach()
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/ziffra-installed DESTINATION ${ZIFFRA_PROGRAM_DIR})
  get_property(data GLOBAL PROPERTY ZIFFRA_PROGRAM_DATA)
  if(data)
    list(REMOVE_DUPLICATES data)
    install(FILES ${data} DESTINATION ${ZIFFRA_PROGRAM_DIR})
  endif()

  set(packaging ${CMAKE_SOURCE_DIR}/packaging)
  foreach(program ziffserv ziffrail)
    if(TARGET ${program})
      install(FILES ${packaging}/${program}.desktop
              DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
      foreach(size ${ZIFFRA_ICON_SIZES})
        install(FILES ${CMAKE_BINARY_DIR}/icons/${size}x${size}/${program}.png
                DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
               )
      endforeach()
    endif()
  endforeach()
  foreach(page ziffserv.1 ziffrail.1 ziffra.1)
    install(FILES ${CMAKE_BINARY_DIR}/packaging/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endforeach()
  foreach(program ziffserv ziffrail)
    install(FILES ${CMAKE_BINARY_DIR}/packaging/${ZIFFRA_APPSTREAM_PREFIX}.${program}.metainfo.xml
            DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  endforeach()
  install(FILES ${packaging}/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/ziffra)
endfunction()

# The manual pages and the changelog, gzipped as Debian keeps them: at the highest
# compression, without a name or time stamp in the header, so each build gives the same
# bytes.
find_program(ZIFFRA_GZIP gzip REQUIRED)
set(ZIFFRA_GZIPPED)
foreach(file ziffserv.1 ziffrail.1 ziffra.1 changelog)
  set(zipped ${CMAKE_BINARY_DIR}/packaging/${file}.gz)
  add_custom_command(OUTPUT ${zipped}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
    COMMAND sh -c "\"$0\" -9 -n -c \"$1\" > \"$2\"" ${ZIFFRA_GZIP} ${CMAKE_SOURCE_DIR}/packaging/${file} ${zipped}
    DEPENDS ${CMAKE_SOURCE_DIR}/packaging/${file}
    VERBATIM)
  list(APPEND ZIFFRA_GZIPPED ${zipped})
endforeach()
add_custom_target(ziffra_gzipped ALL DEPENDS ${ZIFFRA_GZIPPED})

# The AppStream metadata points to the project's web address for its home page and its
# screenshots (the build draws them into screenshots/ for publishing there); each
# component id is that address's host name reversed, then the program's name.
set(ZIFFRA_HOME_URL "https://ziffra.invalid" CACHE STRING
    "The project's web address: the home page of the desktop metadata, with the screenshots under screenshots/")
string(REGEX REPLACE "^[a-z]+://([^/:]+).*$" "\\1" ZIFFRA_HOME_HOST "${ZIFFRA_HOME_URL}")
string(REPLACE "." ";" ZIFFRA_APPSTREAM_PREFIX "${ZIFFRA_HOME_HOST}")
list(REVERSE ZIFFRA_APPSTREAM_PREFIX)
list(JOIN ZIFFRA_APPSTREAM_PREFIX "." ZIFFRA_APPSTREAM_PREFIX)
foreach(program ziffserv ziffrail)
  configure_file(${CMAKE_SOURCE_DIR}/packaging/${program}.metainfo.xml.in
                 ${CMAKE_BINARY_DIR}/packaging/${ZIFFRA_APPSTREAM_PREFIX}.${program}.metainfo.xml @ONLY)
endforeach()

# The icon theme's usual sizes; resources/icons.cmake draws the icons at each.
set(ZIFFRA_ICON_SIZES 16 32 48 64 128 256)

cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL ziffra_install_rules)

include(${CMAKE_CURRENT_LIST_DIR}/ZiffraPackage.cmake)
