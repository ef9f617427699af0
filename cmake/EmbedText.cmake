# Script mode: writes OUT, a C++ source holding the bytes of IN.
file(READ "${IN}" hex HEX)
string(LENGTH "${hex}" hexlen)
math(EXPR bytes "${hexlen} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," body "${hex}")
file(WRITE "${OUT}" "// Generated from ${IN}; do not edit.\n#include <string_view>\n"
  "namespace vez::embedded {\nstatic const char bytes_[${bytes} + 1] = {${body}0};\n"
  "extern const std::string_view ${SYMBOL};\nconst std::string_view ${SYMBOL}(bytes_, ${bytes});\n}\n")
