#pragma once
// Included before every file of the web build: the C++ library of Debian's emscripten predates
// two C++20/17 pieces the code uses. Each stand-in gives the same results as the standard one.
#ifdef __EMSCRIPTEN__
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <version>

namespace std {

#ifndef __cpp_lib_bit_cast
template <class To, class From>
    requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> && is_trivially_copyable_v<From>)
To bit_cast(const From& from) noexcept {
    To to;
    memcpy(&to, &from, sizeof(To));
    return to;
}
#endif

// The shortest decimal text that reads back as the same float: the nearest decimal of each
// precision is tried until one round-trips, which is the one the standard picks.
inline to_chars_result to_chars(char* first, char* last, float value) {
    char buf[32];
    int n = 0;
    for (int precision = 1; precision <= 9; ++precision) {
        n = snprintf(buf, sizeof buf, "%.*g", precision, static_cast<double>(value));
        if (strtof(buf, nullptr) == value) break;
    }
    if (n < 0 || n > last - first) return {last, errc::value_too_large};
    memcpy(first, buf, static_cast<size_t>(n));
    return {first + n, errc{}};
}

}  // namespace std
#endif  // __EMSCRIPTEN__
