# Read by cpack before it packs: a run for one game gives the package that game's version.
list(LENGTH CPACK_COMPONENTS_ALL games)
if(games EQUAL 1)
  string(TOUPPER "${CPACK_COMPONENTS_ALL}" game)
  set(CPACK_PACKAGE_VERSION "${CPACK_PACKAGE_${game}_VERSION}")
endif()
