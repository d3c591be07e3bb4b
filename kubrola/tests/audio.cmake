games_add_test(kubrola_sound_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/wave_file_test.cpp ${CMAKE_CURRENT_LIST_DIR}/sound_system_test.cpp
  LIBS kubrola_game)

if(GAMES_WITH_UI)
  games_add_test(kubrola_sdl_sound_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/sdl_sound_device_test.cpp
    LIBS kubrola_audio)
endif()
