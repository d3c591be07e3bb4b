# The generated data files: formats, sizes, models through Assimp, sounds, tunes and texts.
if(TARGET kubrola_assets AND TARGET kubrola_shell)
  find_package(assimp REQUIRED)
  games_add_test(assets_test SOURCES assets_test.cpp LIBS kubrola_shell assimp::assimp)
  target_compile_definitions(assets_test PRIVATE
    KUBROLA_DATA_DIR="${KUBROLA_OUTPUT_DIR}"
    KUBROLA_ASSETGEN="$<TARGET_FILE:kubrola_assetgen>")
  add_dependencies(assets_test kubrola_assets)
endif()
