#pragma once
// Text forms of the game's enumerations. Each enumeration provides a table of
// its values and names through `EnumEntries(E)`, found by argument-dependent
// lookup, so the names live next to the values and nowhere else.
#include <cstddef>
#include <span>
#include <string_view>
#include <type_traits>

template <typename E>
struct EnumEntry {
    E value;
    std::string_view name;
};

template <typename E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
    { EnumEntries(e) } -> std::convertible_to<std::span<const EnumEntry<E>>>;
};

// Every named value of E in declaration order.
template <NamedEnum E>
constexpr std::span<const EnumEntry<E>> EnumValues() {
    return EnumEntries(E{});
}

// The value's name; empty for a number that names no value.
template <NamedEnum E>
constexpr std::string_view EnumName(E value) {
    for (const auto& e : EnumValues<E>())
        if (e.value == value) return e.name;
    return {};
}

template <NamedEnum E>
constexpr bool IsDefined(E value) {
    return !EnumName(value).empty();
}

namespace om::detail {
constexpr char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
constexpr bool EqualsText(std::string_view a, std::string_view b, bool ignoreCase) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (ignoreCase ? AsciiLower(a[i]) != AsciiLower(b[i]) : a[i] != b[i]) return false;
    return true;
}
}  // namespace om::detail

// Parses a value name; false (and `out` untouched) when no value has that name.
template <NamedEnum E>
constexpr bool TryParseEnum(std::string_view text, E& out, bool ignoreCase = false) {
    for (const auto& e : EnumValues<E>())
        if (om::detail::EqualsText(e.name, text, ignoreCase)) {
            out = e.value;
            return true;
        }
    return false;
}
