/*
 * Implements the reply-to-field conversions: most accept only a text or number and otherwise fall
 * back to an empty value, while degrees goes through numberOf to reject anything that is not
 * exactly one finite number in range.
 */
#include "server/data/ModelConversion.h"

#include "platform/core/WhiteSpace.h"

#include <charconv>
#include <cmath>

namespace conversion {

std::string unchanged(const core::Value& value) {
    if (value.isText() || value.isNumber())
        return value.description();
    return {};
}

int32_t integer(const core::Value& value) {
    if (value.isText() || value.isNumber())
        return value.intValue();
    return 0;
}

std::string idText(const core::Value& value) {
    return core::formatNumber("%d", static_cast<long long>(integer(value)));
}

float real(const core::Value& value) {
    if (value.isText() || value.isNumber())
        return value.floatValue();
    return 0;
}

namespace {

// A number, or a text that is one number and nothing else.
std::optional<double> numberOf(const core::Value& value) {
    if (value.isNumber())
        return value.doubleValue();
    auto const* text = value.text();
    if (!text)
        return std::nullopt;
    // Only horizontal space is trimmed, so " 12.5 " gives 12.5, while "12.5km", an empty text or
    // one with a line break gives nothing because from_chars must stop exactly at the end.
    auto trimmed = core::trimmed(*text, core::WhiteSpace::Horizontal);
    double number = 0;
    auto const* end = trimmed.data() + trimmed.size();
    auto [stop, error] = std::from_chars(trimmed.data(), end, number);
    if (error != std::errc() || stop != end)
        return std::nullopt;
    return number;
}

} // namespace

std::optional<float> degrees(const core::Value& value, double bound) {
    auto number = numberOf(value);
    // from_chars accepts "inf" and "nan", hence the finite check; the bound is inclusive, so 180
    // passes for longitude and 180.5 does not.
    if (!number || !std::isfinite(*number) || std::abs(*number) > bound)
        return std::nullopt;
    return static_cast<float>(*number);
}

bool boolean(const core::Value& value) {
    if (value.isText() || value.isNumber())
        return value.boolValue();
    return false;
}

std::string safeText(const core::Value& value) {
    return unchanged(value);
}

std::string trimmed(const core::Value& value) {
    return core::trimmed(unchanged(value), core::WhiteSpace::Horizontal);
}

std::string decimalText(const core::Value& value) {
    // Example: the number 1400000000 gives "1400000000.000000"; a text goes through doubleValue
    // first.
    double number = value.isText() || value.isNumber() ? value.doubleValue() : 0;
    return core::formatNumber("%f", number);
}

std::vector<std::string> texts(const core::Value& value) {
    std::vector<std::string> result;
    if (auto* array = value.array()) {
        for (auto& element : *array)
            result.push_back(unchanged(element));
    }
    return result;
}

} // namespace conversion
