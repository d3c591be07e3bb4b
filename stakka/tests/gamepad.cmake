# Gamepads: the pad's layout and repeats (plain), the SDL poller on virtual pads, and two pads
# playing the two boards of the view.
if(TARGET stakka_pad_actions)
  games_add_test(stakka_pad_actions_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/pad_actions_test.cpp
    LIBS stakka_pad_actions)
endif()
if(TARGET stakka_gamepad)
  games_add_test(stakka_gamepad_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/gamepads_test.cpp
    LIBS stakka_gamepad stakka_platform_ui LABELS ui)
  target_include_directories(stakka_gamepad_test PRIVATE ${CMAKE_CURRENT_LIST_DIR})
endif()
if(GAMES_WITH_UI AND TARGET stakka_view)
  games_add_test(stakka_gamepad_play_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/gamepad_play_test.cpp
    LIBS stakka_view stakka_assets Qt6::Test LABELS ui)
  target_include_directories(stakka_gamepad_play_test PRIVATE ${CMAKE_CURRENT_LIST_DIR})
endif()
if(TARGET stakka_gamepad)
  games_add_benchmark(stakka_gamepad_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/gamepad_bench.cpp
    LIBS stakka_gamepad)
  if(TARGET stakka_gamepad_bench)
    target_include_directories(stakka_gamepad_bench PRIVATE ${CMAKE_CURRENT_LIST_DIR})
  endif()
endif()
