/*
 * Keeps device facts in one process-wide DeviceFacts with defaults, each read and replaced through
 * a Device getter and setter pair. The advertising identifier is worked out on first request. It
 * comes from a file in the identity folder when that holds a UUID, else from a new random
 * version-4 UUID written there. It is then cached until the folder changes. The hardware address
 * is read from the network interfaces folder: the first interface in sorted order that is up, not
 * loopback and with a nonzero address.
 */
#include "platform/core/Device.h"

#include "platform/core/AtomicFile.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <random>
#include <vector>

namespace core {

namespace {

std::filesystem::path userCacheFolder() {
    // XDG_CACHE_HOME comes first, then HOME/.cache, then the system temporary folder; an empty
    // variable is skipped.
    if (char const* cache = std::getenv("XDG_CACHE_HOME"); cache && *cache)
        return cache;
    if (char const* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".cache";
    return std::filesystem::temp_directory_path();
}

struct DeviceFacts {
    std::optional<PixelSize> screenMode{PixelSize{640, 1136}};
    std::string systemVersion{"7.1"};
    std::filesystem::path identityFolder;
    std::optional<std::string> advertisingIdentifier;
    std::filesystem::path networkInterfacesFolder{"/sys/class/net"};
    std::string appVersion{"1.0.0"};
    std::filesystem::path cachesFolder{userCacheFolder()};
    bool desktop{false};
};

DeviceFacts& facts() {
    static DeviceFacts state;
    return state;
}

constexpr char const* advertisingIdentifierFile = "advertising-identifier";

std::string upperCased(std::string text) {
    // Taking unsigned char keeps bytes above 127 from reaching toupper as negative values.
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

// True when `text` has the shape of `pattern`, in which X stands for any hexadecimal digit.
bool matchesPattern(std::string_view text, std::string_view pattern) {
    if (text.size() != pattern.size())
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        // Example: "0a:1B:..." fits the hardware-address pattern, while each ':' and '-' must
        // match exactly.
        bool fits = pattern[i] == 'X' ? std::isxdigit(static_cast<unsigned char>(text[i])) != 0
                                      : text[i] == pattern[i];
        if (!fits)
            return false;
    }
    return true;
}

constexpr std::string_view uuidPattern = "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX";
constexpr std::string_view hardwareAddressPattern = "XX:XX:XX:XX:XX:XX";

std::string newUuid() {
    std::random_device source;
    std::array<unsigned char, 16> bytes{};
    for (auto& byte : bytes)
        byte = static_cast<unsigned char>(source());
    // Sets version 4 in the high nibble of byte 6 and the variant bits 10 at the top of byte 8.
    // Example: a byte 6 of 0xA7 becomes 0x47.
    bytes[6] = (bytes[6] & 0x0F) | 0x40;
    bytes[8] = (bytes[8] & 0x3F) | 0x80;
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text;
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Dashes before bytes 4, 6, 8 and 10 give groups of 8, 4, 4, 4 and 12 digits, the shape of
        // uuidPattern.
        if (i == 4 || i == 6 || i == 8 || i == 10)
            text.push_back('-');
        text.push_back(digits[bytes[i] >> 4]);
        text.push_back(digits[bytes[i] & 0x0F]);
    }
    return text;
}

std::string storedOrNewIdentifier(std::filesystem::path const& folder) {
    // With no identity folder, each new process gets a fresh identifier, kept only in the cache.
    if (folder.empty())
        return newUuid();
    auto file = folder / advertisingIdentifierFile;
    // The stored text must be exactly 36 characters, with no trailing newline. Lower-case digits
    // are accepted and returned upper-cased.
    if (auto stored = readWholeFile(file); stored && matchesPattern(*stored, uuidPattern))
        return upperCased(*stored);
    auto identifier = newUuid();
    std::error_code error;
    // Failure to make the folder or write the file is ignored: the new identifier is still
    // returned and cached.
    std::filesystem::create_directories(folder, error);
    writeFileAtomically(file, identifier, 0600);
    return identifier;
}

std::optional<unsigned long> interfaceFlags(std::filesystem::path const& interface) {
    auto text = readWholeFile(interface / "flags");
    if (!text)
        return std::nullopt;
    char* end = nullptr;
    // Base 16 also accepts a "0x" prefix. Example: 0x1003 has the up bit 0x1 set and the loopback
    // bit 0x8 clear, so it qualifies.
    unsigned long flags = std::strtoul(text->c_str(), &end, 16);
    if (end == text->c_str())
        return std::nullopt;
    return flags;
}

std::optional<std::string> addressOf(std::filesystem::path const& interface) {
    constexpr unsigned long up = 0x1;
    constexpr unsigned long loopback = 0x8;
    auto flags = interfaceFlags(interface);
    if (!flags || !(*flags & up) || (*flags & loopback))
        return std::nullopt;
    auto text = readWholeFile(interface / "address");
    if (!text)
        return std::nullopt;
    // Trims trailing spaces and newlines. Text made only of those gives npos + 1 = 0, an empty
    // address that fails the pattern.
    auto address = text->substr(0, text->find_last_not_of(" \n") + 1);
    if (!matchesPattern(address, hardwareAddressPattern) || address == "00:00:00:00:00:00")
        return std::nullopt;
    return upperCased(address);
}

} // namespace

std::optional<PixelSize> Device::screenMode() {
    return facts().screenMode;
}

void Device::setScreenMode(std::optional<PixelSize> mode) {
    facts().screenMode = mode;
}

std::string Device::systemVersion() {
    return facts().systemVersion;
}

void Device::setSystemVersion(std::string version) {
    facts().systemVersion = std::move(version);
}

std::string Device::advertisingIdentifier() {
    auto& state = facts();
    if (!state.advertisingIdentifier)
        state.advertisingIdentifier = storedOrNewIdentifier(state.identityFolder);
    return *state.advertisingIdentifier;
}

void Device::setIdentityFolder(std::filesystem::path folder) {
    facts().identityFolder = std::move(folder);
    // Cleared so the next request reads from the new folder.
    facts().advertisingIdentifier.reset();
}

std::optional<std::string> Device::hardwareAddress() {
    std::error_code error;
    std::vector<std::filesystem::path> interfaces;
    // A missing folder leaves `error` set and yields no entries, so the result is nothing.
    for (auto const& entry : std::filesystem::directory_iterator(facts().networkInterfacesFolder, error))
        interfaces.push_back(entry.path());
    // Sorting makes the choice independent of the order in which the folder lists its entries.
    std::ranges::sort(interfaces);
    for (auto const& interface : interfaces) {
        if (auto address = addressOf(interface))
            return address;
    }
    return std::nullopt;
}

void Device::setNetworkInterfacesFolder(std::filesystem::path folder) {
    facts().networkInterfacesFolder = std::move(folder);
}

std::string Device::appVersion() {
    return facts().appVersion;
}

void Device::setAppVersion(std::string version) {
    facts().appVersion = std::move(version);
}

std::filesystem::path Device::cachesFolder() {
    return facts().cachesFolder;
}

void Device::setCachesFolder(std::filesystem::path folder) {
    facts().cachesFolder = std::move(folder);
}

bool Device::hasDesktop() {
    return facts().desktop;
}

void Device::setHasDesktop(bool desktop) {
    facts().desktop = desktop;
}

} // namespace core
