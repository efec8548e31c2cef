/*
 * Checks the UTF-8 check and repair functions against a table of texts and their expected repaired
 * forms. A text counts as valid exactly when repair leaves it unchanged, and each repaired result
 * must itself pass the check.
 */
#include "platform/core/Utf8.h"

#include <gtest/gtest.h>

namespace {

TEST(Utf8Test, IllFormedSequencesAreFoundAndReplaced) {
    struct Case {
        std::string text;
        std::string replaced;
    };
    const std::string mark = "\xEF\xBF\xBD";
    Case cases[] = {
        {"plain", "plain"},
        {"妆容 \xF0\x9F\x92\x84", "妆容 \xF0\x9F\x92\x84"},
        {"\xC3", mark},
        {"a\x80z", "a" + mark + "z"},
        {"\xC0\xAF", mark + mark},
        {"\xED\xA0\x80", mark + mark + mark},
        {"\xF4\x90\x80\x80", mark + mark + mark + mark},
        {"\xE5\xA6", mark},
    };
    for (auto& c : cases) {
        EXPECT_EQ(core::isValidUTF8(c.text), c.text == c.replaced) << c.replaced;
        EXPECT_EQ(core::validUTF8(c.text), c.replaced);
        EXPECT_TRUE(core::isValidUTF8(core::validUTF8(c.text)));
    }
    // With an empty replacement passed as the second argument, the bad bytes are dropped instead
    // of being marked.
    EXPECT_EQ(core::validUTF8("a\xFF"
                              "b\xC3",
                              ""),
              "ab");
}

} // namespace
