# Where the data and the player's files are found: plain C++ over the file system (and the
# records over the real disk, through the shell's file system).
if(TARGET kubrola_folders)
  games_add_test(kubrola_folders_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/game_folders_test.cpp
    LIBS kubrola_folders kubrola_shell)
  target_include_directories(kubrola_folders_test PRIVATE ${CMAKE_CURRENT_LIST_DIR})
endif()
