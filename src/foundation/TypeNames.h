#pragma once
// Readable names of C++ types for log lines: the full name with namespaces and the simple one.
#include <string>
#include <string_view>

namespace detail {
template <class T>
constexpr std::string_view RawTypeName() {
    // GCC and Clang both spell the type after "T = " in the function signature.
    std::string_view s = __PRETTY_FUNCTION__;
    const size_t start = s.find("T = ") + 4;
    const size_t end = s.find_first_of(";]", start);
    return s.substr(start, end - start);
}
}  // namespace detail

template <class T>
std::string FullTypeName() {
    return std::string(detail::RawTypeName<T>());
}

template <class T>
std::string SimpleTypeName() {
    std::string_view full = detail::RawTypeName<T>();
    const size_t colon = full.rfind("::");
    return std::string(colon == std::string_view::npos ? full : full.substr(colon + 2));
}
