#include "platform/core/Value.h"

#include <limits>
#include <nlohmann/json.hpp>

// Value's JSON reader and writer, over the JSON library's event reader so that a deeply nested text never
// becomes a deep call stack, and the nesting check for readers that build a tree of their own.

namespace core {

namespace {

using Json = nlohmann::ordered_json;

// Builds a Value from the reader's events, with its own stack of open arrays and objects so that the
// depth of the text never becomes depth of the call stack.
class ValueBuilder : public nlohmann::json_sax<Json> {
public:
    std::optional<Value> result;
    std::string error;

    bool null() override { return add(Value::null()); }
    bool boolean(bool value) override { return add(Value(value)); }
    bool number_integer(number_integer_t value) override { return add(Value(static_cast<long long>(value))); }
    bool number_unsigned(number_unsigned_t value) override {
        if (value > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
            return add(Value(static_cast<double>(value)));
        return add(Value(static_cast<long long>(value)));
    }
    bool number_float(number_float_t value, const string_t&) override { return add(Value(value)); }
    bool string(string_t& value) override { return add(Value(std::move(value))); }
    bool binary(binary_t&) override { return false; }

    bool start_object(std::size_t) override { return open(Value(Dictionary())); }
    bool key(string_t& key) override {
        m_open.back().key = std::move(key);
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(Value(Array())); }
    bool end_array() override { return close(); }

    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) override {
        error = "not JSON at byte " + std::to_string(position);
        return false;
    }

private:
    struct Open {
        Value container;
        std::string key;
    };

    bool open(Value container) {
        if (m_open.size() >= Value::maxJSONNesting) {
            error = "nested deeper than " + std::to_string(Value::maxJSONNesting) + " levels";
            return false;
        }
        m_open.push_back({std::move(container), {}});
        return true;
    }

    bool close() {
        Value container = std::move(m_open.back().container);
        m_open.pop_back();
        return add(std::move(container));
    }

    bool add(Value value) {
        if (m_open.empty())
            result = std::move(value);
        else if (auto* array = m_open.back().container.array())
            array->push_back(std::move(value));
        else
            m_open.back().container.dictionary()->set(std::move(m_open.back().key), std::move(value));
        return true;
    }

    std::vector<Open> m_open;
};

Json toJson(const Value& value) {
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
        Json array = Json::array();
        for (auto& element : *value.array())
            array.push_back(toJson(element));
        return array;
    }
    case Value::Type::Dictionary: {
        // The keys are distinct already: appending skips the object's own linear search for each.
        Json object = Json::object();
        auto& entries = object.get_ref<Json::object_t&>();
        entries.reserve(value.count());
        for (auto& [key, element] : *value.dictionary())
            entries.emplace_back(key, toJson(element));
        return object;
    }
    default:
        return nullptr;
    }
}

} // namespace

std::optional<Value> Value::fromJSON(std::string_view text, std::string* error) {
    ValueBuilder builder;
    if (!Json::sax_parse(text, &builder) || !builder.result) {
        if (error)
            *error = builder.error;
        return std::nullopt;
    }
    return std::move(builder.result);
}

std::string Value::toJSON() const {
    return toJson(*this).dump(-1, ' ', false, Json::error_handler_t::replace);
}

bool jsonNestsDeeperThan(std::string_view text, size_t limit) {
    size_t depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit)
                return true;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return false;
}

} // namespace core
