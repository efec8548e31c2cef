#pragma once

#include <string>

namespace standin {

// Random bytes from libcrypto, written as lower-case hexadecimal.
class RandomText {
public:
    RandomText() = delete;

    static std::string hex(size_t byteCount);
    static std::string bytes(size_t byteCount);
};

} // namespace standin
