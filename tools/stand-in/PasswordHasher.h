#pragma once

#include <string>
#include <string_view>

namespace standin {

// Salted PBKDF2-HMAC-SHA256 password records: "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>".
class PasswordHasher {
public:
    PasswordHasher() = delete;

    static std::string hash(std::string_view password);
    static bool verify(std::string_view password, std::string_view record);
};

} // namespace standin
