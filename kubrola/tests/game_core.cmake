# Tests of kubrola's game rules: plain C++, no window.
foreach(t well random progress animation headless_game no_alloc)
  games_add_test(kubrola_${t}_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/${t}_test.cpp LIBS kubrola_game)
  target_include_directories(kubrola_${t}_test PRIVATE ${CMAKE_CURRENT_LIST_DIR})
endforeach()

games_add_benchmark(kubrola_tick_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/tick_bench.cpp
  LIBS kubrola_game)
if(TARGET kubrola_tick_bench)
  target_include_directories(kubrola_tick_bench PRIVATE ${CMAKE_CURRENT_LIST_DIR})
endif()
