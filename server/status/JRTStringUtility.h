#pragma once

#include "platform/core/Value.h"
#include "platform/graphics/Font.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// "" for nil and JSON null; any other value unchanged, of whatever type it is.
core::Value safeStringFromObject(const core::Value& object);
// The text without horizontal white space (spaces, tabs, other blanks; not line breaks) at both ends.
std::string trimmedString(std::string_view text);

// Text helpers and the input validators of the forms. Texts are UTF-8.
class JRTStringUtility {
public:
    JRTStringUtility() = delete;

    static std::string strOrEmpty(const std::optional<std::string>& text);
    static std::string stripWhiteSpace(std::string_view text);
    // Trims line breaks as well as horizontal white space.
    static std::string stripWhiteSpaceAndNewLineCharacter(std::string_view text);

    // Lower-case hexadecimal digests. MD5 reads the text up to its first zero byte.
    static std::string JRTMD5(std::string_view text);
    static std::string sha1Hash(std::string_view text);

    static std::optional<std::string>
    stringWithBase64ForData(const std::optional<std::vector<uint8_t>>& data);
    // Base64 of the text's bytes; byte sequences that are not UTF-8 are dropped first.
    static std::string encodeBase64(std::string_view text);

    // Each answers whether its pattern matches in the text; nothing never matches.
    static bool isEmail(const std::optional<std::string>& text);
    static bool isPhoneNum(const std::optional<std::string>& text);
    static bool isMobileNum(const std::optional<std::string>& text);
    static bool isPostNum(const std::optional<std::string>& text);
    static bool isNickName(const std::optional<std::string>& text);
    static bool isPassword(const std::optional<std::string>& text);

    // The height the text needs in the font wrapped to the width, at most 99999; 0 when the width
    // is 0 or less or the text or the font is missing. Main thread only.
    static float getStringHight(const std::optional<std::string>& text, const std::optional<gfx::Font>& font,
                                float width);
};
