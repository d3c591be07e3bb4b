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
if(TARGET kubrola_shell)
  # The pad in the real application: the tables per screen, menus, play, plugging.
  games_add_test(kubrola_gamepad_play_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/gamepad_play_test.cpp
    LIBS kubrola_shell kubrola_device_recording LABELS ui)
  target_include_directories(kubrola_gamepad_play_test PRIVATE ${CMAKE_CURRENT_LIST_DIR})
endif()
if(TARGET kubrola_gamepad)
  games_add_benchmark(kubrola_gamepad_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/gamepad_bench.cpp
    LIBS kubrola_gamepad)
  if(TARGET kubrola_gamepad_bench)
    target_include_directories(kubrola_gamepad_bench PRIVATE ${CMAKE_CURRENT_LIST_DIR})
  endif()
endif()
