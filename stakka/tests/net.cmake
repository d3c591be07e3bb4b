# Network play: pure tests (label net, no Qt) also run under ThreadSanitizer.
if(TARGET stakka_net)
  games_add_test(stakka_wire_format_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/wire_format_test.cpp LIBS stakka_net LABELS net)
  games_add_test(stakka_message_codec_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/message_codec_test.cpp LIBS stakka_net LABELS net)
  games_add_test(stakka_net_endpoint_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/net_endpoint_test.cpp LIBS stakka_net LABELS net)
  games_add_test(stakka_outgoing_queue_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/outgoing_queue_test.cpp LIBS stakka_net LABELS net)
  games_add_test(stakka_descriptor_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/descriptor_test.cpp LIBS stakka_net LABELS net)
endif()
if(TARGET stakka_net AND TARGET stakka_engine)
  games_add_test(stakka_net_session_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/net_session_test.cpp LIBS stakka_net LABELS net)
  target_include_directories(stakka_net_session_test PRIVATE ${CMAKE_CURRENT_LIST_DIR})
endif()
if(TARGET stakka_net_ui)
  # Own main: the event loop needs a QCoreApplication.
  add_executable(stakka_net_play_test ${CMAKE_CURRENT_LIST_DIR}/net_play_test.cpp)
  target_link_libraries(stakka_net_play_test PRIVATE stakka_net_ui Qt6::Test GTest::gtest
    games_build_flags)
  target_include_directories(stakka_net_play_test PRIVATE ${CMAKE_CURRENT_LIST_DIR})
  add_test(NAME stakka_net_play_test COMMAND stakka_net_play_test)
  # In the net label too: the hand-off to the user-interface thread runs under
  # ThreadSanitizer with the endpoint threads.
  set_tests_properties(stakka_net_play_test PROPERTIES LABELS "ui;net"
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
  set_property(GLOBAL APPEND PROPERTY GAMES_NET_TESTS stakka_net_play_test)
endif()
if(TARGET stakka_records_ui)
  # Network play through the main window: check marks and status-bar notices.
  games_add_test(stakka_net_frame_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/net_frame_test.cpp
    LIBS stakka_records_ui stakka_assets Qt6::Test LABELS ui)
  target_include_directories(stakka_net_frame_test PRIVATE ${CMAKE_CURRENT_LIST_DIR})
endif()
if(TARGET stakka_net AND GAMES_WITH_FUZZERS)
  # The decoding and game sources are compiled into the fuzzer itself, so that libFuzzer sees
  # their coverage (the libraries are built without its instrumentation).
  set(net_fuzz_sources ${CMAKE_CURRENT_LIST_DIR}/net_fuzz.cpp)
  foreach(lib stakka_net stakka_engine stakka_records)
    get_target_property(lib_sources ${lib} SOURCES)
    list(APPEND net_fuzz_sources ${lib_sources})
  endforeach()
  games_add_fuzzer(stakka_net_fuzz SOURCES ${net_fuzz_sources} LIBS Threads::Threads
    SEEDS ${CMAKE_CURRENT_LIST_DIR}/fuzz_corpus/net)
  target_include_directories(stakka_net_fuzz PRIVATE ${PROJECT_SOURCE_DIR}/stakka)
endif()
if(TARGET stakka_net)
  games_add_benchmark(stakka_net_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/net_bench.cpp LIBS stakka_net)
  if(TARGET stakka_net_bench)
    target_include_directories(stakka_net_bench PRIVATE ${CMAKE_CURRENT_LIST_DIR})
    if(TARGET stakka_view)
      # The window's side: how long a key takes to reach the screen in a network game.
      target_sources(stakka_net_bench PRIVATE ${CMAKE_CURRENT_LIST_DIR}/net_view_bench.cpp)
      target_link_libraries(stakka_net_bench PRIVATE stakka_view)
    endif()
  endif()
endif()
if(TARGET stakka_net)
  games_add_test(stakka_links_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/links_test.cpp LIBS stakka_net LABELS net)
endif()
if(TARGET stakka_net)
  games_add_test(stakka_host_resolver_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/host_resolver_test.cpp LIBS stakka_net LABELS net)
endif()
