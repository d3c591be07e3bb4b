# High-score and option dialogs on the offscreen platform.
if(GAMES_WITH_UI AND TARGET stakka_dialogs)
  games_add_test(stakka_dialogs_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/dialogs_test.cpp
    LIBS stakka_dialogs Qt6::Test LABELS ui)
  target_include_directories(stakka_dialogs_test PRIVATE ${CMAKE_CURRENT_LIST_DIR})
endif()
