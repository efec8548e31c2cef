/*
 * Draws random bytes from OpenSSL's generator, and hex spells each byte as two lower-case digits,
 * so hex(16) gives 32 characters.
 */
#include "tools/stand-in/RandomText.h"

#include <openssl/rand.h>
#include <stdexcept>

namespace standin {

std::string RandomText::bytes(size_t byteCount) {
    std::string result(byteCount, '\0');
    // RAND_bytes returns 1 only on success; any other result throws.
    if (RAND_bytes(reinterpret_cast<unsigned char*>(result.data()), static_cast<int>(byteCount)) != 1)
        throw std::runtime_error("no random bytes");
    return result;
}

std::string RandomText::hex(size_t byteCount) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string result;
    for (unsigned char byte : bytes(byteCount)) {
        result.push_back(digits[byte >> 4]);
        result.push_back(digits[byte & 0xF]);
    }
    return result;
}

} // namespace standin
