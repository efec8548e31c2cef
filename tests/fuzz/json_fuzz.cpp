// The JSON reader of replies and stored files: any bytes; it reads what the JSON library's own reader reads,
// into the same value, and refuses the rest with the same reason; what it reads, it writes back readably.
#include "platform/core/Value.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

// The reference: a Value built from the library's reader's events, with the same nesting limit.
class ReferenceBuilder : public nlohmann::json_sax<Json> {
public:
    // Set only when the outermost value closes; it stays empty if the parse stops early.
    std::optional<core::Value> result;
    // Worded like the message core::Value::fromJSON gives, so that the test can compare the two
    // texts.
    std::string error;

    bool null() override { return add(core::Value::null()); }
    bool boolean(bool value) override { return add(core::Value(value)); }
    bool number_integer(number_integer_t value) override {
        return add(core::Value(static_cast<long long>(value)));
    }
    bool number_unsigned(number_unsigned_t value) override {
        // Values above the int64 maximum become doubles, so 9223372036854775808 does not wrap to a
        // negative number.
        if (value > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
            return add(core::Value(static_cast<double>(value)));
        return add(core::Value(static_cast<long long>(value)));
    }
    bool number_float(number_float_t value, const string_t&) override { return add(core::Value(value)); }
    bool string(string_t& value) override { return add(core::Value(std::move(value))); }
    // Returning false stops the parse.
    bool binary(binary_t&) override { return false; }
    bool start_object(std::size_t) override { return open(core::Value(core::Dictionary())); }
    // The key waits on the innermost open object until add takes it for the next value.
    bool key(string_t& key) override {
        m_open.back().key = std::move(key);
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(core::Value(core::Array())); }
    bool end_array() override { return close(); }
    // Only the byte position is kept; the library's message is dropped.
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) override {
        error = "not JSON at byte " + std::to_string(position);
        return false;
    }

private:
    struct Open {
        core::Value container;
        std::string key;
    };

    bool open(core::Value container) {
        // Checked before the push, so with a limit of 2, "[[[" fails at its third bracket.
        if (m_open.size() >= core::Value::maxJSONNesting) {
            error = "nested deeper than " + std::to_string(core::Value::maxJSONNesting) + " levels";
            return false;
        }
        m_open.push_back({std::move(container), {}});
        return true;
    }
    // The finished container goes to its parent, or becomes the result when nothing is left open.
    bool close() {
        core::Value container = std::move(m_open.back().container);
        m_open.pop_back();
        return add(std::move(container));
    }
    // Arrays append; dictionaries take the key that key() stored just before.
    bool add(core::Value value) {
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

} // namespace

// Both readers get the same bytes; the target aborts on any disagreement about acceptance, error
// wording or the value read.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto text = fuzzing::textOf(data, size);
    std::string error;
    auto value = core::Value::fromJSON(text, &error);
    ReferenceBuilder reference;
    // A false return means a handler stopped the parse; a missing result covers input that never
    // closes a value.
    bool referenceRead = Json::sax_parse(text, &reference) && reference.result;
    // Aborts when only one reader accepts, or when both refuse with different messages.
    if (referenceRead != value.has_value() || (!value && error != reference.error))
        std::abort();
    if (!value)
        return 0;
    auto written = value->toJSON();
    // The values are compared through their written text.
    if (written != reference.result->toJSON())
        std::abort();
    // Round trip: the written text must read back and write out byte for byte the same.
    auto again = core::Value::fromJSON(written);
    if (!again || again->toJSON() != written)
        std::abort();
    return 0;
}
