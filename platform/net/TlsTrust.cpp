#include "platform/net/TlsTrust.h"

#include "platform/core/AtomicFile.h"

#include <curl/curl.h>
#include <mutex>

namespace net {

namespace {

std::mutex trustMutex;
std::shared_ptr<const std::string> addedBundle;
std::string addedOnly;

std::string systemBundle() {
    const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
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
    if (pem.find("-----BEGIN CERTIFICATE-----") == std::string::npos)
        return false;
    std::lock_guard lock(trustMutex);
    auto bundle = addedBundle ? *addedBundle : systemBundle();
    bundle += pem;
    addedOnly += pem + "\n";
    addedBundle = std::make_shared<const std::string>(std::move(bundle));
    return true;
}

void TlsTrust::reset() {
    std::lock_guard lock(trustMutex);
    addedBundle.reset();
    addedOnly.clear();
}

std::shared_ptr<const std::string> TlsTrust::extraBundle() {
    std::lock_guard lock(trustMutex);
    return addedBundle;
}

std::string TlsTrust::addedCertificates() {
    std::lock_guard lock(trustMutex);
    return addedOnly;
}

} // namespace net
