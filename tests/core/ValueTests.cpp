/*
 * Tests the dynamic Value type, its ordered Dictionary, the JSON reader and writer, and the number
 * formatter. A parameterized table pushes each kind of Value through every numeric, boolean and
 * text conversion at once. The other tests cover saturation of integer conversions, the shortest
 * decimal text of reals, key order and number kinds in JSON, grammar errors with their byte
 * offsets, the nesting limit, equality, lookups on the wrong shape, and formatting that ignores
 * the process locale.
 */
#include "platform/core/Value.h"

#include <clocale>
#include <gtest/gtest.h>
#include <limits>

namespace {

using core::Value;

// One row of the table: a Value and the result each of its conversions must give.
struct ConversionCase {
    const char* name;
    Value input;
    int32_t intValue;
    double doubleValue;
    bool boolValue;
    const char* description;
};

// Lets gtest print a failing case by its name rather than by the raw bytes of the struct.
void PrintTo(const ConversionCase& c, std::ostream* out) {
    *out << c.name;
}

class ConversionTest : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(ConversionTest, GivesTheDocumentedResult) {
    const auto& c = GetParam();
    EXPECT_EQ(c.input.intValue(), c.intValue);
    EXPECT_DOUBLE_EQ(c.input.doubleValue(), c.doubleValue);
    // floatValue must equal the expected double narrowed to float.
    EXPECT_FLOAT_EQ(c.input.floatValue(), static_cast<float>(c.doubleValue));
    EXPECT_EQ(c.input.boolValue(), c.boolValue);
    EXPECT_EQ(c.input.description(), c.description);
    // The "id text" and "%f text" conversions of the data models.
    EXPECT_EQ(core::formatNumber("%d", static_cast<long long>(c.input.intValue())),
              std::to_string(c.intValue));
    // std::to_string prints a double with six decimals, so 1.5 has to format as "1.500000" here.
    EXPECT_EQ(core::formatNumber("%f", c.input.doubleValue()), std::to_string(c.doubleValue));
}

// The final lambda turns each row's name into the test's name. Text yields its leading number and
// ignores what follows, so "12abc" gives 12. As booleans, "Yes" and " +00true" read true while
// "no" and "000" read false, and all four have the number 0.
INSTANTIATE_TEST_SUITE_P(
    ValueConversions, ConversionTest,
    ::testing::Values(ConversionCase{"Integer", Value(12), 12, 12, true, "12"},
                      ConversionCase{"Zero", Value(0), 0, 0, false, "0"},
                      ConversionCase{"Real", Value(1.5), 1, 1.5, true, "1.5"},
                      ConversionCase{"NegativeReal", Value(-2.75), -2, -2.75, true, "-2.75"},
                      ConversionCase{"SmallReal", Value(0.25), 0, 0.25, true, "0.25"},
                      ConversionCase{"IntegralReal", Value(2.0), 2, 2, true, "2"},
                      ConversionCase{"True", Value(true), 1, 1, true, "1"},
                      ConversionCase{"False", Value(false), 0, 0, false, "0"},
                      ConversionCase{"NumericText", Value("  -42"), -42, -42, true, "  -42"},
                      ConversionCase{"DecimalText", Value("3.75"), 3, 3.75, true, "3.75"},
                      ConversionCase{"TextWithTrailingJunk", Value("12abc"), 12, 12, true, "12abc"},
                      ConversionCase{"TextWithoutNumber", Value("abc"), 0, 0, false, "abc"},
                      ConversionCase{"YesText", Value("Yes"), 0, 0, true, "Yes"},
                      ConversionCase{"TrueAfterZeros", Value(" +00true"), 0, 0, true, " +00true"},
                      ConversionCase{"NoText", Value("no"), 0, 0, false, "no"},
                      ConversionCase{"ZeroText", Value("000"), 0, 0, false, "000"},
                      ConversionCase{"EmptyText", Value(""), 0, 0, false, ""},
                      ConversionCase{"Null", Value::null(), 0, 0, false, ""},
                      ConversionCase{"Nil", Value(), 0, 0, false, ""},
                      ConversionCase{"Array", Value(core::Array{1, "a"}), 0, 0, false, "[1,\"a\"]"},
                      ConversionCase{"Dictionary", Value(core::Dictionary{{"k", 1}}), 0, 0, false,
                                     "{\"k\":1}"}),
    [](const auto& info) { return std::string(info.param.name); });

// Results beyond int32 clamp to its limits, longLongValue keeps 99999999999 exactly but clamps
// beyond int64, and NaN gives 0.
TEST(ValueTest, IntegerConversionsSaturate) {
    EXPECT_EQ(Value("99999999999").intValue(), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(Value("-99999999999").intValue(), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(Value("99999999999").longLongValue(), 99999999999LL);
    EXPECT_EQ(Value("99999999999999999999999").longLongValue(), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(Value(1e30).longLongValue(), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(Value(-1e30).intValue(), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(Value(std::numeric_limits<double>::quiet_NaN()).intValue(), 0);
}

TEST(ValueTest, RealDescriptionIsTheShortestDecimalTextWithoutExponent) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {0.1, "0.1"},
        {0.1 + 0.2, "0.30000000000000004"},
        {100.0, "100"},
        {-0.5, "-0.5"},
        {1400000000.0, "1400000000"},
        {10000000.0, "10000000"},
        {1e-7, "0.0000001"},
        {18446744073709551616.0, "18446744073709551616"},
        {-1e22, "-10000000000000000000000"},
    };
    for (auto& c : cases)
        EXPECT_EQ(Value(c.value).description(), c.text);
    // The smallest subnormal is written as "0." followed by 323 zeros and a final 5, which is 326
    // characters.
    auto smallest = Value(std::numeric_limits<double>::denorm_min()).description();
    EXPECT_EQ(smallest.size(), 326u);
    EXPECT_TRUE(smallest.starts_with("0.000") && smallest.ends_with("5")) << smallest;
    // The largest double has 309 digits before the point and none after it.
    EXPECT_EQ(Value(std::numeric_limits<double>::max()).description().size(), 309u);
}

TEST(ValueTest, ParsesJsonKeepingKeyOrderAndNumberKinds) {
    // Keys keep the order they were written in. 18446744073709551615 is above the int64 maximum,
    // so it is read as a Real.
    auto value = Value::fromJSON(R"({"z":1,"a":2.0,"m":[true,null,"t"],"big":18446744073709551615})");
    ASSERT_TRUE(value);
    EXPECT_EQ(value->dictionary()->keys(), (std::vector<std::string>{"z", "a", "m", "big"}));
    EXPECT_EQ((*value)["z"].type(), Value::Type::Integer);
    EXPECT_EQ((*value)["a"].type(), Value::Type::Real);
    EXPECT_TRUE((*value)["m"][1].isNull());
    EXPECT_EQ((*value)["m"][2], Value("t"));
    EXPECT_EQ((*value)["big"].type(), Value::Type::Real);
    // When written as JSON, an integral Real keeps ".0" and a large one takes exponent form,
    // unlike description().
    EXPECT_EQ(value->toJSON(), R"({"z":1,"a":2.0,"m":[true,null,"t"],"big":1.8446744073709552e+19})");
}

TEST(ValueTest, JsonReaderAcceptsScalarsAndRejectsInvalidText) {
    // Top-level scalars are accepted, not only objects and arrays.
    EXPECT_EQ(Value::fromJSON("42"), Value(42));
    EXPECT_EQ(Value::fromJSON("\"x\""), Value("x"));
    EXPECT_TRUE(Value::fromJSON("null")->isNull());
    // Empty text, an unclosed object, a trailing comma, text after the value, a bare word and
    // single quotes are each refused.
    for (auto text : {"", "{", "[1,]", "{\"a\":1} x", "nope", "{'a':1}"})
        EXPECT_FALSE(Value::fromJSON(text)) << text;
}

// Each text read and written back, or the reader's reason for refusing it (the byte after the one where
// the text stops being JSON; after an unexpected token, the byte after that token).
TEST(ValueTest, JsonReaderReadsTheGrammarAndSaysWhereTextBreaksIt) {
    struct Case {
        std::string text;
        std::string written;
        std::string error;
    };
    // Offsets count from zero. In "[1 2]" the unexpected 2 sits at offset 3, so the error names
    // byte 4, and "+1" fails at byte 1. Integers outside int64 become Real, 1e-400 underflows to
    // 0.0 while 1e400 is refused, and a full byte-order mark is skipped while a partial one is
    // not. A repeated key keeps its first place and its last value, and text after a NUL byte is
    // ignored.
    const Case cases[] = {
        {R"(["\u00e9\ud83d\ude00", "a\/b\"\\\b\f\n\r\t", "\u0000"])",
         "[\"é😀\",\"a/b\\\"\\\\\\b\\f\\n\\r\\t\",\"\\u0000\"]", ""},
        {"[-9223372036854775808,-9223372036854775809,9223372036854775808,1e-400,-0,1E+2,0.5e-1]",
         "[-9223372036854775808,-9.223372036854776e+18,9.223372036854776e+18,0.0,0,100.0,0.05]", ""},
        {"\xEF\xBB\xBF {\"b\":1,\"a\":2,\"b\":3} ", R"({"b":3,"a":2})", ""},
        {std::string("[1]\0 junk", 9), "[1]", ""},
        {" [ ] ", "[]", ""},
        {"\xEF\xBB[1]", "", "not JSON at byte 3"},
        {"[1 2]", "", "not JSON at byte 4"},
        {R"({"a" 1})", "", "not JSON at byte 6"},
        {R"({"a":1,})", "", "not JSON at byte 8"},
        {R"(["\ud800"])", "", "not JSON at byte 9"},
        {R"("\udc00")", "", "not JSON at byte 7"},
        {R"("\u12G4")", "", "not JSON at byte 6"},
        {R"("\x")", "", "not JSON at byte 3"},
        {"\"a\x01\"", "", "not JSON at byte 3"},
        {"\"\xC0\x80\"", "", "not JSON at byte 2"},
        {"\"\xED\xA0\x80\"", "", "not JSON at byte 3"},
        {"\"\xE4\xB8\"", "", "not JSON at byte 4"},
        {"\"open", "", "not JSON at byte 6"},
        {"01", "", "not JSON at byte 2"},
        {"-", "", "not JSON at byte 2"},
        {"1.e5", "", "not JSON at byte 3"},
        {"[1e400]", "", "not JSON at byte 6"},
        {"tru", "", "not JSON at byte 4"},
        {"nul!", "", "not JSON at byte 4"},
        {"+1", "", "not JSON at byte 1"},
    };
    for (auto& c : cases) {
        std::string error;
        auto value = Value::fromJSON(c.text, &error);
        // An empty written text stands for a refused input, and an empty error for an accepted
        // one.
        EXPECT_EQ(value ? value->toJSON() : "", c.written) << c.text;
        EXPECT_EQ(value ? "" : error, c.error) << c.text;
    }
}

TEST(ValueTest, JsonReaderRefusesNestingBeyondItsLimitWithAReason) {
    auto nested = [](size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    std::string error;
    // Exactly maxJSONNesting levels are accepted, and one more is refused.
    auto deepest = Value::fromJSON(nested(Value::maxJSONNesting), &error);
    ASSERT_TRUE(deepest) << error;
    EXPECT_EQ(deepest->toJSON(), nested(Value::maxJSONNesting));

    // 10000 unclosed objects report nesting rather than a syntax error, so depth is checked before
    // the missing closers are noticed.
    std::string objects;
    for (int i = 0; i < 10000; ++i)
        objects += R"({"a":)";
    for (auto& text : {nested(Value::maxJSONNesting + 1), std::string(20000, '['), objects}) {
        error.clear();
        EXPECT_FALSE(Value::fromJSON(text, &error));
        EXPECT_EQ(error, "nested deeper than 256 levels");
    }
    // The error text belongs to each call: a plain syntax error after the nesting failures reports
    // its byte offset.
    EXPECT_FALSE(Value::fromJSON("[1,]", &error));
    EXPECT_EQ(error, "not JSON at byte 4");
}

TEST(ValueTest, NestingOfTextCountsBracketsOutsideStringsOnly) {
    // Brackets inside a string, even after escaped quotes, do not count. The outer brackets and
    // brace reach depth 3, which is not deeper than 3.
    EXPECT_FALSE(core::jsonNestsDeeperThan(R"([[{"a":"[[[[\"[["}]])", 3));
    // The opening brackets and brace stack five levels deep, so this text is deeper than 4 but not
    // deeper than 5.
    EXPECT_TRUE(core::jsonNestsDeeperThan(R"([[{"a":[[]]}]])", 4));
    EXPECT_FALSE(core::jsonNestsDeeperThan(R"([[{"a":[[]]}]])", 5));
    // Stray closing brackets do not add depth: this text never goes deeper than one.
    EXPECT_FALSE(core::jsonNestsDeeperThan("]]]][", 1));
}

// A key on an array, an out-of-range index, and any lookup on text give nil. Count is 0 for text,
// and the typed accessors give null for the wrong kind.
TEST(ValueTest, LookupsOnOtherShapesGiveNil) {
    Value array(core::Array{1});
    Value text("x");
    EXPECT_TRUE(array["key"].isNil());
    EXPECT_TRUE(array[5].isNil());
    EXPECT_TRUE(text[0].isNil());
    EXPECT_TRUE(text["key"].isNil());
    EXPECT_EQ(text.count(), 0u);
    EXPECT_EQ(array.count(), 1u);
    EXPECT_EQ(text.array(), nullptr);
    EXPECT_EQ(array.text(), nullptr);
}

// Nil, a Value holding an Object, and null each write as null. Invalid UTF-8 in text is marked
// when written.
TEST(ValueTest, NilAndObjectsWriteAsJsonNull) {
    struct Thing : core::Object {};
    core::Array elements{Value(), Value(std::make_shared<Thing>()), Value::null()};
    EXPECT_EQ(Value(elements).toJSON(), "[null,null,null]");
    EXPECT_EQ(Value("bad \xff byte").toJSON(), "\"bad \xEF\xBF\xBD byte\"");
}

// Integer and Real compare by number, but true does not equal 1, nil differs from null, and
// dictionaries compare without regard to key order.
TEST(ValueTest, Equality) {
    EXPECT_EQ(Value(1), Value(1.0));
    EXPECT_NE(Value(1), Value(true));
    EXPECT_NE(Value(), Value::null());
    EXPECT_EQ(Value::null(), Value::null());
    EXPECT_NE(Value("1"), Value(1));
    core::Dictionary ab{{"a", 1}, {"b", 2}};
    core::Dictionary ba{{"b", 2}, {"a", 1}};
    EXPECT_EQ(Value(ab), Value(ba));
    ba.set("a", 3);
    EXPECT_NE(Value(ab), Value(ba));
}

TEST(DictionaryTest, KeepsInsertionOrderWhenAKeyIsSetAgain) {
    core::Dictionary dictionary{{"b", 1}, {"a", 2}};
    dictionary.set("c", 3);
    // Setting b again changes its value but keeps its first position. remove reports whether the
    // key was there.
    dictionary.set("b", 4);
    EXPECT_EQ(dictionary.keys(), (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_EQ(dictionary["b"], Value(4));
    EXPECT_TRUE(dictionary.remove("a"));
    EXPECT_FALSE(dictionary.remove("a"));
    EXPECT_FALSE(dictionary.contains("a"));
    EXPECT_TRUE(dictionary["a"].isNil());
    EXPECT_EQ(dictionary.size(), 2u);
}

// Large dictionaries look their keys up through an index; it must follow every change of the order.
TEST(DictionaryTest, LargeDictionaryKeepsOrderAndLookupsThroughChanges) {
    core::Dictionary dictionary;
    std::vector<std::string> order;
    // Keys go in from k99 down to k0, so insertion order differs from sorted order. Setting k50
    // again keeps its place.
    for (int i = 0; i < 100; ++i) {
        order.push_back("k" + std::to_string(99 - i));
        dictionary.set(order.back(), i);
    }
    dictionary.set("k50", "again");
    EXPECT_EQ(dictionary.keys(), order);
    EXPECT_EQ(dictionary["k50"], Value("again"));

    // The copy is taken before the removals and must keep all 100 keys and its own lookups.
    core::Dictionary copy = dictionary;
    // Removing k0 to k94 leaves k99 to k95. k97 was the third key set, so its value is 2.
    for (int i = 0; i < 95; ++i)
        ASSERT_TRUE(dictionary.remove("k" + std::to_string(i)));
    EXPECT_EQ(dictionary.keys(), (std::vector<std::string>{"k99", "k98", "k97", "k96", "k95"}));
    EXPECT_EQ(dictionary["k97"], Value(2));
    EXPECT_TRUE(dictionary["k3"].isNil());
    // A removed key that is set again goes to the end.
    dictionary.set("k3", 3);
    EXPECT_EQ(dictionary.keys().back(), "k3");

    EXPECT_EQ(copy.size(), 100u);
    // k3 was set when i was 96.
    EXPECT_EQ(copy["k3"], Value(96));
    EXPECT_NE(Value(copy), Value(dictionary));
    // Assignment replaces the copy's keys and lookups with those of the trimmed dictionary.
    copy = dictionary;
    EXPECT_EQ(Value(copy), Value(dictionary));
}

TEST(DictionaryTest, ReaderKeepsTheFirstPlaceAndLastValueOfARepeatedKey) {
    std::string text = "{";
    // 40 pairs over 30 keys: k0 to k9 appear twice. k0 keeps the first place with its later value
    // 30, and k29 appears once, with 29.
    for (int i = 0; i < 40; ++i)
        text += "\"k" + std::to_string(i % 30) + "\":" + std::to_string(i) + ",";
    text.back() = '}';
    auto value = Value::fromJSON(text);
    ASSERT_TRUE(value);
    EXPECT_EQ(value->count(), 30u);
    EXPECT_EQ(value->dictionary()->keys().front(), "k0");
    EXPECT_EQ((*value)["k0"], Value(30));
    EXPECT_EQ((*value)["k29"], Value(29));
}

// %d truncates a double toward zero, and %.0f rounds 1.5 to 2. A format with a directive that
// takes no number, or with more directives than numbers, comes back unchanged.
TEST(FormatNumberTest, FormsAndLiteralText) {
    struct Case {
        std::string expected;
        std::string actual;
    };
    for (auto& [expected, actual] : std::initializer_list<Case>{
             {"3", core::formatNumber("%d", 3.9)},
             {"-3", core::formatNumber("%d", -3.9)},
             {"07", core::formatNumber("%02d", 7LL)},
             {"2", core::formatNumber("%.0f", 1.5)},
             {"1.50", core::formatNumber("%.2f", 1.5)},
             {"12.000000", core::formatNumber("%f", 12LL)},
             {"  5", core::formatNumber("%3ld", 5LL)},
             {"50%", core::formatNumber("%d%%", 50LL)},
             {"Price: 9.5 yuan", core::formatNumber("Price: %.1f yuan", 9.5)},
             {"%s", core::formatNumber("%s", 1LL)},
             {"%d %d", core::formatNumber("%d %d", 1LL)},
         })
        EXPECT_EQ(actual, expected);
}

TEST(FormatNumberTest, IgnoresTheProcessLocale) {
    const char* previous = std::setlocale(LC_ALL, nullptr);
    // The locale's name is copied, since the pointer setlocale returns may be overwritten by the
    // next call.
    std::string saved = previous ? previous : "C";
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "no locale with a decimal comma installed";
    auto formatted = core::formatNumber("%.2f", 1.5);
    auto description = Value(1.5).description();
    auto parsed = Value("2.5").doubleValue();
    // The old locale is restored before any expectation runs, so a failure cannot leave the
    // process with a decimal comma.
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_EQ(formatted, "1.50");
    EXPECT_EQ(description, "1.5");
    EXPECT_DOUBLE_EQ(parsed, 2.5);
}

} // namespace
