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
  set(HEADER OFF)
  include(${PROJECT_SOURCE_DIR}/cmake/EmbedText.cmake)
  configure_file("${out}.new" "${out}" COPYONLY)  # rewritten only when it changed
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${E_FILE}" ${PROJECT_SOURCE_DIR}/cmake/EmbedText.cmake)
  target_sources(${E_TARGET} PRIVATE "${out}")
endfunction()

# vez_embed_text_header(TARGET target SYMBOL name FILE path)
# Makes a text file a header of the target's own sources,
#   #include "embedded_name.h"   inline constexpr std::string_view name;
# for tables that are parsed while the program compiles. Made when CMake
# configures, like vez_embed_text.
function(vez_embed_text_header)
  cmake_parse_arguments(E "" "TARGET;SYMBOL;FILE" "" ${ARGN})
  set(out "${PROJECT_BINARY_DIR}/embedded/embedded_${E_SYMBOL}.h")
  set(IN "${E_FILE}")
  set(OUT "${out}.new")
  set(SYMBOL "${E_SYMBOL}")
  set(HEADER ON)
  include(${PROJECT_SOURCE_DIR}/cmake/EmbedText.cmake)
  configure_file("${out}.new" "${out}" COPYONLY)  # rewritten only when it changed
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${E_FILE}" ${PROJECT_SOURCE_DIR}/cmake/EmbedText.cmake)
  target_include_directories(${E_TARGET} PRIVATE "${PROJECT_BINARY_DIR}/embedded")
endfunction()
