#pragma once

#include <string_view>

namespace services {

// Whether the certificate authorities added to the system's (net::TlsTrust) vouch for a server: its
// chain, leaf first, as PEM text, leads to one of them, every certificate is valid now, and the leaf names
// the host. The system's own authorities are not asked.
class AddedTrust {
public:
    static bool vouchesFor(std::string_view chainPem, std::string_view host);
};

} // namespace services
