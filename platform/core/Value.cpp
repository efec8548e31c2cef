// Interim implementation of the Value members the network and engine code use; replaced by the full one.
#include "platform/core/Value.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace core {

namespace {

const Value& nilValue() {
    static const Value nil;
    return nil;
}

nlohmann::ordered_json toJSONValue(const Value& value) {
    switch (value.type()) {
    case Value::Type::Bool:
        return value.boolValue();
    case Value::Type::Integer:
        return value.longLongValue();
    case Value::Type::Real:
        return value.doubleValue();
    case Value::Type::Text:
        return *value.text();
    case Value::Type::Array: {
        auto array = nlohmann::ordered_json::array();
        for (const auto& item : *value.array())
            array.push_back(toJSONValue(item));
        return array;
    }
    case Value::Type::Dictionary: {
        auto object = nlohmann::ordered_json::object();
        for (const auto& [key, item] : *value.dictionary())
            object[key] = toJSONValue(item);
        return object;
    }
    default:
        return nullptr;
    }
}

std::string formatC(const char* format, auto value) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

} // namespace

Dictionary::Dictionary(std::initializer_list<Entry> entries) {
    for (const auto& [key, value] : entries)
        set(key, value);
}

void Dictionary::set(std::string key, Value value) {
    for (auto& entry : m_entries) {
        if (entry.first == key) {
            entry.second = std::move(value);
            return;
        }
    }
    m_entries.emplace_back(std::move(key), std::move(value));
}

bool Dictionary::remove(std::string_view key) {
    return std::erase_if(m_entries, [key](const Entry& entry) { return entry.first == key; }) > 0;
}

bool Dictionary::contains(std::string_view key) const {
    return !get(key).isNil();
}

const Value& Dictionary::get(std::string_view key) const {
    for (const auto& entry : m_entries) {
        if (entry.first == key)
            return entry.second;
    }
    return nilValue();
}

std::vector<std::string> Dictionary::keys() const {
    std::vector<std::string> keys;
    for (const auto& entry : m_entries)
        keys.push_back(entry.first);
    return keys;
}

bool Dictionary::operator==(const Dictionary& other) const {
    return m_entries == other.m_entries;
}

Value Value::null() {
    Value value;
    value.m_value = Null{};
    return value;
}
Value::Value(bool value) : m_value(value) {}
Value::Value(int value) : m_value(int64_t{value}) {}
Value::Value(long value) : m_value(int64_t{value}) {}
Value::Value(long long value) : m_value(int64_t{value}) {}
Value::Value(unsigned value) : m_value(int64_t{value}) {}
Value::Value(double value) : m_value(value) {}
Value::Value(const char* text) : m_value(std::string(text)) {}
Value::Value(std::string text) : m_value(std::move(text)) {}
Value::Value(std::string_view text) : m_value(std::string(text)) {}
Value::Value(core::Array array) : m_value(std::move(array)) {}
Value::Value(core::Dictionary dictionary) : m_value(std::move(dictionary)) {}
Value::Value(ObjectPtr object) : m_value(std::move(object)) {}

Value::Type Value::type() const {
    return static_cast<Type>(m_value.index());
}

bool Value::isNumber() const {
    return type() == Type::Integer || type() == Type::Real || type() == Type::Bool;
}

const std::string* Value::text() const {
    return std::get_if<std::string>(&m_value);
}
const core::Array* Value::array() const {
    return std::get_if<core::Array>(&m_value);
}
const core::Dictionary* Value::dictionary() const {
    return std::get_if<core::Dictionary>(&m_value);
}
core::Array* Value::array() {
    return std::get_if<core::Array>(&m_value);
}
core::Dictionary* Value::dictionary() {
    return std::get_if<core::Dictionary>(&m_value);
}
ObjectPtr Value::object() const {
    auto* object = std::get_if<ObjectPtr>(&m_value);
    return object ? *object : nullptr;
}

int64_t Value::longLongValue() const {
    if (auto* integer = std::get_if<int64_t>(&m_value))
        return *integer;
    return static_cast<int64_t>(doubleValue());
}

double Value::doubleValue() const {
    if (auto* real = std::get_if<double>(&m_value))
        return *real;
    if (auto* integer = std::get_if<int64_t>(&m_value))
        return static_cast<double>(*integer);
    if (auto* flag = std::get_if<bool>(&m_value))
        return *flag ? 1 : 0;
    if (auto* string = text())
        return std::strtod(string->c_str(), nullptr);
    return 0;
}

bool Value::boolValue() const {
    if (auto* flag = std::get_if<bool>(&m_value))
        return *flag;
    return doubleValue() != 0;
}

std::string Value::description() const {
    switch (type()) {
    case Type::Nil:
    case Type::Null:
    case Type::Object:
        return "";
    case Type::Bool:
        return boolValue() ? "1" : "0";
    case Type::Integer:
        return std::to_string(longLongValue());
    case Type::Real: {
        nlohmann::json number = doubleValue();
        return number.dump();
    }
    case Type::Text:
        return *text();
    default:
        return toJSONValue(*this).dump();
    }
}

bool Value::operator==(const Value& other) const {
    if (type() != other.type())
        return false;
    if (isMissing())
        return true;
    return std::visit(
        [&other](const auto& mine) {
            using Kind = std::decay_t<decltype(mine)>;
            if constexpr (std::is_same_v<Kind, std::monostate> || std::is_same_v<Kind, Null>)
                return true;
            else
                return mine == std::get<Kind>(other.m_value);
        },
        m_value);
}

std::string formatNumber(const char* format, double value) {
    return formatC(format, value);
}
std::string formatNumber(const char* format, long long value) {
    return formatC(format, value);
}

} // namespace core
