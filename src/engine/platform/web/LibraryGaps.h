#pragma once
// Included before every source of the browser build (WebLibraries.cmake): what the C++ library
// of Debian's emscripten (libc++ 13) lacks of C++20 and the desktop's libstdc++ has, so that
// the shared sources build unchanged. Each fills in only where the library has none.

#include <bit>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>
#include <type_traits>

#if !defined(__cpp_lib_bit_cast)
namespace std {
template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> &&
         is_trivially_copyable_v<From>) constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}
} // namespace std
#endif

// Floating-point from_chars (general format) and to_chars (shortest), which libc++ 13 does not
// have. from_chars takes the same text (no blanks, no '+', no hex; "inf" and "nan" as words),
// which strtod then reads.
#if !defined(_LIBCPP_VERSION) || _LIBCPP_VERSION < 14000
namespace std {
namespace skyhop_gap {
inline size_t FloatTextLength(const char* first, const char* last) {
    const char* at = first;
    auto digits = [&] {
        const char* start = at;
        while (at < last && *at >= '0' && *at <= '9')
            ++at;
        return at > start;
    };
    if (at < last && *at == '-')
        ++at;
    auto word = [&](const char* w) {
        const char* p = at;
        for (; *w; ++w, ++p)
            if (p >= last || tolower(static_cast<unsigned char>(*p)) != *w)
                return false;
        at = p;
        return true;
    };
    if (word("infinity") || word("inf") || word("nan"))
        return static_cast<size_t>(at - first);
    const bool whole = digits();
    bool fraction = false;
    if (at < last && *at == '.') {
        ++at;
        fraction = digits();
    }
    if (!whole && !fraction)
        return 0;
    if (at < last && (*at == 'e' || *at == 'E')) {
        const char* mark = at++;
        if (at < last && (*at == '+' || *at == '-'))
            ++at;
        if (!digits())
            at = mark;
    }
    return static_cast<size_t>(at - first);
}
template <class T> from_chars_result FromCharsFloat(const char* first, const char* last, T& value) {
    const size_t length = FloatTextLength(first, last);
    if (length == 0)
        return {first, errc::invalid_argument};
    const string text(first, length);
    errno = 0;
    char* end = nullptr;
    const T parsed = is_same_v<T, float> ? strtof(text.c_str(), &end) : strtod(text.c_str(), &end);
    if (end != text.c_str() + length)
        return {first, errc::invalid_argument};
    if (errno == ERANGE)
        return {first + length, errc::result_out_of_range};
    value = parsed;
    return {first + length, errc()};
}
// The shortest %g text that reads back as the same value (to_chars picks between fixed and
// scientific by length; %g by exponent: the digits are the same, the form may differ).
template <class T> to_chars_result ToCharsFloat(char* first, char* last, T value) {
    char text[64];
    int length = 0;
    for (int precision = 1; precision <= 17; ++precision) {
        length = snprintf(text, sizeof text, "%.*g", precision, static_cast<double>(value));
        if (static_cast<T>(strtod(text, nullptr)) == value)
            break;
    }
    if (length < 0 || length > last - first)
        return {last, errc::value_too_large};
    for (int i = 0; i < length; ++i)
        first[i] = text[i];
    return {first + length, errc()};
}
} // namespace skyhop_gap
inline to_chars_result to_chars(char* first, char* last, double value) {
    return skyhop_gap::ToCharsFloat(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, float value) {
    return skyhop_gap::ToCharsFloat(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
    return skyhop_gap::FromCharsFloat(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value) {
    return skyhop_gap::FromCharsFloat(first, last, value);
}
} // namespace std
#endif
