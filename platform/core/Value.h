#pragma once

#include "platform/core/Object.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace core {

class Value;
using Array = std::vector<Value>;

// A dictionary that keeps its keys in insertion order; setting an existing key keeps its place. Beyond a
// few entries an index beside the order keeps lookups and insertions constant-time.
class Dictionary {
public:
    using Entry = std::pair<std::string, Value>;
    using const_iterator = std::vector<Entry>::const_iterator;

    Dictionary();
    Dictionary(std::initializer_list<Entry> entries);
    // The entries in their order, made at once; a repeated key keeps its first place and its last value, as
    // setting each in turn would.
    explicit Dictionary(std::vector<Entry> entries);
    Dictionary(const Dictionary& other);
    Dictionary(Dictionary&& other) noexcept;
    Dictionary& operator=(const Dictionary& other);
    Dictionary& operator=(Dictionary&& other) noexcept;
    ~Dictionary();

    void set(std::string key, Value value);
    // Removes the key; returns whether it was there.
    bool remove(std::string_view key);
    bool contains(std::string_view key) const;
    // The value for the key, or nil.
    const Value& get(std::string_view key) const;
    const Value& operator[](std::string_view key) const { return get(key); }

    std::vector<std::string> keys() const;
    // Defined below Value: the entries need it complete.
    size_t size() const;
    bool empty() const;
    const_iterator begin() const;
    const_iterator end() const;

    bool operator==(const Dictionary& other) const;

private:
    struct Index;
    static constexpr size_t notFound = static_cast<size_t>(-1);

    size_t position(std::string_view key) const;
    void reindex();
    void dropRepeatedKeys();

    std::vector<Entry> m_entries;
    std::unique_ptr<Index> m_index;
};

// The dynamic value of JSON replies and parameter dictionaries. Nil (no value at all) is
// distinct from JSON null; numbers keep whether they are integral.
class Value {
public:
    enum class Type { Nil, Null, Bool, Integer, Real, Text, Array, Dictionary, Object };

    Value() = default;
    static Value null();
    Value(bool value);
    Value(int value);
    Value(long value);
    Value(long long value);
    Value(unsigned value);
    Value(double value);
    Value(const char* text);
    Value(std::string text);
    Value(std::string_view text);
    Value(core::Array array);
    Value(core::Dictionary dictionary);
    Value(ObjectPtr object);

    Type type() const;
    bool isNil() const { return type() == Type::Nil; }
    bool isNull() const { return type() == Type::Null; }
    // Nil or JSON null: what the app treats as a missing value.
    bool isMissing() const { return isNil() || isNull(); }
    bool isBool() const { return type() == Type::Bool; }
    // Integer, real or bool, as a JSON number reader would deliver them.
    bool isNumber() const;
    bool isText() const { return type() == Type::Text; }
    bool isArray() const { return type() == Type::Array; }
    bool isDictionary() const { return type() == Type::Dictionary; }
    bool isObject() const { return type() == Type::Object; }

    // Direct access; null when the value is of another type.
    const std::string* text() const;
    const core::Array* array() const;
    const core::Dictionary* dictionary() const;
    core::Array* array();
    core::Dictionary* dictionary();
    ObjectPtr object() const;

    // The integer part of a number; for a text its leading decimal integer after white space and an
    // optional sign (0 when it has none); 0 otherwise. Saturates at the 32-bit limits.
    int32_t intValue() const;
    int64_t longLongValue() const;
    // A number as a double; a text read as a leading decimal number; 0 otherwise.
    double doubleValue() const;
    float floatValue() const { return static_cast<float>(doubleValue()); }
    // True or a non-zero number; a text that, after white space, an optional sign and leading zeros,
    // begins with Y, y, T, t or a digit 1 to 9; NO otherwise.
    bool boolValue() const;

    // The text form: a text itself, a number's shortest decimal text without exponent ("12", "1.5",
    // "1400000000"), a bool "1" or "0", "" for nil and null, JSON for arrays and dictionaries.
    std::string description() const;

    // Lookups that give nil where the value is not a dictionary or array, or has no such entry.
    const Value& operator[](std::string_view key) const;
    const Value& operator[](size_t index) const;
    size_t count() const;

    // The JSON reader: nullopt when the text is not JSON or nests arrays and objects deeper than
    // maxJSONNesting; `error` then says which. Top-level scalars are accepted.
    static constexpr size_t maxJSONNesting = 256;
    static std::optional<Value> fromJSON(std::string_view text, std::string* error = nullptr);
    // JSON text; nil and objects are written as null.
    std::string toJSON() const;

    bool operator==(const Value& other) const;

private:
    struct Null {};
    std::variant<std::monostate, Null, bool, int64_t, double, std::string, core::Array, core::Dictionary,
                 ObjectPtr>
        m_value;
};

inline size_t Dictionary::size() const {
    return m_entries.size();
}

inline bool Dictionary::empty() const {
    return m_entries.empty();
}

inline Dictionary::const_iterator Dictionary::begin() const {
    return m_entries.begin();
}

inline Dictionary::const_iterator Dictionary::end() const {
    return m_entries.end();
}

// Whether JSON text nests arrays and objects deeper than `limit` (brackets inside strings do not count),
// for readers that build a tree of their own from the text.
bool jsonNestsDeeperThan(std::string_view text, size_t limit);

// printf-style formatting of one number, independent of the process locale: "%d" and "%f"
// (and their width and precision forms such as "%.0f" or "%02d").
std::string formatNumber(const char* format, double value);
std::string formatNumber(const char* format, long long value);

} // namespace core
