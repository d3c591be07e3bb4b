# Application kit and shell: key mapping, clock, frame rules, messages, scene drawing.
if(GAMES_WITH_UI)
  games_add_test(kubrola_app_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/qt_key_mapping_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/app_clock_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/game_application_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/device_dialog_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/frame_pacer_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/termination_signals_test.cpp
    LIBS kubrola_app
    LABELS ui)
  target_include_directories(kubrola_app_test PRIVATE ${CMAKE_CURRENT_LIST_DIR})
  # Two screens, so that the device dialog offers a second adapter.
  set_property(TEST kubrola_app_test PROPERTY ENVIRONMENT_MODIFICATION
    "QT_QPA_PLATFORM=set:offscreen:configfile=${CMAKE_CURRENT_LIST_DIR}/fixtures/two_screens.json")
endif()

if(GAMES_WITH_UI)
  games_add_test(kubrola_shell_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/hud_text_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/scene_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/game_audio_test.cpp
    LIBS kubrola_shell kubrola_device_recording
    LABELS ui)
  games_add_test(kubrola_application_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/kubrola_application_test.cpp
    LIBS kubrola_shell kubrola_device_recording
    LABELS ui)
  target_include_directories(kubrola_application_test PRIVATE ${CMAKE_CURRENT_LIST_DIR})
endif()

if(GAMES_WITH_UI AND TARGET kubrola_device_gl)
  games_add_test(kubrola_scene_gl_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/scene_gl_test.cpp
    LIBS kubrola_shell kubrola_device_gl Qt6::OpenGL
    LABELS gl)
  target_include_directories(kubrola_scene_gl_test PRIVATE ${CMAKE_CURRENT_LIST_DIR})
  target_compile_definitions(kubrola_scene_gl_test PRIVATE
    KUBROLA_ASSET_FOLDER="${KUBROLA_OUTPUT_DIR}"
    KUBROLA_FRAME_REFERENCES="${CMAKE_CURRENT_LIST_DIR}/fixtures/frames")
  if(TARGET kubrola_assets)
    add_dependencies(kubrola_scene_gl_test kubrola_assets)
  endif()
endif()

if(GAMES_WITH_UI AND TARGET kubrola_device_gl)
  games_add_benchmark(kubrola_scene_bench
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/scene_bench.cpp
    LIBS kubrola_shell kubrola_device_gl Qt6::OpenGL)
  if(TARGET kubrola_scene_bench)
    target_include_directories(kubrola_scene_bench PRIVATE ${CMAKE_CURRENT_LIST_DIR})
    target_compile_definitions(kubrola_scene_bench PRIVATE KUBROLA_ASSET_FOLDER="${KUBROLA_OUTPUT_DIR}")
  endif()
endif()

if(GAMES_WITH_UI)
  games_add_test(kubrola_app_gl_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/game_application_gl_test.cpp
    LIBS kubrola_app
    LABELS gl)
endif()

# The whole game under a script: start-up, CPU, memory and key-to-frame latency. A program
# that prints its figures (each start-up is a process of its own), not a Google Benchmark.
if(GAMES_WITH_UI AND GAMES_WITH_BENCHMARKS AND TARGET kubrola_device_gl)
  add_executable(kubrola_play_bench ${CMAKE_CURRENT_LIST_DIR}/play_bench.cpp)
  target_link_libraries(kubrola_play_bench PRIVATE kubrola_shell games_build_flags)
  target_include_directories(kubrola_play_bench PRIVATE ${CMAKE_CURRENT_LIST_DIR})
  target_compile_definitions(kubrola_play_bench PRIVATE KUBROLA_ASSET_FOLDER="${KUBROLA_OUTPUT_DIR}")
  set_target_properties(kubrola_play_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  if(TARGET kubrola_assets)
    add_dependencies(kubrola_play_bench kubrola_assets)
  endif()
endif()
