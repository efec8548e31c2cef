/*
 * Keeps the PEM certificates added at run time and builds, on demand, one bundle of the system's
 * certificate file followed by them. Every change goes to addedOnly and discards the cached
 * bundle, which extraBundle rebuilds on its next call. All shared state is guarded by trustMutex.
 */
#include "platform/net/TlsTrust.h"

#include "platform/core/AtomicFile.h"
#include "platform/net/CurlLibrary.h"

#include <mutex>

namespace net {

namespace {

std::mutex trustMutex;
// Each added PEM text, in the order added, each followed by a newline.
std::string addedOnly;
// The system's bundle followed by the added certificates, made when first asked for: libcurl, which names
// the system's file, is then open.
std::shared_ptr<const std::string> addedBundle;

// Reads whole the CA file that libcurl names in its version info. The result is empty when libcurl
// is missing, names no file, or the file cannot be read. A missing final newline is added so the
// first added certificate starts on its own line.
std::string systemBundle() {
    const auto* curl = CurlLibrary::shared();
    const curl_version_info_data* info = curl ? curl->versionInfo(CURLVERSION_NOW) : nullptr;
    if (!info || !info->cainfo)
        return {};
    auto bytes = core::readWholeFile(info->cainfo).value_or("");
    if (!bytes.empty() && bytes.back() != '\n')
        bytes += '\n';
    return bytes;
}

} // namespace

bool TlsTrust::addCertificateFile(const std::filesystem::path& pemFile) {
    auto certificates = core::readWholeFile(pemFile);
    return certificates && addCertificates(*certificates);
}

bool TlsTrust::addCertificates(const std::string& pem) {
    // Checks only that one certificate marker appears; otherwise the text is added as given.
    if (pem.find("-----BEGIN CERTIFICATE-----") == std::string::npos)
        return false;
    std::lock_guard lock(trustMutex);
    addedOnly += pem + "\n";
    addedBundle.reset();
    return true;
}

void TlsTrust::reset() {
    std::lock_guard lock(trustMutex);
    addedBundle.reset();
    addedOnly.clear();
}

std::shared_ptr<const std::string> TlsTrust::extraBundle() {
    std::lock_guard lock(trustMutex);
    // Callers get a shared pointer to const text, so a bundle already handed out stays valid after
    // a later add or reset.
    if (!addedBundle && !addedOnly.empty())
        addedBundle = std::make_shared<const std::string>(systemBundle() + addedOnly);
    return addedBundle;
}

std::string TlsTrust::addedCertificates() {
    std::lock_guard lock(trustMutex);
    return addedOnly;
}

} // namespace net
