# A whole session of the application, every mode to the name entry; it earns its keep in the
# sanitizer pass.
if(GAMES_WITH_UI)
  games_add_test(kubrola_session_test SOURCES session_test.cpp
    LIBS kubrola_shell kubrola_device_recording
    LABELS ui)
  target_include_directories(kubrola_session_test PRIVATE ${CMAKE_CURRENT_LIST_DIR})
  # The sounds and the information text come from the game's data folder.
  set_tests_properties(kubrola_session_test PROPERTIES WORKING_DIRECTORY ${KUBROLA_OUTPUT_DIR})
  if(TARGET kubrola_assets)
    add_dependencies(kubrola_session_test kubrola_assets)
  endif()
endif()
