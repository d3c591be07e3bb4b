# Screens, keyboard, records and option files: plain rules, no window needed.
games_add_test(records_test SOURCES records_test.cpp LIBS kubrola_game)
target_compile_definitions(records_test PRIVATE KUBROLA_FIXTURES="${CMAKE_CURRENT_LIST_DIR}/fixtures")
target_include_directories(records_test PRIVATE ${CMAKE_CURRENT_LIST_DIR})
games_add_test(screens_test SOURCES screens_test.cpp LIBS kubrola_game)
target_include_directories(screens_test PRIVATE ${CMAKE_CURRENT_LIST_DIR})

# The readers are compiled into the fuzzer itself so that libFuzzer sees their coverage.
games_add_fuzzer(records_fuzz
  SOURCES records_fuzz.cpp ${PROJECT_SOURCE_DIR}/kubrola/game/records.cpp
  SEEDS ${CMAKE_CURRENT_LIST_DIR}/fuzz_corpus/records)
if(TARGET records_fuzz)
  target_include_directories(records_fuzz PRIVATE ${PROJECT_SOURCE_DIR}/kubrola)
endif()
