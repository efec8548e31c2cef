#pragma once

#include <memory>
#include <openssl/ssl.h>
#include <string>

namespace standin {

// A certificate authority made for one run of the stand-in, and the server certificate it signed for
// 127.0.0.1 and localhost. The authority's name constraints let it vouch for loopback names only, and its
// key is dropped once the server certificate is signed, so trusting it vouches for nothing else.
class LoopbackAuthority {
public:
    // Throws std::runtime_error when OpenSSL cannot make the keys or certificates.
    LoopbackAuthority();

    // The authority's certificate, PEM-encoded: what a client trusts.
    std::string authorityPem() const;
    // Puts the server certificate and its key into a TLS server context.
    bool configure(SSL_CTX& context) const;

private:
    struct Free {
        void operator()(X509* certificate) const { X509_free(certificate); }
        void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
    };

    std::unique_ptr<X509, Free> m_authority;
    std::unique_ptr<X509, Free> m_server;
    std::unique_ptr<EVP_PKEY, Free> m_serverKey;
};

} // namespace standin
