# Rendering device: matrices, meshes, the OpenGL implementation (needs a display), its benchmark.
if(GAMES_WITH_UI)
  games_add_test(device_math_test SOURCES device_math_test.cpp LIBS kubrola_device)
  games_add_test(mesh_model_test SOURCES mesh_model_test.cpp LIBS kubrola_device_recording)
endif()
if(GAMES_WITH_UI)
  games_add_test(mesh_file_test SOURCES mesh_file_test.cpp LIBS kubrola_device_gl)
endif()
if(GAMES_WITH_UI)
  games_add_test(device_gl_test SOURCES device_gl_test.cpp LIBS kubrola_device_gl LABELS gl)
endif()
if(GAMES_WITH_UI)
  games_add_benchmark(device_bench SOURCES device_bench.cpp LIBS kubrola_device_gl)
endif()
if(GAMES_WITH_UI AND TARGET kubrola_game)
  # The cube drawing is compiled in directly so its tests need nothing else of the shell.
  games_add_test(cell_animations_test
    SOURCES cell_animations_test.cpp ${PROJECT_SOURCE_DIR}/kubrola/shell/cell_animations.cpp
    LIBS kubrola_device_recording kubrola_game)
endif()
if(TEST mesh_file_test)
  set_property(TEST mesh_file_test APPEND PROPERTY ENVIRONMENT
    "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_SOURCE_DIR}/lsan_assimp.supp")
endif()
if(TARGET device_bench)
  target_compile_definitions(device_bench PRIVATE KUBROLA_GRAPHICS_DIR="${KUBROLA_OUTPUT_DIR}/Graphics")
endif()
