# One Debian package per game, each from the install component named after it. cpack makes
# one at a time (dev.sh package): -D CPACK_COMPONENTS_ALL=<game> picks the game, and
# packaging_per_game.cmake gives the package that game's version (CPACK_PACKAGE_<GAME>_VERSION,
# set by games_install_desktop).
set(CPACK_GENERATOR DEB)
set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_PACKAGE_VENDOR "Velmor Software")
set(CPACK_PACKAGE_CONTACT "Velmor Software <support@velmor.example>")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://velmor.example/")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_COMPONENTS_ALL kubrola stakka)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/packaging_per_game.cmake)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Velmor Software <support@velmor.example>")

set(CPACK_DEBIAN_KUBROLA_PACKAGE_NAME kubrola)
# The music is MIDI, played through a General MIDI soundfont.
set(CPACK_DEBIAN_KUBROLA_PACKAGE_DEPENDS "timgm6mb-soundfont | sf2-soundfont-gm")
set(CPACK_COMPONENT_KUBROLA_DESCRIPTION
  "3D falling-block puzzle in a glass well of cubes
Kubrola (\"2001 Kubrola\") drops pieces of four cubes into a glass well twelve
cubes wide and twenty deep; they slide, turn and drop smoothly. Fill whole rows
to clear them before the well overflows.
.
Three modes, a gold star and a bomb that clears the well, levels that rise
with playing time, a high-score table per mode, moving backdrops, sound
effects and MIDI music. Played from the keyboard or a gamepad, windowed or
fullscreen.")

set(CPACK_DEBIAN_STAKKA_PACKAGE_NAME stakka)
set(CPACK_COMPONENT_STAKKA_DESCRIPTION
  "falling-block game for one or two players or two computers
stakka (\"velmor Duofall32\") is a falling-block game in a window with a menu,
a tool bar and a status bar, in a well ten columns wide and twenty rows deep.
.
It plays a single game, two players side by side on one keyboard, or two
computers over TCP, each mirroring the other's well, with penalty rows for
the opponent. Play aids, speed schedules, levels, backdrop pictures,
configurable keys, gamepads, a high-score table and win counters.")

include(CPack)
