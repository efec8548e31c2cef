#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace standin {

// The proof a device sends with its token request: the one-at-a-time hash of its identifier
// (without "-") followed by the shared constant, over UTF-16 code units, byte-reversed, "%08X".
class DeviceHash {
public:
    DeviceHash() = delete;

    static std::string hashCode(std::string_view deviceGuid, std::string_view constant);
    static std::uint32_t oneAtATime(std::u16string_view text);
};

} // namespace standin
