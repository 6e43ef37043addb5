// Floats as text and back, as std::to_chars / std::from_chars do it. Standard
// libraries without the floating-point forms (the browser build's libc++) get
// the same from printf's %g (the fewest digits that read back exactly) and
// strtof (with from_chars' rules: no leading space, '+' or hex).
#pragma once

#include <charconv>
#include <cstdio>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>

namespace engine {

inline std::string ShortestFloatText(float v) {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
#else
    char buf[64];
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(v));
        if (std::strtof(buf, nullptr) == v) break;
    }
    return buf;
#endif
}

/// The whole of [first, last) as a float (from_chars' general format), or nothing.
inline std::optional<float> ParseFloatText(const char* first, const char* last) {
    float v = 0;
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    const auto r = std::from_chars(first, last, v, std::chars_format::general);
    if (r.ec != std::errc() || r.ptr != last) return std::nullopt;
#else
    const std::string text(first, last);
    if (text.empty() || text[0] == '+' || std::isspace(static_cast<unsigned char>(text[0])) ||
        text.find_first_of("xX") != std::string::npos)
        return std::nullopt;
    char* end = nullptr;
    errno = 0;
    v = std::strtof(text.c_str(), &end);
    if (errno == ERANGE || end != text.c_str() + text.size()) return std::nullopt;
#endif
    return v;
}

}  // namespace engine
