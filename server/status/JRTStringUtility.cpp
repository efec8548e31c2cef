/*
 * Text helpers behind form checks and display: trimming, hex MD5 and SHA-1 digests through
 * OpenSSL, Base64, regular-expression validators and wrapped text height. Each validator compiles
 * its ICU pattern once, on its first call, into a function-local static that later calls share.
 */
#include "server/status/JRTStringUtility.h"

#include "platform/core/Base64.h"
#include "platform/core/Utf8.h"
#include "platform/core/WhiteSpace.h"
#include "platform/graphics/TextMeasurer.h"

#include <algorithm>
#include <memory>
#include <openssl/evp.h>
#include <unicode/regex.h>

namespace {

// Not anchored, so an address inside longer text still matches, since matching searches anywhere.
constexpr const char* emailPattern = R"(\w+([-+.]\w+)*@\w+([-.]\w+)*\.\w+([-.]\w+)*)";
// Anchored only at the start: an optional area prefix, then seven or eight digits, with anything
// allowed after them.
constexpr const char* phoneNumberPattern = R"(^(([0\+]\d{2,3}-?)?(0\d{2,3})-?)?(\d{7,8}))";
// Eleven digits starting 13, 15 or 18, anchored at both ends.
constexpr const char* mobileNumberPattern = R"(^(13[0-9]|15[0-9]|18[0-9])\d{8}$)";
constexpr const char* postcodePattern = R"(^[1-9][0-9]{5}$)";
// 3 to 32 characters, each a CJK ideograph of the range shown or an ASCII letter or digit.
constexpr const char* nickNamePattern = "^[一-龥a-zA-Z0-9]{3,32}$";
// 6 to 255 non-white-space characters.
constexpr const char* passwordPattern = R"(^([\S]{6,255})$)";

constexpr float maximumTextHeight = 99999;

// Digests the bytes and spells each digest byte as two lower-case hex digits, high half first, so
// 0x3A becomes "3a"; a failed digest gives an empty string.
std::string hexDigest(const EVP_MD* algorithm, std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestLength = 0;
    if (!EVP_Digest(bytes.data(), bytes.size(), digest, &digestLength, algorithm, nullptr))
        return {};
    static constexpr char hexDigits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < digestLength; ++i) {
        hex += hexDigits[digest[i] >> 4];
        hex += hexDigits[digest[i] & 0xF];
    }
    return hex;
}

// A pattern compiled once; a compiled pattern may be shared between threads.
class Validator {
public:
    // A pattern that fails to compile leaves the validator empty, and it then matches nothing.
    explicit Validator(const char* pattern) {
        UErrorCode status = U_ZERO_ERROR;
        UParseError parseError;
        m_pattern.reset(
            icu::RegexPattern::compile(icu::UnicodeString::fromUTF8(pattern), 0, parseError, status));
        if (U_FAILURE(status))
            m_pattern.reset();
    }

    bool matchesAnywhere(const std::optional<std::string>& text) const {
        if (!m_pattern || !text)
            return false;
        auto subject = icu::UnicodeString::fromUTF8(*text);
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::RegexMatcher> matcher(m_pattern->matcher(subject, status));
        if (U_FAILURE(status))
            return false;
        // find looks for a match anywhere, so only anchors in the pattern bind it to the whole
        // text.
        bool found = matcher->find(status);
        return U_SUCCESS(status) && found;
    }

private:
    std::unique_ptr<icu::RegexPattern> m_pattern;
};

} // namespace

core::Value safeStringFromObject(const core::Value& object) {
    return object.isMissing() ? core::Value("") : object;
}

std::string trimmedString(std::string_view text) {
    return core::trimmed(text, core::WhiteSpace::Horizontal);
}

std::string JRTStringUtility::strOrEmpty(const std::optional<std::string>& text) {
    return text.value_or("");
}

std::string JRTStringUtility::stripWhiteSpace(std::string_view text) {
    return core::trimmed(text, core::WhiteSpace::Horizontal);
}

std::string JRTStringUtility::stripWhiteSpaceAndNewLineCharacter(std::string_view text) {
    return core::trimmed(text, core::WhiteSpace::WithLineBreaks);
}

std::string JRTStringUtility::JRTMD5(std::string_view text) {
    // find gives npos when there is no zero byte, and substr then keeps the whole text.
    return hexDigest(EVP_md5(), text.substr(0, text.find('\0')));
}

std::string JRTStringUtility::sha1Hash(std::string_view text) {
    return hexDigest(EVP_sha1(), text);
}

std::optional<std::string>
JRTStringUtility::stringWithBase64ForData(const std::optional<std::vector<uint8_t>>& data) {
    if (!data)
        return std::nullopt;
    return core::base64({reinterpret_cast<const char*>(data->data()), data->size()});
}

std::string JRTStringUtility::encodeBase64(std::string_view text) {
    return core::base64(core::validUTF8(text, ""));
}

bool JRTStringUtility::isEmail(const std::optional<std::string>& text) {
    static const Validator validator(emailPattern);
    return validator.matchesAnywhere(text);
}

bool JRTStringUtility::isPhoneNum(const std::optional<std::string>& text) {
    static const Validator validator(phoneNumberPattern);
    return validator.matchesAnywhere(text);
}

bool JRTStringUtility::isMobileNum(const std::optional<std::string>& text) {
    static const Validator validator(mobileNumberPattern);
    return validator.matchesAnywhere(text);
}

bool JRTStringUtility::isPostNum(const std::optional<std::string>& text) {
    static const Validator validator(postcodePattern);
    return validator.matchesAnywhere(text);
}

bool JRTStringUtility::isNickName(const std::optional<std::string>& text) {
    static const Validator validator(nickNamePattern);
    return validator.matchesAnywhere(text);
}

bool JRTStringUtility::isPassword(const std::optional<std::string>& text) {
    static const Validator validator(passwordPattern);
    return validator.matchesAnywhere(text);
}

float JRTStringUtility::getStringHight(const std::optional<std::string>& text,
                                       const std::optional<gfx::Font>& font, float width) {
    // !(width > 0) also turns away a NaN width.
    if (!text || !font || !(width > 0))
        return 0;
    auto size = gfx::TextMeasurer::sizeWrapped(*text, *font, width);
    return std::min(static_cast<float>(size.height), maximumTextHeight);
}
