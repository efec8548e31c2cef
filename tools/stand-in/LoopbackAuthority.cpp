/*
 * Builds, once per construction, a self-signed P-256 authority certificate and a localhost server
 * certificate signed by it, both valid from an hour back for 30 days. newCertificate does the
 * shared work (serial, validity, subject, issuer, extensions and a SHA-256 signature). Each
 * OpenSSL step goes through require, which turns a failure into std::runtime_error. The server
 * certificate and its key are kept for configure, and the authority certificate for authorityPem.
 */
#include "tools/stand-in/LoopbackAuthority.h"

#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>
#include <stdexcept>
#include <utility>
#include <vector>

namespace standin {

namespace {

// 30 days: 30 × 24 × 3600 = 2,592,000 seconds.
constexpr long validSeconds = 30L * 24 * 3600;

using Extensions = std::vector<std::pair<int, const char*>>;

void require(bool done, const char* what) {
    if (!done)
        throw std::runtime_error(std::string("cannot make the stand-in's certificates: ") + what);
}

EVP_PKEY* newKey() {
    // Each call makes a fresh key on the P-256 curve; the caller owns it.
    EVP_PKEY* key = EVP_EC_gen("P-256");
    require(key != nullptr, "no key");
    return key;
}

void setRandomSerial(X509& certificate) {
    // The unique_ptr frees the BIGNUM on every path, including when require throws.
    std::unique_ptr<BIGNUM, decltype(&BN_free)> serial(BN_new(), BN_free);
    // Sets a 128-bit random serial, with no forced top or bottom bit, written into the
    // certificate's own serial number field.
    require(serial && BN_rand(serial.get(), 128, BN_RAND_TOP_ANY, BN_RAND_BOTTOM_ANY) == 1 &&
                BN_to_ASN1_INTEGER(serial.get(), X509_get_serialNumber(&certificate)) != nullptr,
            "no serial number");
}

void setSubject(X509& certificate, const char* commonName) {
    X509_NAME* name = X509_get_subject_name(&certificate);
    auto add = [name](const char* field, const char* value) {
        // A length of -1 lets OpenSSL take the value's length from its terminating zero; a
        // location of -1 appends the entry.
        require(X509_NAME_add_entry_by_txt(name, field, MBSTRING_UTF8,
                                           reinterpret_cast<const unsigned char*>(value), -1, -1, 0) == 1,
                "no name");
    };
    add("O", "Brivane stand-in");
    add("CN", commonName);
}

// A certificate of the key, signed by the issuer (itself when there is none).
X509* newCertificate(EVP_PKEY& key, const char* commonName, X509* issuer, EVP_PKEY& signingKey,
                     const Extensions& extensions) {
    X509* certificate = X509_new();
    require(certificate != nullptr, "no certificate");
    // The guard frees the certificate if any later require throws; it is released only after
    // signing succeeds.
    std::unique_ptr<X509, decltype(&X509_free)> guard(certificate, X509_free);
    // The version value 2 means X.509 version 3, which the extensions below need.
    require(X509_set_version(certificate, 2) == 1, "no version");
    setRandomSerial(*certificate);
    // notBefore is set one hour back, so a client whose clock runs slightly behind still accepts
    // the certificate.
    require(X509_gmtime_adj(X509_getm_notBefore(certificate), -3600) != nullptr &&
                X509_gmtime_adj(X509_getm_notAfter(certificate), validSeconds) != nullptr,
            "no validity");
    require(X509_set_pubkey(certificate, &key) == 1, "no public key");
    setSubject(*certificate, commonName);
    // With no issuer the certificate names itself as issuer and is signed by its own key, which
    // makes it self-signed.
    X509* signer = issuer ? issuer : certificate;
    require(X509_set_issuer_name(certificate, X509_get_subject_name(signer)) == 1, "no issuer");

    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    // The context names the signer as issuer, so that "keyid:always" in the server's authority key
    // identifier can take the authority's subject key identifier.
    X509V3_set_ctx(&context, signer, certificate, nullptr, nullptr, 0);
    for (const auto& [nid, value] : extensions) {
        X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
        require(extension != nullptr, "no extension");
        bool added = X509_add_ext(certificate, extension, -1) == 1;
        // The extension is freed before the result is checked, so a failed add does not leak it.
        X509_EXTENSION_free(extension);
        require(added, "no extension");
    }
    require(X509_sign(certificate, &signingKey, EVP_sha256()) > 0, "no signature");
    return guard.release();
}

} // namespace

LoopbackAuthority::LoopbackAuthority() {
    std::unique_ptr<EVP_PKEY, Free> authorityKey(newKey());
    m_authority.reset(newCertificate(*authorityKey, "Brivane stand-in authority", nullptr, *authorityKey,
                                     {{NID_basic_constraints, "critical,CA:TRUE,pathlen:0"},
                                      {NID_key_usage, "critical,keyCertSign,cRLSign"},
                                      {NID_subject_key_identifier, "hash"},
                                      {NID_name_constraints, "critical,permitted;IP:127.0.0.0/255.0.0.0,"
                                                             "permitted;DNS:localhost"}}));
    // authorityKey is freed when the constructor returns, so after that the authority can sign no
    // further certificate.
    m_serverKey.reset(newKey());
    m_server.reset(newCertificate(*m_serverKey, "localhost", m_authority.get(), *authorityKey,
                                  {{NID_basic_constraints, "critical,CA:FALSE"},
                                   {NID_key_usage, "critical,digitalSignature"},
                                   {NID_ext_key_usage, "serverAuth"},
                                   {NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost"},
                                   {NID_authority_key_identifier, "keyid:always"}}));
}

std::string LoopbackAuthority::authorityPem() const {
    std::unique_ptr<BIO, decltype(&BIO_free)> buffer(BIO_new(BIO_s_mem()), BIO_free);
    // A failure to create or write the buffer gives an empty string.
    if (!buffer || PEM_write_bio_X509(buffer.get(), m_authority.get()) != 1)
        return {};
    char* data = nullptr;
    long length = BIO_get_mem_data(buffer.get(), &data);
    // The data pointer belongs to the memory BIO, so the bytes are copied into the string before
    // the BIO is freed.
    return std::string(data, static_cast<size_t>(length));
}

bool LoopbackAuthority::configure(SSL_CTX& context) const {
    // The && chain stops at the first failure; the last check confirms that the key belongs to the
    // certificate.
    return SSL_CTX_use_certificate(&context, m_server.get()) == 1 &&
           SSL_CTX_use_PrivateKey(&context, m_serverKey.get()) == 1 &&
           SSL_CTX_check_private_key(&context) == 1;
}

} // namespace standin
