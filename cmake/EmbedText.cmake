# Script mode: writes OUT, a C++ source holding the bytes of IN; with HEADER
# set, a header that holds them as a constexpr text, for code that reads the
# text while it compiles.
file(READ "${IN}" hex HEX)
string(LENGTH "${hex}" hexlen)
math(EXPR bytes "${hexlen} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," body "${hex}")
if(HEADER)
  file(WRITE "${OUT}" "// Generated from ${IN}; do not edit.\n#pragma once\n#include <string_view>\n"
    "namespace vez::embedded {\ninline constexpr char ${SYMBOL}Bytes[${bytes} + 1] = {${body}0};\n"
    "inline constexpr std::string_view ${SYMBOL}(${SYMBOL}Bytes, ${bytes});\n}\n")
else()
  file(WRITE "${OUT}" "// Generated from ${IN}; do not edit.\n#include <string_view>\n"
    "namespace vez::embedded {\nstatic const char bytes_[${bytes} + 1] = {${body}0};\n"
    "extern const std::string_view ${SYMBOL};\nconst std::string_view ${SYMBOL}(bytes_, ${bytes});\n}\n")
endif()
