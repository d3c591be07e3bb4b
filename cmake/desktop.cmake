# How both games install on a Linux desktop (GNUInstallDirs): the program in the bin folder,
# its data under <datadir>/<game>, a menu entry, icons in the hicolor theme, AppStream
# metainfo, a section-6 manual page and the licence. Each part belongs to the install
# component named after the game, from which the game's package is made.

# The icon sizes each game's generator draws for the hicolor theme.
set(GAMES_ICON_SIZES 16 22 24 32 48 64 128 256)

# games_install_desktop(<game> ID <reverse-DNS id> VERSION <version> ICONS <folder>)
# From the calling folder: <id>.desktop, <id>.metainfo.xml.in and <game>.6.in, whose
# @<GAME>_VERSION@ and @<GAME>_DATA_DIR@ are filled in; from ICONS: <size>.png per size.
function(games_install_desktop game)
  cmake_parse_arguments(D "" "ID;VERSION;ICONS" "" ${ARGN})
  string(TOUPPER ${game} GAME)
  # For the templates.
  set(${GAME}_VERSION ${D_VERSION})
  set(${GAME}_DATA_DIR ${CMAKE_INSTALL_FULL_DATADIR}/${game})
  set(package_version ${D_VERSION})
  set(CPACK_PACKAGE_${GAME}_VERSION ${D_VERSION} CACHE INTERNAL "Version of the ${game} package")
  set(out ${CMAKE_CURRENT_BINARY_DIR})

  install(TARGETS ${game} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT ${game})
  install(FILES ${D_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
    COMPONENT ${game})
  configure_file(${D_ID}.metainfo.xml.in ${out}/${D_ID}.metainfo.xml @ONLY)
  install(FILES ${out}/${D_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
    COMPONENT ${game})
  foreach(size ${GAMES_ICON_SIZES})
    install(FILES ${D_ICONS}/${size}.png
      DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
      RENAME ${D_ID}.png COMPONENT ${game})
  endforeach()

  # Manual pages and the Debian changelog are installed compressed, without a time stamp so
  # that the same sources make the same package.
  configure_file(${game}.6.in ${out}/${game}.6 @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/debian/changelog.in ${out}/changelog @ONLY)
  # The licence as a copyright file's paragraph: every line indented, empty ones as " .".
  file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence_text)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)
  string(STRIP "${licence_text}" licence_text)
  string(REPLACE "\n" "\n " licence_text " ${licence_text}")
  string(REGEX REPLACE "\n \n" "\n .\n" licence_text "${licence_text}")
  configure_file(${PROJECT_SOURCE_DIR}/cmake/debian/copyright.in ${out}/copyright @ONLY)
  foreach(file ${game}.6 changelog)
    add_custom_command(OUTPUT ${out}/${file}.gz
      COMMAND gzip -9nkf ${out}/${file}
      DEPENDS ${out}/${file}
      VERBATIM)
  endforeach()
  add_custom_target(${game}_docs ALL DEPENDS ${out}/${game}.6.gz ${out}/changelog.gz)
  install(FILES ${out}/${game}.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT ${game})
  install(FILES ${out}/copyright ${out}/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${game} COMPONENT ${game})
endfunction()
