/*
 * Reads the system's interface list through an ioctl on a datagram socket and turns each entry
 * into a name, a family, a dotted IPv4 address and an up flag. It then picks, from those entries,
 * the address of the second distinct IPv4 interface that is up. Reading and picking are kept
 * apart, so addressOfEntries can be given entries directly.
 */
#include "member/GetIpAddress.h"

#include <arpa/inet.h>
#include <cstring>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

struct Listed {
    std::string name;
    std::string address;
};

std::string dotted(const sockaddr& address) {
    char text[INET_ADDRSTRLEN] = {};
    sockaddr_in ipv4;
    // Copies the bytes into a sockaddr_in instead of casting the reference, then reads sin_addr;
    // if inet_ntop fails the result is "".
    std::memcpy(&ipv4, &address, sizeof ipv4);
    return inet_ntop(AF_INET, &ipv4.sin_addr, text, sizeof text) ? text : "";
}

} // namespace

std::string GetIpAddress::deviceIPAdress() {
    return addressOfEntries(interfaceEntries());
}

std::string GetIpAddress::addressOfEntries(const std::vector<InterfaceEntry>& entries) {
    std::vector<Listed> listed;
    std::string previousName;
    for (const auto& entry : entries) {
        if (listed.size() >= maximumAddresses)
            break;
        if (entry.family != AF_INET)
            continue;
        // "en0:1" becomes "en0", so an alias right after its interface is skipped; previousName
        // moves on even for a down interface, so that interface's alias stays out too.
        auto name = entry.name.substr(0, entry.name.find(':'));
        if (name == previousName)
            continue;
        previousName = name;
        if (entry.isUp)
            listed.push_back({name, entry.address});
    }
    // Example: lo0 up, en0 up, en0:1 gives the list lo0, en0 and returns en0's address; with only
    // lo0 up the result is "(null)".
    return listed.size() >= 2 ? listed[1].address : "(null)";
}

std::vector<GetIpAddress::InterfaceEntry> GetIpAddress::interfaceEntries() {
    int socketHandle = socket(AF_INET, SOCK_DGRAM, 0);
    if (socketHandle < 0)
        return {};
    std::vector<ifreq> requests(configurationBytes / sizeof(ifreq));
    ifconf configuration{};
    configuration.ifc_len = static_cast<int>(requests.size() * sizeof(ifreq));
    configuration.ifc_req = requests.data();
    std::vector<InterfaceEntry> entries;
    if (ioctl(socketHandle, SIOCGIFCONF, &configuration) == 0) {
        // ifc_len comes back as the number of bytes written, which sets the count; the size bound
        // keeps i inside the buffer.
        auto count = static_cast<size_t>(configuration.ifc_len) / sizeof(ifreq);
        for (size_t i = 0; i < count && i < requests.size(); ++i) {
            const ifreq& request = requests[i];
            InterfaceEntry entry;
            entry.name.assign(request.ifr_name, strnlen(request.ifr_name, IFNAMSIZ));
            entry.family = request.ifr_addr.sa_family;
            if (entry.family == AF_INET) {
                entry.address = dotted(request.ifr_addr);
                // A copy is passed because SIOCGIFFLAGS writes the flags into the same union that
                // holds the entry's address.
                ifreq flags = request;
                entry.isUp =
                    ioctl(socketHandle, SIOCGIFFLAGS, &flags) == 0 && (flags.ifr_flags & IFF_UP) != 0;
            }
            entries.push_back(std::move(entry));
        }
    }
    // Reached whether or not SIOCGIFCONF succeeded; only a failed socket returns early.
    close(socketHandle);
    return entries;
}
