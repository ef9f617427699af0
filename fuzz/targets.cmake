# The bodies of the fuzz targets (fuzz/targets/*.cpp) as one library, used
# by the libFuzzer programs and by the replay of kept inputs in the tests.
# Included from both, so it guards against a second definition.
if(NOT TARGET vez_fuzz_targets)
  file(GLOB fuzz_target_sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/fuzz/targets/*.cpp")
  add_library(vez_fuzz_targets STATIC ${fuzz_target_sources})
  target_include_directories(vez_fuzz_targets PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(vez_fuzz_targets PUBLIC
    vez_shell vez_convert vez_truetype vez_nativefile vez_outline vez_kernel vez_test_support)
endif()
