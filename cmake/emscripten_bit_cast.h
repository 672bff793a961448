// Emscripten 3.1.x ships libc++ 13, whose <bit> lacks C++20's std::bit_cast.
// The WebAssembly build includes this header first in every C++ source
// (cmake/emscripten.cmake), so code written against the C++20 library
// compiles unchanged; the compiler's builtin does the work.
#pragma once

#ifdef __cplusplus
#include <bit>

#if !defined(__cpp_lib_bit_cast)
namespace std {
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
  static_assert(sizeof(To) == sizeof(From), "bit_cast needs types of the same size");
  return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif
#endif
