/*
 * Maps enumeration values to names and back through a table searched in order, which the macro
 * places in a function local static.
 */
#pragma once
// Lets content name enumeration values: declare next to the enum
//   BASSLINE_ENUM_NAMES(SceneTypes, {"None", SceneTypes::None}, {"Logo", SceneTypes::Logo});
#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

namespace bassline {

template <class E>
struct EnumTable {
    std::vector<std::pair<std::string_view, E>> entries;
    EnumTable(std::initializer_list<std::pair<std::string_view, E>> list) : entries(list) {}
    // Points into entries, so the result lasts as long as the table; null when the name is
    // unknown.
    const E* Find(std::string_view name) const {
        for (const auto& [n, v] : entries)
            if (n == name) return &v;
        return nullptr;
    }
    std::string_view NameOf(E value) const {
        for (const auto& [n, v] : entries)
            if (v == value) return n;
        return {};
    }
};

// The pointer argument is only there for argument-dependent lookup, so the macro belongs in the
// enum's own namespace.
template <class E>
concept NamedEnum = requires(E* e) { EnumTableOf(e); };

}  // namespace bassline

#define BASSLINE_ENUM_NAMES(Enum, ...)                                \
    inline const ::bassline::EnumTable<Enum>& EnumTableOf(Enum*) {    \
        static const ::bassline::EnumTable<Enum> table{__VA_ARGS__}; \
        return table;                                                 \
    }
