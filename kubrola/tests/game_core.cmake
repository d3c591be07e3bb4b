# Tests of kubrola's game rules: plain C++, no window.
set(kubrola_core_tests well random progress animation headless_game)
foreach(t ${kubrola_core_tests})
  if(EXISTS ${CMAKE_CURRENT_LIST_DIR}/${t}_test.cpp)
    games_add_test(kubrola_${t}_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/${t}_test.cpp
      LIBS kubrola_game)
    target_include_directories(kubrola_${t}_test PRIVATE ${CMAKE_CURRENT_LIST_DIR})
  endif()
endforeach()
