# The warnings and the chosen sanitizers. Every target that compiles code links this PRIVATE:
# it is how that target is built, not something its users inherit (the sanitizers' link
# options still reach the programs through static libraries).
add_library(games_build_flags INTERFACE)
target_compile_options(games_build_flags INTERFACE -Wall -Wextra)
if(GAMES_WARNINGS_AS_ERRORS)
  target_compile_options(games_build_flags INTERFACE -Werror)
endif()
if(GAMES_SANITIZE)
  target_compile_options(games_build_flags INTERFACE
    -fsanitize=${GAMES_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  target_link_options(games_build_flags INTERFACE -fsanitize=${GAMES_SANITIZE})
endif()

# Adds one GoogleTest program as a CTest test. LABELS: gl (needs an X display),
# net (also run under ThreadSanitizer), ui (Qt widgets on the offscreen platform).
function(games_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main games_build_flags)
  add_test(NAME ${name} COMMAND ${name})
  set(env "SDL_AUDIODRIVER=dummy")
  if("gl" IN_LIST T_LABELS)
    # Mesa unloads its driver before the leak check runs, so its own leftovers can be neither
    # named nor suppressed; memory errors are still caught.
    list(APPEND env "QT_QPA_PLATFORM=xcb" "LIBGL_ALWAYS_SOFTWARE=1"
      "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1")
  else()
    list(APPEND env "QT_QPA_PLATFORM=offscreen")
  endif()
  if("net" IN_LIST T_LABELS)
    set_property(GLOBAL APPEND PROPERTY GAMES_NET_TESTS ${name})
  endif()
  set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS}" ENVIRONMENT "${env}"
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} TIMEOUT 300)
endfunction()

# Adds a benchmark program (not a test; the README says how to run it).
function(games_add_benchmark name)
  if(NOT GAMES_WITH_BENCHMARKS)
    return()
  endif()
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark benchmark::benchmark_main games_build_flags)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()

# Adds a libFuzzer target (clang only) with a seed corpus folder from the repository.
function(games_add_fuzzer name)
  if(NOT GAMES_WITH_FUZZERS)
    return()
  endif()
  cmake_parse_arguments(F "" "SEEDS" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${F_SOURCES})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(${name} PRIVATE ${F_LIBS} games_build_flags)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  file(WRITE ${CMAKE_BINARY_DIR}/fuzz/${name}.seeds "${F_SEEDS}")
endfunction()

# Sources of a folder's library: every .cpp directly inside it.
macro(games_folder_sources var)
  file(GLOB ${var} CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
endmacro()

# Stops the configure when a target of `dir` or its subfolders compiles code without
# games_build_flags, which would build it without the warnings and the sanitizers.
function(games_check_build_flags dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      get_target_property(libs ${target} LINK_LIBRARIES)
      if(NOT "games_build_flags" IN_LIST libs)
        message(FATAL_ERROR "${target} must link games_build_flags PRIVATE")
      endif()
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    games_check_build_flags(${sub})
  endforeach()
endfunction()
