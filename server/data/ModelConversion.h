#pragma once

#include "platform/core/Value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The fixed conversions by which reply values fill model fields. A missing key, a JSON null and a
// value of another shape give the conversion's empty value.
namespace conversion {

// The value as delivered: a text itself, a number or boolean as its decimal text; "" otherwise.
std::string unchanged(const core::Value& value);
// The integer part of a number, the leading decimal integer of a text; 0 otherwise.
int32_t integer(const core::Value& value);
// The integer value as decimal text ("%d"); "0" when missing.
std::string idText(const core::Value& value);
float real(const core::Value& value);
// A number, or a text that is one number, of at most `bound` degrees either way; nothing when missing,
// not a number, not finite or out of range.
std::optional<float> degrees(const core::Value& value, double bound);
bool boolean(const core::Value& value);
// The value, or "" when it is missing or null.
std::string safeText(const core::Value& value);
// The text with horizontal white space removed at both ends (line breaks are kept).
std::string trimmed(const core::Value& value);
// The value as a double written with "%f" (six decimals); "0.000000" when missing.
std::string decimalText(const core::Value& value);

// Every element of an array, unchanged; empty when the value is no array.
std::vector<std::string> texts(const core::Value& value);

// One model per element of an array, in order; empty when the value is no array.
template <typename Model, typename Parse>
std::vector<std::shared_ptr<Model>> models(const core::Value& value, Parse parse) {
    std::vector<std::shared_ptr<Model>> result;
    if (auto* array = value.array()) {
        for (auto& element : *array)
            result.push_back(parse(element));
    }
    return result;
}

template <typename Model>
std::vector<std::shared_ptr<Model>> models(const core::Value& value) {
    return models<Model>(value, [](const core::Value& element) { return Model::fromJSON(element); });
}

} // namespace conversion
