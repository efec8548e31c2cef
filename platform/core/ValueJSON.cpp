#include "platform/core/Utf8.h"
#include "platform/core/Value.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <nlohmann/json.hpp>
#include <utility>

// Value's JSON reader, a reader of its own in one pass that keeps the text's nesting off the call stack; its
// writer, over the JSON library; and the nesting check for readers that build a tree of their own.

namespace core {

namespace {

using Json = nlohmann::ordered_json;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Bytes a string holds as they are: printable ASCII but the quote and the backslash.
constexpr std::array<bool, 256> plainBytes = [] {
    std::array<bool, 256> plain{};
    for (int byte = 0x20; byte < 0x80; ++byte)
        plain[byte] = byte != '"' && byte != '\\';
    return plain;
}();

// A real the fast reader could not give (beyond a double's range either way), read as C reads it: zero or
// a subnormal when tiny, infinite when huge.
double realBeyondRange(std::string_view digits) {
    static locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
    std::string text(digits);
    return strtod_l(text.c_str(), nullptr, cLocale);
}

// From this many, the elements or entries of the outermost open container are the whole stack that held
// them, which then becomes theirs instead of a copy.
constexpr size_t stackTakenFrom = 64;

// What the stack holds from `start` on, taken off it as a vector of its own.
template <typename Item>
std::vector<Item> takeTop(std::vector<Item>& stack, size_t start) {
    if (start == 0 && stack.size() >= stackTakenFrom)
        return std::exchange(stack, {});
    auto top = stack.begin() + static_cast<std::ptrdiff_t>(start);
    std::vector<Item> taken(std::make_move_iterator(top), std::make_move_iterator(stack.end()));
    stack.erase(top, stack.end());
    return taken;
}

// Reads JSON text (RFC 8259: UTF-8, no comments; a byte order mark at the start and anything after a NUL
// byte that follows the value are skipped) into a Value in one pass. Open arrays and objects are held on
// stacks of their own, so that the nesting of the text never becomes depth of the call stack; their elements
// and entries wait on shared stacks and make their container at its final size when it closes. An error
// names the byte after the one where the text stopped being JSON (after an unexpected token, the byte after
// that token), the end counting as one more byte.
class JsonReader {
public:
    explicit JsonReader(std::string_view text)
        : m_begin(text.data()), m_at(text.data()), m_end(text.data() + text.size()) {}

    std::optional<Value> read(std::string* error) {
        if (skipByteOrderMark() && readText())
            return std::move(m_value);
        if (error)
            *error = std::move(m_error);
        return std::nullopt;
    }

private:
    struct Open {
        bool isObject;
        // Where its elements or entries start on their stack.
        size_t start;
    };

    // The byte at the place, NUL at the end: the end ends the text as a NUL there would.
    char byteAt(const char* place) const { return place < m_end ? *place : '\0'; }
    char next() const { return byteAt(m_at); }

    bool fail(size_t position) {
        m_error = "not JSON at byte " + std::to_string(position);
        return false;
    }
    // Fails at the byte at `place`.
    bool failAt(const char* place) { return fail(static_cast<size_t>(place - m_begin) + 1); }
    // Fails after the token at the place, or where reading that token fails.
    bool failAtToken() {
        switch (next()) {
        case '"': {
            std::string text;
            return readString(text) && fail(static_cast<size_t>(m_at - m_begin));
        }
        case 't':
        case 'f':
        case 'n': {
            Value value;
            return readLiteral(value) && fail(static_cast<size_t>(m_at - m_begin));
        }
        default:
            if (next() == '-' || isDigit(next())) {
                Value value;
                return readNumber(value) && fail(static_cast<size_t>(m_at - m_begin));
            }
            return failAt(m_at);
        }
    }

    bool skipByteOrderMark() {
        if (static_cast<unsigned char>(next()) != 0xEF)
            return true;
        for (unsigned char expected : {0xBB, 0xBF}) {
            if (static_cast<unsigned char>(byteAt(++m_at)) != expected)
                return failAt(m_at);
        }
        ++m_at;
        return true;
    }

    void skipWhiteSpace() {
        while (m_at < m_end && (*m_at == ' ' || *m_at == '\n' || *m_at == '\r' || *m_at == '\t'))
            ++m_at;
    }

    // Reads values until the text's value is whole: each value either completes (a scalar, an empty array
    // or object), and then goes into the container it is in, or opens a container whose first value follows.
    bool readText() {
        Value value;
        for (;;) {
            bool complete = false;
            if (!startValue(value, complete))
                return false;
            while (complete) {
                if (m_open.empty()) {
                    m_value = std::move(value);
                    skipWhiteSpace();
                    return next() == '\0' || failAtToken();
                }
                if (!continueOpen(value, complete))
                    return false;
            }
        }
    }

    bool startValue(Value& value, bool& complete) {
        skipWhiteSpace();
        complete = true;
        switch (next()) {
        case '[':
        case '{':
            return open(value, complete);
        case '"': {
            std::string text;
            if (!readString(text))
                return false;
            value = Value(std::move(text));
            return true;
        }
        case 't':
        case 'f':
        case 'n':
            return readLiteral(value);
        default:
            if (next() == '-' || isDigit(next()))
                return readNumber(value);
            return failAtToken();
        }
    }

    // At an opening bracket: an empty container completes at once; else it opens, past its first key.
    bool open(Value& value, bool& complete) {
        if (m_open.size() >= Value::maxJSONNesting) {
            m_error = "nested deeper than " + std::to_string(Value::maxJSONNesting) + " levels";
            return false;
        }
        bool isObject = *m_at++ == '{';
        skipWhiteSpace();
        if (next() == (isObject ? '}' : ']')) {
            ++m_at;
            value = isObject ? Value(Dictionary()) : Value(Array());
            return true;
        }
        complete = false;
        m_open.push_back({isObject, isObject ? m_entries.size() : m_elements.size()});
        return !isObject || readKey();
    }

    // Puts the completed value into the innermost open container, then reads on: after a comma to the next
    // value (not complete), or past the closing bracket with the container as the completed value.
    bool continueOpen(Value& value, bool& complete) {
        bool isObject = m_open.back().isObject;
        if (isObject)
            m_entries.back().second = std::move(value);
        else
            m_elements.push_back(std::move(value));
        skipWhiteSpace();
        if (next() == ',') {
            ++m_at;
            complete = false;
            return !isObject || readKey();
        }
        if (next() != (isObject ? '}' : ']'))
            return failAtToken();
        ++m_at;
        value = isObject ? closeObject() : closeArray();
        return true;
    }

    // A key and its colon; its value follows.
    bool readKey() {
        skipWhiteSpace();
        if (next() != '"')
            return failAtToken();
        if (!readString(m_entries.emplace_back().first))
            return false;
        skipWhiteSpace();
        if (next() != ':')
            return failAtToken();
        ++m_at;
        return true;
    }

    Value closeArray() {
        auto start = m_open.back().start;
        m_open.pop_back();
        return Value(takeTop(m_elements, start));
    }

    Value closeObject() {
        auto start = m_open.back().start;
        m_open.pop_back();
        return Value(Dictionary(takeTop(m_entries, start)));
    }

    // At the opening quote: the string's bytes, escapes resolved; UTF-8 is checked as it goes.
    bool readString(std::string& text) {
        const char* run = ++m_at;
        while (m_at < m_end && plainBytes[static_cast<unsigned char>(*m_at)])
            ++m_at;
        text.assign(run, m_at);
        for (;;) {
            auto byte = static_cast<unsigned char>(next());
            if (byte == '"') {
                ++m_at;
                return true;
            }
            if (byte == '\\') {
                if (!readEscape(text))
                    return false;
            } else if (byte >= 0x80) {
                if (!readUtf8(text))
                    return false;
            } else if (byte < 0x20) {
                return failAt(m_at);
            }
            run = m_at;
            while (m_at < m_end && plainBytes[static_cast<unsigned char>(*m_at)])
                ++m_at;
            text.append(run, m_at);
        }
    }

    // At a byte of 0x80 or more: one well-formed UTF-8 sequence (no surrogates, nothing over U+10FFFF).
    bool readUtf8(std::string& text) {
        const char* start = m_at;
        auto lead = static_cast<unsigned char>(*m_at);
        int following = lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead < 0xC2 || lead > 0xF4)
            return failAt(m_at);
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
        else if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
        for (int index = 0; index < following; ++index) {
            auto byte = static_cast<unsigned char>(byteAt(++m_at));
            if (byte < low || byte > high)
                return failAt(m_at);
            low = 0x80;
            high = 0xBF;
        }
        text.append(start, ++m_at);
        return true;
    }

    // At a backslash.
    bool readEscape(std::string& text) {
        char letter = byteAt(++m_at);
        if (letter == 'u') {
            ++m_at;
            return readCodePoint(text);
        }
        constexpr std::string_view letters = "\"\\/bfnrt";
        constexpr std::string_view meanings = "\"\\/\b\f\n\r\t";
        auto found = letters.find(letter);
        if (found == std::string_view::npos)
            return failAt(m_at);
        ++m_at;
        text += meanings[found];
        return true;
    }

    // After an escape's u: four hex digits; a high surrogate must be followed by the escape of a low one.
    bool readCodePoint(std::string& text) {
        int code = readHexDigits();
        if (code < 0)
            return false;
        if (code >= 0xDC00 && code <= 0xDFFF)
            return fail(static_cast<size_t>(m_at - m_begin));
        if (code >= 0xD800 && code <= 0xDBFF) {
            for (char expected : {'\\', 'u'}) {
                if (byteAt(m_at) != expected)
                    return failAt(m_at);
                ++m_at;
            }
            int low = readHexDigits();
            if (low < 0)
                return false;
            if (low < 0xDC00 || low > 0xDFFF)
                return fail(static_cast<size_t>(m_at - m_begin));
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        }
        appendUTF8(text, static_cast<uint32_t>(code));
        return true;
    }

    // Four hex digits as a number; -1 after failing at a byte that is not one.
    int readHexDigits() {
        int code = 0;
        for (int index = 0; index < 4; ++index, ++m_at) {
            char digit = byteAt(m_at);
            int value = isDigit(digit)                   ? digit - '0'
                        : (digit >= 'a' && digit <= 'f') ? digit - 'a' + 10
                        : (digit >= 'A' && digit <= 'F') ? digit - 'A' + 10
                                                         : -1;
            if (value < 0) {
                failAt(m_at);
                return -1;
            }
            code = code * 16 + value;
        }
        return code;
    }

    bool readLiteral(Value& value) {
        std::string_view word = next() == 't' ? "true" : next() == 'f' ? "false" : "null";
        auto left = static_cast<size_t>(m_end - m_at);
        for (size_t index = 1; index < word.size(); ++index) {
            if (index >= left || m_at[index] != word[index])
                return failAt(m_at + std::min(index, left));
        }
        m_at += word.size();
        value = word[0] == 'n' ? Value::null() : Value(word[0] == 't');
        return true;
    }

    void skipDigits() {
        while (m_at < m_end && isDigit(*m_at))
            ++m_at;
    }

    // Integers that fit 64 bits (signed, or unsigned read as a real beyond the signed range) stay integral;
    // any other number is a real, which must be finite.
    bool readNumber(Value& value) {
        const char* start = m_at;
        bool negative = *m_at == '-';
        if (negative && !isDigit(byteAt(++m_at)))
            return failAt(m_at);
        uint64_t magnitude = 0;
        bool fits = true;
        if (*m_at == '0') {
            ++m_at;
        } else {
            for (; m_at < m_end && isDigit(*m_at); ++m_at) {
                auto digit = static_cast<uint64_t>(*m_at - '0');
                fits = fits && magnitude <= (std::numeric_limits<uint64_t>::max() - digit) / 10;
                magnitude = magnitude * 10 + digit;
            }
        }
        bool integral = true;
        if (next() == '.') {
            integral = false;
            if (!isDigit(byteAt(++m_at)))
                return failAt(m_at);
            skipDigits();
        }
        if (next() == 'e' || next() == 'E') {
            integral = false;
            if (byteAt(++m_at) == '+' || next() == '-')
                ++m_at;
            if (!isDigit(next()))
                return failAt(m_at);
            skipDigits();
        }
        constexpr auto signedLimit = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
        if (integral && fits && magnitude <= signedLimit + (negative ? 1 : 0)) {
            value =
                Value(negative ? static_cast<long long>(0 - magnitude) : static_cast<long long>(magnitude));
            return true;
        }
        if (integral && fits && !negative) {
            value = Value(static_cast<double>(magnitude));
            return true;
        }
        double real = 0;
        if (std::from_chars(start, m_at, real).ec != std::errc())
            real = realBeyondRange({start, static_cast<size_t>(m_at - start)});
        if (!std::isfinite(real))
            return fail(static_cast<size_t>(m_at - m_begin));
        value = Value(real);
        return true;
    }

    const char* m_begin;
    const char* m_at;
    const char* m_end;
    Value m_value;
    std::string m_error;
    std::vector<Open> m_open;
    std::vector<Value> m_elements;
    std::vector<Dictionary::Entry> m_entries;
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
    return JsonReader(text).read(error);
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
