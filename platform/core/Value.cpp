/*
 * Implements Value, the tagged variant behind JSON replies and parameters, and Dictionary, its
 * insertion-ordered map. Dictionary keeps its entries in a vector. Beyond indexedSize entries, an
 * Index of hash and position slots sits beside that vector and must be updated or rebuilt whenever
 * positions change. Value's conversions read numbers out of text with local parsers that stop at
 * the first character that does not fit and saturate rather than overflow. formatNumber accepts a
 * format only when it holds exactly one number conversion; it rebuilds that conversion with a
 * fixed length modifier and prints it under the C locale, and any other format comes back
 * unchanged.
 */
#include "platform/core/Value.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <limits>
#include <locale.h>
#include <tuple>

namespace core {

namespace {

// A lasting nil that lookups return by reference on a miss.
const Value& nilValue() {
    static const Value nil;
    return nil;
}

// The same set as isspace in the C locale, without depending on the process locale.
bool isWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view skipWhiteSpace(std::string_view text) {
    size_t start = 0;
    while (start < text.size() && isWhiteSpace(text[start]))
        ++start;
    return text.substr(start);
}

// Removes an optional sign; returns whether it was a minus.
bool takeSign(std::string_view& text) {
    // Only one sign is taken, so "+-5" leaves "-5", whose first character is no digit and which
    // then reads as 0.
    if (text.empty() || (text[0] != '+' && text[0] != '-'))
        return false;
    bool negative = text[0] == '-';
    text.remove_prefix(1);
    return negative;
}

// The leading decimal integer of a text, saturated at the 64-bit limits; 0 when there is none.
int64_t leadingInteger(std::string_view text) {
    text = skipWhiteSpace(text);
    bool negative = takeSign(text);
    int64_t result = 0;
    for (char c : text) {
        if (!isDigit(c))
            break;
        int digit = c - '0';
        // A negative number is built downward so that INT64_MIN, whose magnitude has no positive
        // int64_t, can be reached.
        if (negative) {
            // Example: at result -922337203685477580, digit 8 gives (min + 8) / 10 =
            // -922337203685477580, not below it, so the step reaches exactly INT64_MIN; digit 9
            // gives -922337203685477579, which result is below, so it saturates. Digits after
            // saturation are not read.
            if (result < (std::numeric_limits<int64_t>::min() + digit) / 10)
                return std::numeric_limits<int64_t>::min();
            result = result * 10 - digit;
        } else {
            // Example: at result 922337203685477580, digit 7 passes and reaches INT64_MAX exactly,
            // while digit 8 gives (max - 8) / 10 = 922337203685477579, so it saturates.
            if (result > (std::numeric_limits<int64_t>::max() - digit) / 10)
                return std::numeric_limits<int64_t>::max();
            result = result * 10 + digit;
        }
    }
    return result;
}

// The leading decimal number of a text (digits, optional fraction and exponent); 0 when there is none.
double leadingDouble(std::string_view text) {
    text = skipWhiteSpace(text);
    bool negative = takeSign(text);
    // The sign is taken first because from_chars rejects a leading plus. Requiring a digit, or a
    // dot followed by a digit, makes "inf", "nan" and a second sign read as 0, although from_chars
    // would accept them.
    bool startsNumber =
        !text.empty() && (isDigit(text[0]) || (text[0] == '.' && text.size() > 1 && isDigit(text[1])));
    if (!startsNumber)
        return 0;
    double result = 0;
    // Parsing stops at the first character that does not fit, so "1.5kg" reads 1.5. For a value
    // outside the double range, from_chars leaves result unchanged, so "1e999" reads 0.
    std::from_chars(text.data(), text.data() + text.size(), result, std::chars_format::general);
    return negative ? -result : result;
}

int64_t saturatedInteger(double value) {
    // NaN has no integer value, so it reads 0; other values truncate toward zero, so 2.9 gives 2
    // and -2.9 gives -2.
    if (std::isnan(value))
        return 0;
    // 2^63 is exactly representable; anything at or beyond it saturates.
    constexpr double limit = 9223372036854775808.0;
    if (value >= limit)
        return std::numeric_limits<int64_t>::max();
    // -2^63 is itself exactly INT64_MIN, so only values below it saturate.
    if (value < -limit)
        return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(value);
}

// The shortest decimal text that reads back as the value, never with an exponent.
std::string decimalText(double value) {
    // The longest is the smallest subnormal: a sign, "0." and 324 digits.
    char buffer[400];
    // The fixed form with no precision gives the shortest digits that read back, e.g. 1e21 becomes
    // "1000000000000000000000"; infinities and NaN come out as "inf" and "nan".
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return std::string(buffer, result.ptr);
}

} // namespace

// Open addressing over the entries' positions: a slot holds a key's hash and its position plus one (0:
// empty), so that a lookup compares keys only where the hashes agree and an insertion allocates nothing.
struct Dictionary::Index {
    // position is the entry's index plus one, so the zero-filled slots that resize makes read as
    // empty.
    struct Slot {
        uint32_t hash;
        uint32_t position;
    };
    std::vector<Slot> slots;

    // Folds the upper half of the hash into the 32 bits that a slot stores.
    static uint32_t hashOf(std::string_view key) {
        auto hash = std::hash<std::string_view>()(key);
        return static_cast<uint32_t>(hash ^ (hash >> 32));
    }
    // The slot count is a power of two from resize's bit_ceil, so hash & mask equals hash modulo
    // the count.
    size_t mask() const { return slots.size() - 1; }

    // The key's position among the entries (or notFound) and the slot that holds it (or the free slot where
    // it would go).
    std::pair<size_t, size_t> find(const std::vector<Entry>& entries, std::string_view key,
                                   uint32_t hash) const {
        // Linear probing. The loop always meets an empty slot, because add keeps at most half the
        // slots filled.
        for (size_t slot = hash & mask();; slot = (slot + 1) & mask()) {
            if (slots[slot].position == 0)
                return {notFound, slot};
            // Comparing the stored hashes first skips the string comparison for most slots that
            // hold other keys.
            if (slots[slot].hash == hash && entries[slots[slot].position - 1].first == key)
                return {slots[slot].position - 1, slot};
        }
    }

    // At most half the slots in use keeps the probes short.
    void resize(size_t count) { slots.assign(std::bit_ceil(count * 2), {}); }
    // Puts a slot of a key not in the index yet into the first free place from its hash on.
    void place(Slot slot) {
        size_t at = slot.hash & mask();
        while (slots[at].position != 0)
            at = (at + 1) & mask();
        slots[at] = slot;
    }
    // Adds a new key's slot at the free place found for it, or into a larger table, the one holding `count`
    // keys with it.
    void add(Slot slot, size_t freePlace, size_t count) {
        // Example: with 64 slots, the 32nd key goes straight into its free place; the 33rd fails
        // 66 <= 64, and the table is rebuilt with bit_ceil(66) = 128 slots.
        if (count * 2 <= slots.size()) {
            slots[freePlace] = slot;
            return;
        }
        // freePlace was found in the old table, so after the rebuild it is not used; the new key
        // is placed by its hash like the kept ones, whose positions stay as they were.
        auto held = std::move(slots);
        resize(count);
        for (auto& kept : held) {
            if (kept.position != 0)
                place(kept);
        }
        place(slot);
    }
};

namespace {

// Below this many entries a scan is as fast as a lookup, and costs no memory.
constexpr size_t indexedSize = 16;

} // namespace

Dictionary::Dictionary() = default;
Dictionary::Dictionary(Dictionary&& other) noexcept = default;
Dictionary& Dictionary::operator=(Dictionary&& other) noexcept = default;
Dictionary::~Dictionary() = default;

// Each entry goes through set, so a repeated key keeps its first place and takes the later value.
Dictionary::Dictionary(std::initializer_list<Entry> entries) {
    for (auto& [key, value] : entries)
        set(key, value);
}

Dictionary::Dictionary(std::vector<Entry> entries) : m_entries(std::move(entries)) {
    dropRepeatedKeys();
}

Dictionary::Dictionary(const Dictionary& other)
    : m_entries(other.m_entries), m_index(other.m_index ? std::make_unique<Index>(*other.m_index) : nullptr) {
}

Dictionary& Dictionary::operator=(const Dictionary& other) {
    // Copy first, then move-assign, so a throwing copy leaves this dictionary unchanged.
    if (this != &other)
        *this = Dictionary(other);
    return *this;
}

size_t Dictionary::position(std::string_view key) const {
    // Without an index there are at most indexedSize entries, so a linear scan is short.
    if (m_index)
        return m_index->find(m_entries, key, Index::hashOf(key)).first;
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].first == key)
            return i;
    }
    return notFound;
}

// Rebuilds the index for the entries (none for a few).
void Dictionary::reindex() {
    // Keeps the rule that an index exists exactly when there are more than indexedSize entries: at
    // 17 entries one is built, and back at 16 it is dropped.
    if (m_entries.size() <= indexedSize) {
        m_index.reset();
        return;
    }
    m_index = std::make_unique<Index>();
    m_index->resize(m_entries.size());
    // Positions are stored plus one, so that 0 stays the mark of an empty slot.
    for (size_t i = 0; i < m_entries.size(); ++i)
        m_index->place({Index::hashOf(m_entries[i].first), static_cast<uint32_t>(i + 1)});
}

// Indexes the entries as they stand, moving each repeated key's value to its first place; the kept entries
// close up behind.
void Dictionary::dropRepeatedKeys() {
    // The index is built while the entries are compacted, so each lookup sees only the entries
    // already kept in front of i, at their new positions.
    if (m_entries.size() > indexedSize) {
        m_index = std::make_unique<Index>();
        m_index->resize(m_entries.size());
    }
    size_t kept = 0;
    for (size_t i = 0; i < m_entries.size(); ++i) {
        auto& key = m_entries[i].first;
        uint32_t hash = 0;
        size_t found = notFound;
        size_t slot = 0;
        if (m_index) {
            hash = Index::hashOf(key);
            std::tie(found, slot) = m_index->find(m_entries, key, hash);
        } else {
            // Without an index, only the kept prefix is scanned, since the entries behind it are
            // not yet free of repeats.
            auto keptEnd = m_entries.begin() + static_cast<std::ptrdiff_t>(kept);
            auto same =
                std::find_if(m_entries.begin(), keptEnd, [&](auto& entry) { return entry.first == key; });
            if (same != keptEnd)
                found = static_cast<size_t>(same - m_entries.begin());
        }
        // Example: [a:1, b:2, a:3] becomes [a:3, b:2], because the repeat's value overwrites the
        // first occurrence's and the repeat itself is dropped.
        if (found != notFound) {
            m_entries[found].second = std::move(m_entries[i].second);
            continue;
        }
        // An entry moves down only when an earlier repeat has left a gap.
        if (kept != i)
            m_entries[kept] = std::move(m_entries[i]);
        ++kept;
        if (m_index)
            m_index->add({hash, static_cast<uint32_t>(kept)}, slot, kept);
    }
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(kept), m_entries.end());
    // Repeats may have brought the count down to indexedSize or below, where no index is kept.
    if (kept <= indexedSize)
        m_index.reset();
}

void Dictionary::set(std::string key, Value value) {
    if (!m_index) {
        // Without an index, a scan finds an existing key; a new key is appended, and the 17th
        // entry triggers a full index build.
        if (auto found = position(key); found != notFound) {
            m_entries[found].second = std::move(value);
            return;
        }
        m_entries.emplace_back(std::move(key), std::move(value));
        if (m_entries.size() > indexedSize)
            reindex();
        return;
    }
    auto hash = Index::hashOf(key);
    auto [found, slot] = m_index->find(m_entries, key, hash);
    if (found != notFound) {
        m_entries[found].second = std::move(value);
        return;
    }
    m_entries.emplace_back(std::move(key), std::move(value));
    // The new entry's position plus one equals the new size; the free slot that find returned is
    // used unless add has to grow the table.
    m_index->add({hash, static_cast<uint32_t>(m_entries.size())}, slot, m_entries.size());
}

bool Dictionary::remove(std::string_view key) {
    auto found = position(key);
    if (found == notFound)
        return false;
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(found));
    // The entries after it moved up: as linear as the erase itself.
    if (m_index)
        reindex();
    return true;
}

bool Dictionary::contains(std::string_view key) const {
    return position(key) != notFound;
}

const Value& Dictionary::get(std::string_view key) const {
    auto found = position(key);
    // A miss returns the shared nil, so the reference stays valid after the call.
    return found == notFound ? nilValue() : m_entries[found].second;
}

std::vector<std::string> Dictionary::keys() const {
    std::vector<std::string> keys;
    keys.reserve(m_entries.size());
    for (auto& entry : m_entries)
        keys.push_back(entry.first);
    return keys;
}

// Two dictionaries are equal when they hold the same keys with equal values, in any order.
bool Dictionary::operator==(const Dictionary& other) const {
    // Equal sizes plus each key here being found in the other with an equal value are enough,
    // since neither dictionary holds a key twice.
    if (size() != other.size())
        return false;
    return std::all_of(m_entries.begin(), m_entries.end(), [&](auto& entry) {
        auto found = other.position(entry.first);
        return found != notFound && other.m_entries[found].second == entry.second;
    });
}

Value Value::null() {
    // The default constructor gives nil (monostate); JSON null is the separate Null alternative.
    Value value;
    value.m_value = Null{};
    return value;
}

Value::Value(bool value) : m_value(value) {}
// Every integer constructor widens to int64_t; an unsigned fits without loss.
Value::Value(int value) : m_value(int64_t{value}) {}
Value::Value(long value) : m_value(int64_t{value}) {}
Value::Value(long long value) : m_value(int64_t{value}) {}
Value::Value(unsigned value) : m_value(int64_t{value}) {}
Value::Value(double value) : m_value(value) {}

Value::Value(const char* text) {
    // A null pointer gives nil rather than an empty text.
    if (text)
        m_value = std::string(text);
}

Value::Value(std::string text) : m_value(std::move(text)) {}
Value::Value(std::string_view text) : m_value(std::string(text)) {}
Value::Value(core::Array array) : m_value(std::move(array)) {}
Value::Value(core::Dictionary dictionary) : m_value(std::move(dictionary)) {}

Value::Value(ObjectPtr object) {
    // A null object gives nil too.
    if (object)
        m_value = std::move(object);
}

Value::Type Value::type() const {
    // Type's enumerators follow the variant's alternatives in the same order, so the index
    // converts directly; reordering either one breaks every type test.
    return static_cast<Type>(m_value.index());
}

bool Value::isNumber() const {
    auto kind = type();
    return kind == Type::Integer || kind == Type::Real || kind == Type::Bool;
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
    if (auto* object = std::get_if<ObjectPtr>(&m_value))
        return *object;
    return nullptr;
}

int32_t Value::intValue() const {
    // Reads through longLongValue and then clamps, so 3000000000 gives 2147483647 and the text
    // "-99999999999" gives -2147483648.
    auto value = longLongValue();
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

int64_t Value::longLongValue() const {
    switch (type()) {
    case Type::Bool:
        return std::get<bool>(m_value) ? 1 : 0;
    case Type::Integer:
        return std::get<int64_t>(m_value);
    case Type::Real:
        // Reals truncate and saturate: -1.9 gives -1, and 1e300 gives INT64_MAX.
        return saturatedInteger(std::get<double>(m_value));
    case Type::Text:
        // Only the leading integer of a text is read: "42abc" gives 42, "1.9" gives 1 and "abc"
        // gives 0.
        return leadingInteger(std::get<std::string>(m_value));
    default:
        return 0;
    }
}

double Value::doubleValue() const {
    switch (type()) {
    case Type::Bool:
        return std::get<bool>(m_value) ? 1 : 0;
    case Type::Integer:
        // Integers beyond 2^53 round to the nearest double.
        return static_cast<double>(std::get<int64_t>(m_value));
    case Type::Real:
        return std::get<double>(m_value);
    case Type::Text:
        return leadingDouble(std::get<std::string>(m_value));
    default:
        return 0;
    }
}

bool Value::boolValue() const {
    switch (type()) {
    case Type::Bool:
        return std::get<bool>(m_value);
    case Type::Integer:
        return std::get<int64_t>(m_value) != 0;
    case Type::Real:
        return std::get<double>(m_value) != 0;
    case Type::Text: {
        // Example: "  -007" is reduced to "7" and is true; "0" and "-0" end up empty and are
        // false; "0.5" leaves ".5", which is false; "no" is false.
        std::string_view text = skipWhiteSpace(std::get<std::string>(m_value));
        takeSign(text);
        while (!text.empty() && text[0] == '0')
            text.remove_prefix(1);
        if (text.empty())
            return false;
        char first = text[0];
        return first == 'Y' || first == 'y' || first == 'T' || first == 't' || (first >= '1' && first <= '9');
    }
    default:
        return false;
    }
}

std::string Value::description() const {
    switch (type()) {
    case Type::Bool:
        return std::get<bool>(m_value) ? "1" : "0";
    case Type::Integer:
        return std::to_string(std::get<int64_t>(m_value));
    case Type::Real:
        return decimalText(std::get<double>(m_value));
    case Type::Text:
        return std::get<std::string>(m_value);
    case Type::Array:
    case Type::Dictionary:
        return toJSON();
    case Type::Object:
        // Objects show their class name in angle brackets, while toJSON writes them as null.
        return "<" + std::get<ObjectPtr>(m_value)->className() + ">";
    default:
        return "";
    }
}

const Value& Value::operator[](std::string_view key) const {
    if (auto* entries = dictionary())
        return entries->get(key);
    return nilValue();
}

const Value& Value::operator[](size_t index) const {
    // An index out of range gives nil rather than throwing.
    if (auto* elements = array(); elements && index < elements->size())
        return (*elements)[index];
    return nilValue();
}

size_t Value::count() const {
    if (auto* elements = array())
        return elements->size();
    if (auto* entries = dictionary())
        return entries->size();
    return 0;
}

// Integers and reals compare by numeric value; other types only with their own type.
bool Value::operator==(const Value& other) const {
    bool numeric = (type() == Type::Integer || type() == Type::Real);
    bool otherNumeric = (other.type() == Type::Integer || other.type() == Type::Real);
    // Example: Integer 2 and Real 2.0 are equal, but Bool true and Integer 1 are not, since bools
    // are left out of the numeric case.
    if (numeric && otherNumeric && type() != other.type())
        return doubleValue() == other.doubleValue();
    if (type() != other.type())
        return false;
    switch (type()) {
    case Type::Nil:
    case Type::Null:
        return true;
    case Type::Bool:
        return std::get<bool>(m_value) == std::get<bool>(other.m_value);
    case Type::Integer:
        return std::get<int64_t>(m_value) == std::get<int64_t>(other.m_value);
    case Type::Real:
        return std::get<double>(m_value) == std::get<double>(other.m_value);
    case Type::Text:
        return *text() == *other.text();
    case Type::Array:
        return *array() == *other.array();
    case Type::Dictionary:
        return *dictionary() == *other.dictionary();
    case Type::Object:
        return object() == other.object();
    }
    return false;
}

namespace {

// One printf conversion, rebuilt from what the caller wrote with only the parts that are allowed.
struct Conversion {
    std::string prefix;
    // Only flags, width and precision; length modifiers from the input are dropped, and a fixed
    // one is added when printing.
    std::string flagsWidthPrecision;
    // 0 until the one conversion is found; a second one then fails the parse.
    char letter{0};
    std::string suffix;
};

// Splits a format into literal text and its one number conversion; nullopt when it has none or more.
std::optional<Conversion> parseConversion(std::string_view format) {
    Conversion conversion;
    std::string* literal = &conversion.prefix;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            literal->push_back(format[i]);
            continue;
        }
        // A literal %% stays doubled in the prefix or suffix, because the rebuilt text goes
        // through printf again.
        if (i + 1 < format.size() && format[i + 1] == '%') {
            literal->append("%%");
            ++i;
            continue;
        }
        if (conversion.letter)
            return std::nullopt;
        size_t j = i + 1;
        // Width and precision take only digits and dots, so a '*' form, which would read an extra
        // argument, stops the scan and fails the letter check.
        while (j < format.size() && std::string_view("-+ 0#").find(format[j]) != std::string_view::npos)
            ++j;
        while (j < format.size() && (isDigit(format[j]) || format[j] == '.'))
            ++j;
        conversion.flagsWidthPrecision = std::string(format.substr(i + 1, j - i - 1));
        // The length modifiers l, h and q are skipped and not kept, since the printing letter
        // decides the argument type.
        while (j < format.size() && (format[j] == 'l' || format[j] == 'h' || format[j] == 'q'))
            ++j;
        // Example: "%05.1lf kg" gives prefix "", flags "05.1", letter 'f' and suffix " kg"; %s, %n
        // or a trailing lone % give nullopt.
        if (j >= format.size() || std::string_view("dioxXufFeEgG").find(format[j]) == std::string_view::npos)
            return std::nullopt;
        conversion.letter = format[j];
        literal = &conversion.suffix;
        i = j;
    }
    if (!conversion.letter)
        return std::nullopt;
    return conversion;
}

locale_t cLocale() {
    // One C locale, made on first use and kept for the life of the process.
    static locale_t locale = newlocale(LC_ALL_MASK, "C", nullptr);
    return locale;
}

template <typename Number>
std::string formatInCLocale(const std::string& format, Number number) {
    // uselocale changes only the calling thread's locale, so other threads are not affected, and
    // the previous locale is restored before returning.
    locale_t previous = uselocale(cLocale());
    // The first call, with no buffer, measures the length; the string gets exactly that many
    // characters, and the second call writes them plus the terminator into the string's own
    // trailing null.
    int length = std::snprintf(nullptr, 0, format.c_str(), number);
    // A negative length, an encoding error, gives an empty result.
    std::string result(length > 0 ? length : 0, '\0');
    if (length > 0)
        std::snprintf(result.data(), result.size() + 1, format.c_str(), number);
    uselocale(previous);
    return result;
}

std::string formatConversion(const char* format, double real, long long integer) {
    auto conversion = parseConversion(format ? format : "");
    // A format with no number conversion, several, or an unsupported one comes back as given, and
    // a null format comes back empty.
    if (!conversion)
        return format ? format : "";
    std::string directive = conversion->prefix + "%" + conversion->flagsWidthPrecision;
    bool floating = std::string_view("fFeEgG").find(conversion->letter) != std::string_view::npos;
    // Floating conversions print the double argument.
    if (floating)
        return formatInCLocale(directive + conversion->letter + conversion->suffix, real);
    // Integer conversions always print a long long with ll, so the argument matches whatever
    // length the caller wrote; %i becomes %d.
    char letter = conversion->letter == 'i' ? 'd' : conversion->letter;
    return formatInCLocale(directive + "ll" + letter + conversion->suffix, integer);
}

} // namespace

std::string formatNumber(const char* format, double value) {
    // A real printed with an integer conversion is truncated and saturated first, so "%d" of 2.7
    // gives "2".
    return formatConversion(format, value, saturatedInteger(value));
}

std::string formatNumber(const char* format, long long value) {
    // An integer printed with a floating conversion goes through double, so "%.1f" of 3 gives
    // "3.0".
    return formatConversion(format, static_cast<double>(value), value);
}

} // namespace core
