# Writes a C++ source holding the bytes of the error-text file:
#   cmake -DINPUT=MSGRT.EER -DOUTPUT=builtin_error_text.cpp -P embed_error_text.cmake
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
# Sixteen bytes a line.
string(REGEX REPLACE "((0x..,){16})" "\\1\n  " bytes "${bytes}")
file(WRITE ${OUTPUT} "// Generated from ${INPUT} by sys/embed_error_text.cmake.
#include <cstddef>

namespace valkaron::sys {

extern const unsigned char BUILTIN_ERROR_TEXT[] = {
  ${bytes}
};
extern const std::size_t BUILTIN_ERROR_TEXT_SIZE = ${size};

}  // namespace valkaron::sys
")
