/*
 * Checks the string helpers: format validators, digests, Base64, trimming, empty-text fallbacks
 * and wrapped text height. Validators take an optional string and share one helper that also feeds
 * each of them no string at all.
 */
#include "server/status/JRTStringUtility.h"

#include <gtest/gtest.h>

namespace {

struct ValidatorCase {
    const char* text;
    bool expected;
};

// Each validator must also reject a missing string, checked once after the listed cases.
void expectAll(bool (*validator)(const std::optional<std::string>&),
               std::initializer_list<ValidatorCase> cases) {
    for (const auto& testCase : cases)
        EXPECT_EQ(validator(testCase.text), testCase.expected) << '"' << testCase.text << '"';
    EXPECT_FALSE(validator(std::nullopt));
}

// The address may sit inside other text and use non-ASCII letters, but it needs a name part and a
// dotted domain.
TEST(JRTStringUtilityTest, EmailMatchesAnywhereInTheText) {
    expectAll(JRTStringUtility::isEmail, {
                                             {"a.b+c@example.com.cn", true},
                                             {"请联系 li_lei@mail.example.com 谢谢", true},
                                             {"李雷@例子.中国", true},
                                             {"user@example", false},
                                             {"@example.com", false},
                                             {"", false},
                                         });
}

// Anchored only at the start, so a leading word fails and trailing text passes. At least seven
// digits are needed, with an optional area code and '+' country prefix.
TEST(JRTStringUtilityTest, PhoneNumberStartsWithAFixedLineNumber) {
    expectAll(JRTStringUtility::isPhoneNum, {
                                                {"1234567", true},
                                                {"021-12345678", true},
                                                {"+86-021-12345678", true},
                                                {"12345678 ext", true},
                                                {"123456", false},
                                                {"call 12345678", false},
                                            });
}

// Exactly eleven digits, anchored at both ends, so a leading space or a twelfth digit fails; 147
// is refused.
TEST(JRTStringUtilityTest, MobileNumberIsElevenDigitsBeginning13Or15Or18) {
    expectAll(JRTStringUtility::isMobileNum, {
                                                 {"13012345678", true},
                                                 {"15912345678", true},
                                                 {"18812345678", true},
                                                 {"14712345678", false},
                                                 {"188123456789", false},
                                                 {"1881234567", false},
                                                 {" 18812345678", false},
                                             });
}

// Six digits whose first digit is not zero; five or seven digits fail.
TEST(JRTStringUtilityTest, PostcodeIsSixDigitsNotStartingWithZero) {
    expectAll(JRTStringUtility::isPostNum, {
                                               {"200001", true},
                                               {"020001", false},
                                               {"20000", false},
                                               {"2000011", false},
                                           });
}

// Length counts characters, not bytes, so three ideographs pass though UTF-8 stores them in nine.
// 32 characters pass and 33 fail. Spaces, underscores and full-width punctuation fail.
TEST(JRTStringUtilityTest, NickNameIsThreeToThirtyTwoIdeographsLettersOrDigits) {
    expectAll(JRTStringUtility::isNickName, {
                                                {"美妆师", true},
                                                {"Amy小美2", true},
                                                {"ab", false},
                                                {"my name", false},
                                                {"my_name", false},
                                                {"abcdefghijabcdefghijabcdefghij12", true},
                                                {"abcdefghijabcdefghijabcdefghij123", false},
                                                {"美妆！", false},
                                            });
}

// Six ideographs pass as six characters. Any space or tab fails; 255 characters pass, 256 fail.
TEST(JRTStringUtilityTest, PasswordIsSixToTwoHundredFiftyFiveNonSpaceCharacters) {
    std::string longest(255, 'x');
    std::string tooLong(256, 'x');
    expectAll(JRTStringUtility::isPassword, {
                                                {"abcde", false},
                                                {"abcdef", true},
                                                {"密码密码密码", true},
                                                {"abc def", false},
                                                {"abcdef\t", false},
                                                {longest.c_str(), true},
                                                {tooLong.c_str(), false},
                                            });
}

// Both digests hash the UTF-8 bytes and print lower-case hex, and the empty string still has a
// digest.
TEST(JRTStringUtilityTest, DigestsAreLowerCaseHexOfTheUTF8Bytes) {
    struct Case {
        std::string text;
        const char* md5;
        const char* sha1;
    };
    for (const auto& [text, md5, sha1] : {
             Case{"", "d41d8cd98f00b204e9800998ecf8427e", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
             Case{"abc", "900150983cd24fb0d6963f7d28e17f72", "a9993e364706816aba3e25717850c26c9cd0d89d"},
             Case{"美妆学校", "0732356fc11c73c34f7f8b8040b11182", "c50dbacd56045b7d797324e159503b98148f29f5"},
         }) {
        EXPECT_EQ(JRTStringUtility::JRTMD5(text), md5) << text;
        EXPECT_EQ(JRTStringUtility::sha1Hash(text), sha1) << text;
    }
}

// Only bytes before the first zero are hashed, so "a\0b" gives the digest of "a".
TEST(JRTStringUtilityTest, MD5StopsAtTheFirstZeroByte) {
    using namespace std::string_literals;
    EXPECT_EQ(JRTStringUtility::JRTMD5("a\0b"s), "0cc175b9c0f1b6a831c399e269772661");
}

// Output pads with '=' to a multiple of four. "f" is 0x66 = 011001 10; zero-filled, the groups
// give 25 and 32, so "Zg" plus "==". Text and the same raw bytes must encode alike.
TEST(JRTStringUtilityTest, Base64FollowsTheStandardAlphabetAndFill) {
    struct Case {
        const char* text;
        const char* encoded;
    };
    for (const auto& [text, encoded] : {
             Case{"", ""},
             Case{"f", "Zg=="},
             Case{"fo", "Zm8="},
             Case{"foo", "Zm9v"},
             Case{"foob", "Zm9vYg=="},
             Case{"fooba", "Zm9vYmE="},
             Case{"foobar", "Zm9vYmFy"},
             Case{"美妆学校", "576O5aaG5a2m5qCh"},
         }) {
        std::string_view view(text);
        EXPECT_EQ(JRTStringUtility::encodeBase64(view), encoded) << text;
        EXPECT_EQ(JRTStringUtility::stringWithBase64ForData(std::vector<uint8_t>(view.begin(), view.end())),
                  encoded)
            << text;
    }
    // Raw bytes need not be text, and a missing buffer gives a missing result.
    EXPECT_EQ(JRTStringUtility::stringWithBase64ForData(std::vector<uint8_t>{0xFF, 0x00, 0xFB}), "/wD7");
    EXPECT_EQ(JRTStringUtility::stringWithBase64ForData(std::nullopt), std::nullopt);
}

TEST(JRTStringUtilityTest, EncodeBase64DropsBytesThatAreNotUTF8) {
    // The bytes that are not UTF-8 are dropped, leaving "foo", which encodes as "Zm9v".
    EXPECT_EQ(JRTStringUtility::encodeBase64("f\xFFo\xC3o"), "Zm9v");
}

TEST(JRTStringUtilityTest, TrimmingRemovesOnlyItsKindOfWhiteSpace) {
    struct Case {
        const char* text;
        const char* horizontal;
        const char* withLineBreaks;
    };
    for (const auto& [text, horizontal, withLineBreaks] : {
             Case{"", "", ""},
             Case{"  a b\t", "a b", "a b"},
             Case{"\u3000\u00A0美 妆\u2003", "美 妆", "美 妆"},
             Case{"a\n", "a\n", "a"},
             Case{" \r\n a \n ", "\r\n a \n", "a"},
             Case{"\u2028a\u0085", "\u2028a\u0085", "a"},
             Case{" \t ", "", ""},
         }) {
        EXPECT_EQ(trimmedString(text), horizontal) << text;
        EXPECT_EQ(JRTStringUtility::stripWhiteSpace(text), horizontal) << text;
        EXPECT_EQ(JRTStringUtility::stripWhiteSpaceAndNewLineCharacter(text), withLineBreaks) << text;
    }
}

TEST(JRTStringUtilityTest, StrOrEmptyGivesEmptyTextForNothing) {
    EXPECT_EQ(JRTStringUtility::strOrEmpty(std::nullopt), "");
    EXPECT_EQ(JRTStringUtility::strOrEmpty("美妆"), "美妆");
}

// Only an empty or null value becomes empty text. A number keeps its integer type, and false stays
// false.
TEST(SafeStringFromObjectTest, MissingValuesBecomeEmptyTextOthersStayAsTheyAre) {
    EXPECT_EQ(safeStringFromObject(core::Value()), core::Value(""));
    EXPECT_EQ(safeStringFromObject(core::Value::null()), core::Value(""));
    auto number = safeStringFromObject(core::Value(5));
    EXPECT_EQ(number.type(), core::Value::Type::Integer);
    EXPECT_EQ(number, core::Value(5));
    EXPECT_EQ(safeStringFromObject(core::Value("")), core::Value(""));
    EXPECT_EQ(safeStringFromObject(core::Value(false)), core::Value(false));
}

TEST(JRTStringUtilityTest, StringHeightGrowsWithWrappedLines) {
    gfx::Font font("Helvetica", 14);
    float oneLine = JRTStringUtility::getStringHight("美妆", font, 300);
    float wrapped = JRTStringUtility::getStringHight("今天的妆容适合约会也适合上班，简单又自然。", font, 60);
    EXPECT_GT(oneLine, 0);
    EXPECT_GT(wrapped, 2 * oneLine);

    // 8000 line breaks push the height to the cap of 99999.
    std::string veryLong(8000, '\n');
    EXPECT_EQ(JRTStringUtility::getStringHight(veryLong + "a", font, 100), 99999);
}

// Zero or negative width, missing text or a missing font all give 0 rather than failing.
TEST(JRTStringUtilityTest, StringHeightIsZeroWithoutRoomTextOrFont) {
    gfx::Font font("Helvetica", 14);
    EXPECT_EQ(JRTStringUtility::getStringHight("美妆", font, 0), 0);
    EXPECT_EQ(JRTStringUtility::getStringHight("美妆", font, -5), 0);
    EXPECT_EQ(JRTStringUtility::getStringHight(std::nullopt, font, 100), 0);
    EXPECT_EQ(JRTStringUtility::getStringHight("美妆", std::nullopt, 100), 0);
}

} // namespace
