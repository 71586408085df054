#pragma once
// Included before every file of the web build: the C++ library of Debian's emscripten predates
// three C++20/17 pieces the code uses. Each stand-in gives the same results as the standard one.
#ifdef __EMSCRIPTEN__
#include <cerrno>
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

// Reading a float in the general format: the standard's grammar (no "0x" prefix, no leading
// blanks or "+"), then strtof on a terminated copy, which rounds the same way in the C locale
// the web build always runs in.
inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format = chars_format::general) {
    const char* p = first;
    if (p != last && *p == '-') ++p;
    const auto skipDigits = [last](const char* q) {
        while (q != last && *q >= '0' && *q <= '9') ++q;
        return q;
    };
    const char* intEnd = skipDigits(p);
    bool anyDigit = intEnd != p;
    p = intEnd;
    if (p != last && *p == '.') {
        const char* fracEnd = skipDigits(p + 1);
        anyDigit = anyDigit || fracEnd != p + 1;
        p = fracEnd;
    }
    if (!anyDigit) return {first, errc::invalid_argument};
    if (p != last && (*p == 'e' || *p == 'E')) {
        const char* e = p + 1;
        if (e != last && (*e == '+' || *e == '-')) ++e;
        const char* expEnd = skipDigits(e);
        if (expEnd != e) p = expEnd;
    }
    char buf[128];
    const size_t n = static_cast<size_t>(p - first);
    if (n >= sizeof buf) return {first, errc::result_out_of_range};
    memcpy(buf, first, n);
    buf[n] = '\0';
    char* end = nullptr;
    errno = 0;
    const float parsed = strtof(buf, &end);
    if (end != buf + n) return {first, errc::invalid_argument};
    if (errno == ERANGE) return {p, errc::result_out_of_range};
    value = parsed;
    return {p, errc{}};
}

}  // namespace std
#endif  // __EMSCRIPTEN__
