# Rendering device: matrices, the OpenGL implementation (needs a display), its draw benchmark.
if(GAMES_WITH_UI)
  games_add_test(device_math_test SOURCES device_math_test.cpp LIBS kubrola_device kubrola_device_recording)
endif()
