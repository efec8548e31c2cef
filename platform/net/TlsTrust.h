#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace net {

// The certificate authorities HTTPS replies are checked against: the system's, plus those of files added
// here (a local service's own authority, say). Peer and host checks stay on for every host. Thread-safe.
class TlsTrust {
public:
    // Adds the PEM certificates of the file to the system's. False, trusting nothing more, when the file
    // cannot be read or holds no certificate.
    static bool addCertificateFile(const std::filesystem::path& pemFile);
    // The same for PEM text.
    static bool addCertificates(const std::string& pem);
    // Back to the system's authorities alone.
    static void reset();

    // The system's bundle followed by the added certificates; null while nothing was added.
    static std::shared_ptr<const std::string> extraBundle();
    // The added certificates alone, as PEM text; empty while nothing was added.
    static std::string addedCertificates();
};

} // namespace net
