/*
 * Makes and checks password records of four '$'-separated fields: the scheme, the iteration count,
 * the salt and the hash, both in lowercase hex. hash draws a new salt each time, so the same
 * password gives a different record on each call. verify re-derives with the record's own count
 * and salt.
 */
#include "tools/stand-in/PasswordHasher.h"

#include "tools/stand-in/RandomText.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <stdexcept>
#include <vector>

namespace standin {

namespace {

constexpr std::string_view scheme = "pbkdf2-sha256";
constexpr int iterations = 60000;
constexpr size_t hashBytes = 32;

std::string derive(std::string_view password, std::string_view saltHex, int rounds) {
    std::string key(hashBytes, '\0');
    // The salt goes in as its hex text, not as decoded bytes, and verify passes the text too.
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                          reinterpret_cast<const unsigned char*>(saltHex.data()),
                          static_cast<int>(saltHex.size()), rounds, EVP_sha256(),
                          static_cast<int>(key.size()), reinterpret_cast<unsigned char*>(key.data())) != 1)
        throw std::runtime_error("password hashing failed");
    static constexpr char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char byte : key) {
        hex.push_back(digits[byte >> 4]);
        hex.push_back(digits[byte & 0xF]);
    }
    return hex;
}

std::vector<std::string_view> fields(std::string_view record) {
    std::vector<std::string_view> result;
    size_t start = 0;
    for (size_t end; (end = record.find('$', start)) != std::string_view::npos; start = end + 1)
        result.push_back(record.substr(start, end - start));
    result.push_back(record.substr(start));
    return result;
}

} // namespace

std::string PasswordHasher::hash(std::string_view password) {
    auto salt = RandomText::hex(16);
    return std::string(scheme) + "$" + std::to_string(iterations) + "$" + salt + "$" +
           derive(password, salt, iterations);
}

bool PasswordHasher::verify(std::string_view password, std::string_view record) {
    auto parts = fields(record);
    if (parts.size() != 4 || parts[0] != scheme)
        return false;
    int rounds = 0;
    for (char c : parts[1]) {
        // Only digits are accepted. The check before each step keeps the count near 100 million at
        // most, so the int cannot overflow. An empty count stays 0 and is refused below.
        if (c < '0' || c > '9' || rounds > 10'000'000)
            return false;
        rounds = rounds * 10 + (c - '0');
    }
    if (rounds <= 0)
        return false;
    auto expected = derive(password, parts[2], rounds);
    // CRYPTO_memcmp takes the same time wherever the bytes differ.
    return expected.size() == parts[3].size() &&
           CRYPTO_memcmp(expected.data(), parts[3].data(), expected.size()) == 0;
}

} // namespace standin
