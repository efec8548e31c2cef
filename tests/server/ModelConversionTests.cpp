/*
 * Checks the conversion helpers against one table of reply shapes. Each case is stored under a key
 * of a dictionary, read back through the dictionary's subscript and passed to every converter, so
 * a missing key and an explicit null go through the same lookup. A second test covers the list
 * helper.
 */
#include "server/data/ModelConversion.h"

#include <gtest/gtest.h>

namespace {

// One reply shape and the result each converter must give for it; input serves only as the trace
// label.
struct ConversionCase {
    const char* input;
    core::Value value; // nil: the key is missing
    // Expected for both unchanged and safeText, which agree on every row; containers and null give
    // empty text.
    std::string unchanged;
    // Text is read from its leading sign and digits, so "-007x" gives -7 and "42abc" gives 42,
    // while a word gives 0.
    int32_t integer;
    std::string idText;
    float real;
    // Zero, "000", null, containers and the ideographic row give false, while a plain word such as
    // "\tyes \n" gives true.
    bool boolean;
    // Per the rows, the word keeps its trailing space and newline and loses only the leading tab,
    // while ideographic blanks are stripped from both ends.
    std::string trimmed;
    // Six fractional digits follow the value, so 42.5 gives "42.500000" and any non-numeric shape
    // gives "0.000000".
    std::string decimalText;
};

TEST(ModelConversionTest, EveryConversionOfEveryInputShape) {
    const std::vector<ConversionCase> cases = {
        {"real number", 42.5, "42.5", 42, "42", 42.5f, true, "42.5", "42.500000"},
        {"integral number", 1700000000, "1700000000", 1700000000, "1700000000", 1.7e9f, true, "1700000000",
         "1700000000.000000"},
        {"zero", 0, "0", 0, "0", 0, false, "0", "0.000000"},
        {"true", true, "1", 1, "1", 1, true, "1", "1.000000"},
        {"numeric text", " 42 ", " 42 ", 42, "42", 42, true, "42", "42.000000"},
        {"signed text, leading zeros, junk", "-007x", "-007x", -7, "-7", -7, true, "-007x", "-7.000000"},
        {"text with trailing junk", "42abc", "42abc", 42, "42", 42, true, "42abc", "42.000000"},
        {"zero text", "000", "000", 0, "0", 0, false, "000", "0.000000"},
        {"word", "\tyes \n", "\tyes \n", 0, "0", 0, true, "yes \n", "0.000000"},
        {"ideographic blanks", "\u3000中\u3000", "\u3000中\u3000", 0, "0", 0, false, "中", "0.000000"},
        {"null", core::Value::null(), "", 0, "0", 0, false, "", "0.000000"},
        {"missing key", core::Value(), "", 0, "0", 0, false, "", "0.000000"},
        {"array", core::Array{1, 2}, "", 0, "0", 0, false, "", "0.000000"},
        {"object", core::Dictionary{{"a", 1}}, "", 0, "0", 0, false, "", "0.000000"},
    };
    for (auto& test : cases) {
        SCOPED_TRACE(test.input);
        core::Dictionary reply;
        // A nil case is never stored, so the "missing key" row reads a key that was never set.
        if (!test.value.isNil())
            reply.set("key", test.value);
        const core::Value replyValue(reply);
        // Subscripting the wrapped dictionary makes each converter see what a lookup in a real
        // reply yields.
        const core::Value& value = replyValue["key"];
        EXPECT_EQ(conversion::unchanged(value), test.unchanged);
        EXPECT_EQ(conversion::safeText(value), test.unchanged);
        EXPECT_EQ(conversion::integer(value), test.integer);
        EXPECT_EQ(conversion::idText(value), test.idText);
        EXPECT_FLOAT_EQ(conversion::real(value), test.real);
        EXPECT_EQ(conversion::boolean(value), test.boolean);
        EXPECT_EQ(conversion::trimmed(value), test.trimmed);
        EXPECT_EQ(conversion::decimalText(value), test.decimalText);
    }
}

TEST(ModelConversionTest, ListsKeepReplyOrderAndTreatOtherShapesAsEmpty) {
    // Order is kept and a non-text element such as 3 becomes its text.
    EXPECT_EQ(conversion::texts(core::Array{"b", "a", 3}), (std::vector<std::string>{"b", "a", "3"}));
    EXPECT_TRUE(conversion::texts("not a list").empty());
    // An object gives no texts even when its keys look like indices.
    EXPECT_TRUE(conversion::texts(core::Dictionary{{"0", "x"}}).empty());
    EXPECT_TRUE(conversion::texts(core::Value::null()).empty());
}

} // namespace
