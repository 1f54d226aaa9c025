#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace plat::ui {

// A property list: a tree of strings, numbers, booleans, data, arrays and
// dictionaries, as programs put them on pasteboards. A string holds the
// bytes its program gave, meant as UTF-8; another program may give bytes
// that are not, and a reader checks. A dictionary keeps its entries in the
// order given.
struct PropertyList {
    using Data = std::vector<std::uint8_t>;
    using Array = std::vector<PropertyList>;
    using Dictionary = std::vector<std::pair<std::string, PropertyList>>;
    using Value = std::variant<std::string, double, bool, Data, Array, Dictionary>;

    // An empty array.
    PropertyList() : value(Array {}) {}
    PropertyList(std::string text) : value(std::move(text)) {}
    PropertyList(char const* text) : value(std::string(text)) {}
    PropertyList(double number) : value(number) {}
    PropertyList(bool flag) : value(flag) {}
    PropertyList(Data data) : value(std::move(data)) {}
    PropertyList(Array array) : value(std::move(array)) {}
    PropertyList(Dictionary dictionary) : value(std::move(dictionary)) {}

    // The value when it is of that kind; null otherwise.
    std::string const* string() const { return std::get_if<std::string>(&value); }
    Array const* array() const { return std::get_if<Array>(&value); }
    Dictionary const* dictionary() const { return std::get_if<Dictionary>(&value); }

    friend bool operator==(PropertyList const&, PropertyList const&) = default;

    Value value;
};

} // namespace plat::ui
