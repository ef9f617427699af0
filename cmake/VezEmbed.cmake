# vez_embed_text(TARGET target SYMBOL name FILE path)
# Compiles a text file into the target as
#   extern const std::string_view name;   (namespace vez::embedded)
# The source is made when CMake configures (so the call may come from any
# folder's CMakeLists.txt, whatever folder made the target); editing the
# text file makes CMake configure again.
function(vez_embed_text)
  cmake_parse_arguments(E "" "TARGET;SYMBOL;FILE" "" ${ARGN})
  set(out "${PROJECT_BINARY_DIR}/embedded/embedded_${E_SYMBOL}.cpp")
  set(IN "${E_FILE}")
  set(OUT "${out}.new")
  set(SYMBOL "${E_SYMBOL}")
  include(${PROJECT_SOURCE_DIR}/cmake/EmbedText.cmake)
  configure_file("${out}.new" "${out}" COPYONLY)  # rewritten only when it changed
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${E_FILE}" ${PROJECT_SOURCE_DIR}/cmake/EmbedText.cmake)
  target_sources(${E_TARGET} PRIVATE "${out}")
endfunction()
