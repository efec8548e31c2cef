/*
 * Encodes bytes as Base64. Each three bytes form a 24-bit group, which yields four 6-bit indices
 * into the alphabet. A short final group is padded with '='.
 */
#include "platform/core/Base64.h"

#include <algorithm>
#include <cstdint>

namespace core {

std::string base64(std::string_view bytes) {
    static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    auto byteAt = [&](size_t index) {
        return static_cast<uint32_t>(static_cast<unsigned char>(bytes[index]));
    };
    std::string output;
    // Each started group of three gives four characters: 4 bytes give (6 / 3) * 4 = 8.
    output.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        size_t groupLength = std::min<size_t>(3, bytes.size() - i);
        uint32_t group = byteAt(i) << 16;
        if (groupLength > 1)
            group |= byteAt(i + 1) << 8;
        if (groupLength > 2)
            group |= byteAt(i + 2);
        output += alphabet[(group >> 18) & 0x3F];
        output += alphabet[(group >> 12) & 0x3F];
        // Example: "M" alone gives the group 0x4D0000, whose indices 19 and 16 give "TQ", followed
        // by "==".
        output += groupLength > 1 ? alphabet[(group >> 6) & 0x3F] : '=';
        output += groupLength > 2 ? alphabet[group & 0x3F] : '=';
    }
    return output;
}

} // namespace core
