# Engine, records and settings store tests.
set(engine_tests_dir ${CMAKE_CURRENT_LIST_DIR})
games_add_test(stakka_piece_test SOURCES ${engine_tests_dir}/piece_test.cpp LIBS stakka_engine)
games_add_test(stakka_board_test SOURCES ${engine_tests_dir}/board_test.cpp LIBS stakka_engine)
games_add_test(stakka_game_test SOURCES ${engine_tests_dir}/game_test.cpp LIBS stakka_engine)
games_add_test(stakka_shared_settings_test SOURCES ${engine_tests_dir}/shared_settings_test.cpp
  LIBS stakka_engine)
games_add_test(stakka_full_game_test SOURCES ${engine_tests_dir}/full_game_test.cpp LIBS stakka_engine)
games_add_test(stakka_settings_test SOURCES ${engine_tests_dir}/settings_test.cpp LIBS stakka_records)
games_add_test(stakka_high_scores_test SOURCES ${engine_tests_dir}/high_scores_test.cpp LIBS stakka_records)
foreach(t stakka_piece_test stakka_board_test stakka_game_test stakka_full_game_test
          stakka_settings_test stakka_high_scores_test)
  target_include_directories(${t} PRIVATE ${engine_tests_dir})
endforeach()
if(GAMES_WITH_UI)
  games_add_test(stakka_store_test SOURCES ${engine_tests_dir}/store_test.cpp LIBS stakka_store stakka_engine Qt6::Core
    LABELS ui)
  target_include_directories(stakka_store_test PRIVATE ${engine_tests_dir})
endif()
games_add_benchmark(stakka_engine_bench SOURCES ${engine_tests_dir}/engine_bench.cpp LIBS stakka_engine)
if(GAMES_WITH_FUZZERS)
  # The rules are compiled into the fuzzer itself so that libFuzzer sees their coverage.
  set(engine_fuzz_sources ${engine_tests_dir}/engine_fuzz.cpp)
  foreach(lib stakka_engine stakka_records)
    get_target_property(lib_sources ${lib} SOURCES)
    list(APPEND engine_fuzz_sources ${lib_sources})
  endforeach()
  games_add_fuzzer(stakka_engine_fuzz SOURCES ${engine_fuzz_sources}
    SEEDS ${engine_tests_dir}/fuzz_corpus/engine)
  target_include_directories(stakka_engine_fuzz PRIVATE ${PROJECT_SOURCE_DIR}/stakka)
endif()
