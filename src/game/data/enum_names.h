#pragma once

#include <span>
#include <string_view>
#include <utility>

/// The enumerators' names by value, from 0 up; a value without a name has an empty one.
using EnumNames = std::span<const std::string_view>;

namespace detail {
/// The compiler's spelling of a list of values, from which the names are cut.
EnumNames parseEnumNames(std::string_view signature);

template <auto... Values>
const char* spell() {
    return __PRETTY_FUNCTION__;
}

template <class E, int... Numbers>
const char* spellAll(std::integer_sequence<int, Numbers...>) {
    return spell<static_cast<E>(Numbers)...>();
}
}  // namespace detail

/// Lets content and diagnostics use the names that the code uses. E needs a fixed underlying type.
template <class E, int Count = 64>
EnumNames enumNames() {
    static const EnumNames names =
        detail::parseEnumNames(detail::spellAll<E>(std::make_integer_sequence<int, Count>()));
    return names;
}
