/*
 * Checks a server's PEM chain against only the authorities net::TlsTrust lists as added, using
 * OpenSSL. Both PEM texts are parsed into certificate stacks, and the added ones fill a fresh
 * store. The leaf is then verified with the rest of the chain as untrusted intermediates and the
 * host as the name to match.
 */
#include "platform/services/trust/AddedTrust.h"

#include "platform/net/TlsTrust.h"

#include <memory>
#include <openssl/pem.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>
#include <string>

namespace services {

namespace {

// Lets unique_ptr release each OpenSSL object with its own free function, so every early return
// frees what was made.
template <typename T, void (*Free)(T*)>
struct Deleter {
    void operator()(T* object) const { Free(object); }
};
using Bio = std::unique_ptr<BIO, Deleter<BIO, BIO_free_all>>;
using Certificate = std::unique_ptr<X509, Deleter<X509, X509_free>>;
using Store = std::unique_ptr<X509_STORE, Deleter<X509_STORE, X509_STORE_free>>;
using StoreContext = std::unique_ptr<X509_STORE_CTX, Deleter<X509_STORE_CTX, X509_STORE_CTX_free>>;

void freeChain(STACK_OF(X509) * chain) {
    sk_X509_pop_free(chain, X509_free);
}
using Chain = std::unique_ptr<STACK_OF(X509), Deleter<STACK_OF(X509), freeChain>>;

// Every certificate of the PEM text, in order.
Chain readCertificates(std::string_view pem) {
    Chain chain(sk_X509_new_null());
    Bio bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
    // Reading stops when no further certificate can be read, so an empty text gives an empty
    // stack.
    while (X509* certificate = PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr))
        sk_X509_push(chain.get(), certificate);
    return chain;
}

} // namespace

bool AddedTrust::vouchesFor(std::string_view chainPem, std::string_view host) {
    auto authorities = readCertificates(net::TlsTrust::addedCertificates());
    auto chain = readCertificates(chainPem);
    if (sk_X509_num(authorities.get()) == 0 || sk_X509_num(chain.get()) == 0 || host.empty())
        return false;
    Store store(X509_STORE_new());
    for (int i = 0; i < sk_X509_num(authorities.get()); ++i)
        X509_STORE_add_cert(store.get(), sk_X509_value(authorities.get(), i));
    // The leaf is taken off the stack, which then holds only the intermediates offered for
    // building the path.
    Certificate leaf(sk_X509_shift(chain.get()));
    StoreContext context(X509_STORE_CTX_new());
    if (!X509_STORE_CTX_init(context.get(), store.get(), leaf.get(), chain.get()))
        return false;
    auto* parameters = X509_STORE_CTX_get0_param(context.get());
    std::string name(host);
    // A host that parses as an IP address is matched as one; any other host is matched as a DNS
    // name.
    if (!X509_VERIFY_PARAM_set1_ip_asc(parameters, name.c_str()))
        X509_VERIFY_PARAM_set1_host(parameters, name.c_str(), name.size());
    return X509_verify_cert(context.get()) == 1;
}

} // namespace services
