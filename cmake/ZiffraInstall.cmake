# Installing Ziffra like a desktop program, into any prefix (GNUInstallDirs):
#
#   lib/ziffra/               each model's desktop program and ziffra, with the data files
#                             they look for beside themselves (ZIFFRA_PROGRAM_DIR)
#   bin/                      launchers: relative symbolic links into lib/ziffra/, so a
#                             program started from the menu or a shell still finds its data
#                             (the layer takes the real executable's directory)
#   share/applications/       a desktop entry per desktop program
#   share/icons/hicolor/      their icons, drawn by the build from the programs' own icons
#   share/man/man1/           a manual page per desktop program and ziffra.1, gzipped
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
  set(desktop_programs)
  foreach(model ${ZIFFRA_MODELS})
    list(APPEND desktop_programs ${ZIFFRA_PROGRAM_${model}})
  endforeach()
  foreach(program ${desktop_programs} ziffra)
    install(TARGETS ${program} RUNTIME DESTINATION ${ZIFFRA_PROGRAM_DIR})
    ziffra_install_launcher(${program})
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
  foreach(program ${desktop_programs})
    install(FILES ${CMAKE_BINARY_DIR}/packaging/${program}.desktop
            DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    foreach(size ${ZIFFRA_ICON_SIZES})
      install(FILES ${CMAKE_BINARY_DIR}/icons/${size}x${size}/${program}.png
              DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
    endforeach()
    install(FILES ${CMAKE_BINARY_DIR}/packaging/${program}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    install(FILES ${CMAKE_BINARY_DIR}/packaging/${ZIFFRA_APPSTREAM_PREFIX}.${program}.metainfo.xml
            DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  endforeach()
  install(FILES ${CMAKE_BINARY_DIR}/packaging/ziffra.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${packaging}/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/ziffra)
endfunction()

# The AppStream metadata points to the project's web address for its home page and its
# screenshots (the build draws them into screenshots/ for publishing there); each
# component id is that address's host name reversed, then the program's name.
set(ZIFFRA_HOME_URL "https://ziffra.invalid" CACHE STRING
    "The project's web address: the home page of the desktop metadata, with the screenshots under screenshots/")
string(REGEX REPLACE "^[a-z]+://([^/:]+).*$" "\\1" ZIFFRA_HOME_HOST "${ZIFFRA_HOME_URL}")
string(REPLACE "." ";" ZIFFRA_APPSTREAM_PREFIX "${ZIFFRA_HOME_HOST}")
list(REVERSE ZIFFRA_APPSTREAM_PREFIX)
list(JOIN ZIFFRA_APPSTREAM_PREFIX "." ZIFFRA_APPSTREAM_PREFIX)

# Each model's desktop entry, metadata and manual page, filled from its traits into
# packaging/ of the build tree. A manual page's SEE ALSO names the other programs.
set(ZIFFRA_MANUAL_PAGES ${CMAKE_SOURCE_DIR}/packaging/ziffra.1)
foreach(model ${ZIFFRA_MODELS})
  set(dir ${ZIFFRA_MODEL_DIR_${model}})
  set(ZIFFRA_PROGRAM ${ZIFFRA_PROGRAM_${model}})
  string(TOUPPER ${ZIFFRA_PROGRAM} ZIFFRA_PROGRAM_UPPER)
  ziffra_model_trait(${dir}/model.h settingsFile ZIFFRA_SETTINGS_FILE)
  ziffra_model_trait(${dir}/model.h photoFile ZIFFRA_PHOTO_FILE)
  set(ZIFFRA_SEE_ALSO)
  foreach(other ${ZIFFRA_MODELS})
    if(NOT other STREQUAL model)
      string(APPEND ZIFFRA_SEE_ALSO ".BR ${ZIFFRA_PROGRAM_${other}} (1),\n")
    endif()
  endforeach()
  string(APPEND ZIFFRA_SEE_ALSO ".BR ziffra (1)")
  configure_file(${dir}/program.desktop.in ${CMAKE_BINARY_DIR}/packaging/${ZIFFRA_PROGRAM}.desktop @ONLY)
  configure_file(${dir}/metainfo.xml.in
                 ${CMAKE_BINARY_DIR}/packaging/${ZIFFRA_APPSTREAM_PREFIX}.${ZIFFRA_PROGRAM}.metainfo.xml @ONLY)
  configure_file(${dir}/program.1.in ${CMAKE_BINARY_DIR}/packaging/${ZIFFRA_PROGRAM}.1 @ONLY)
  list(APPEND ZIFFRA_MANUAL_PAGES ${CMAKE_BINARY_DIR}/packaging/${ZIFFRA_PROGRAM}.1)
endforeach()

# The manual pages and the changelog, gzipped as Debian keeps them: at the highest
# compression, without a name or time stamp in the header, so each build gives the same
# bytes.
find_program(ZIFFRA_GZIP gzip REQUIRED)
set(ZIFFRA_GZIPPED)
foreach(file ${ZIFFRA_MANUAL_PAGES} ${CMAKE_SOURCE_DIR}/packaging/changelog)
  get_filename_component(name ${file} NAME)
  set(zipped ${CMAKE_BINARY_DIR}/packaging/${name}.gz)
  add_custom_command(OUTPUT ${zipped}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
    COMMAND sh -c "\"$0\" -9 -n -c \"$1\" > \"$2\"" ${ZIFFRA_GZIP} ${file} ${zipped}
    DEPENDS ${file}
    VERBATIM)
  list(APPEND ZIFFRA_GZIPPED ${zipped})
endforeach()
add_custom_target(ziffra_gzipped ALL DEPENDS ${ZIFFRA_GZIPPED})

# The icon theme's usual sizes; resources/icons.cmake draws the icons at each.
set(ZIFFRA_ICON_SIZES 16 32 48 64 128 256)

cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL ziffra_install_rules)

include(${CMAKE_CURRENT_LIST_DIR}/ZiffraPackage.cmake)
