# Window tests: key mapping, playfield view, main frame; the view benchmark.
if(GAMES_WITH_UI AND TARGET stakka_records_ui)
  set(view_tests_dir ${CMAKE_CURRENT_LIST_DIR})
  games_add_test(stakka_keys_test SOURCES ${view_tests_dir}/keys_test.cpp
    LIBS stakka_platform_ui LABELS ui)
  games_add_test(stakka_view_test SOURCES ${view_tests_dir}/view_test.cpp
    LIBS stakka_view stakka_assets Qt6::Test LABELS ui)
  games_add_test(stakka_frame_test SOURCES ${view_tests_dir}/frame_test.cpp
    LIBS stakka_records_ui stakka_assets Qt6::Test LABELS ui)
  foreach(t stakka_keys_test stakka_view_test stakka_frame_test)
    target_include_directories(${t} PRIVATE ${view_tests_dir})
  endforeach()
  # The frame on the X server of the test run (xvfb-run): window-manager hints, close requests.
  find_package(PkgConfig QUIET)
  if(PkgConfig_FOUND)
    pkg_check_modules(XCB IMPORTED_TARGET xcb)
  endif()
  if(TARGET PkgConfig::XCB)
    games_add_test(stakka_frame_x11_test SOURCES ${view_tests_dir}/frame_x11_test.cpp
      LIBS stakka_records_ui stakka_assets Qt6::Test PkgConfig::XCB LABELS ui)
    target_include_directories(stakka_frame_x11_test PRIVATE ${view_tests_dir})
    set_tests_properties(stakka_frame_x11_test PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=xcb")
  endif()
  games_add_benchmark(stakka_view_bench SOURCES ${view_tests_dir}/view_bench.cpp
    LIBS stakka_view stakka_assets)
endif()
