# Files on a real disk: the descriptor type and the POSIX file layer.
games_add_test(kubrola_files_test
  SOURCES file_descriptor_test.cpp posix_files_test.cpp
  LIBS kubrola_files)
target_include_directories(kubrola_files_test PRIVATE ${CMAKE_CURRENT_LIST_DIR})
