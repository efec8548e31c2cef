#include "server/data/ModelConversion.h"

#include <array>
#include <string_view>

namespace conversion {

namespace {

// Tab, space and the Unicode space separators, in UTF-8.
constexpr std::array<std::string_view, 18> horizontalBlanks = {
    "\t",     " ",      "\u00A0", "\u1680", "\u2000", "\u2001", "\u2002", "\u2003", "\u2004",
    "\u2005", "\u2006", "\u2007", "\u2008", "\u2009", "\u200A", "\u202F", "\u205F", "\u3000"};

size_t blankAt(std::string_view text, size_t position, bool backwards) {
    for (auto blank : horizontalBlanks) {
        if (backwards ? text.substr(0, position).ends_with(blank) : text.substr(position).starts_with(blank))
            return blank.size();
    }
    return 0;
}

} // namespace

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

bool boolean(const core::Value& value) {
    if (value.isText() || value.isNumber())
        return value.boolValue();
    return false;
}

std::string safeText(const core::Value& value) {
    return unchanged(value);
}

std::string trimmed(const core::Value& value) {
    std::string text = unchanged(value);
    size_t begin = 0;
    while (size_t length = blankAt(text, begin, false))
        begin += length;
    size_t end = text.size();
    while (end > begin) {
        size_t length = blankAt(text, end, true);
        if (!length)
            break;
        end -= length;
    }
    return text.substr(begin, end - begin);
}

std::string decimalText(const core::Value& value) {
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
