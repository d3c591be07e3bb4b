# Where the help pages are found: plain C++ over the file system.
games_add_test(stakka_data_folder_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/data_folder_test.cpp
  LIBS stakka_folders)
