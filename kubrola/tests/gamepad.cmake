# Gamepads: the key mapping (plain), the SDL poller on virtual pads, the tables of the shell.
if(TARGET kubrola_pad_keys)
  games_add_test(kubrola_pad_keys_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/pad_keys_test.cpp
    LIBS kubrola_pad_keys)
  target_include_directories(kubrola_pad_keys_test PRIVATE ${CMAKE_CURRENT_LIST_DIR})
endif()
if(TARGET kubrola_gamepad)
  games_add_test(kubrola_gamepad_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/sdl_gamepads_test.cpp
    LIBS kubrola_gamepad)
  target_include_directories(kubrola_gamepad_test PRIVATE ${CMAKE_CURRENT_LIST_DIR})
endif()
