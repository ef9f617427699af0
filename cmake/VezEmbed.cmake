# The generated file of a text, made when CMake configures and rewritten
# only when it changed; editing the text file makes CMake configure again.
function(vez_embed_generate out_var symbol file header ext)
  set(out "${PROJECT_BINARY_DIR}/embedded/embedded_${symbol}.${ext}")
  set(IN "${file}")
  set(OUT "${out}.new")
  set(SYMBOL "${symbol}")
  set(HEADER ${header})
  include(${PROJECT_SOURCE_DIR}/cmake/EmbedText.cmake)
  configure_file("${out}.new" "${out}" COPYONLY)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${file}" ${PROJECT_SOURCE_DIR}/cmake/EmbedText.cmake)
  set(${out_var} "${out}" PARENT_SCOPE)
endfunction()

# vez_embed_text(TARGET target SYMBOL name FILE path)
# Compiles a text file into the target as
#   extern const std::string_view name;   (namespace vez::embedded)
# The source is made when CMake configures (so the call may come from any
# folder's CMakeLists.txt, whatever folder made the target); editing the
# text file makes CMake configure again.
function(vez_embed_text)
  cmake_parse_arguments(E "" "TARGET;SYMBOL;FILE" "" ${ARGN})
  vez_embed_generate(out ${E_SYMBOL} "${E_FILE}" OFF cpp)
  target_sources(${E_TARGET} PRIVATE "${out}")
endfunction()

# vez_embed_text_header(TARGET target SYMBOL name FILE path)
# Makes a text file a header of the target's own sources,
#   #include "embedded_name.h"   inline constexpr std::string_view name;
# for tables that are parsed while the program compiles.
function(vez_embed_text_header)
  cmake_parse_arguments(E "" "TARGET;SYMBOL;FILE" "" ${ARGN})
  vez_embed_generate(out ${E_SYMBOL} "${E_FILE}" ON h)
  target_include_directories(${E_TARGET} PRIVATE "${PROJECT_BINARY_DIR}/embedded")
endfunction()
