/*
 * Answers whether the network, and a given host, can be reached, using the kernel's routing table,
 * the interface list and name resolution. A test can replace either check with its own; each
 * replacement lives in a function-local static, and an empty function means the real check runs.
 */
#include "platform/net/Reachability.h"

#include <fstream>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <set>
#include <sstream>

namespace net {

namespace {

Reachability::Check& networkDouble() {
    static Reachability::Check check;
    return check;
}

std::function<bool(const std::string&)>& hostDouble() {
    static std::function<bool(const std::string&)> check;
    return check;
}

// Reads /proc/net/route after its title line. Each row starts with the interface name and the
// destination in hex, and an all-zero destination marks a default route. An unreadable file gives
// an empty set, which counts as unreachable.
std::set<std::string> interfacesWithDefaultRoute() {
    std::set<std::string> interfaces;
    std::ifstream routes("/proc/net/route");
    std::string line;
    std::getline(routes, line); // column titles
    while (std::getline(routes, line)) {
        std::istringstream fields(line);
        std::string interface;
        std::string destination;
        fields >> interface >> destination;
        if (destination == "00000000")
            interfaces.insert(interface);
    }
    return interfaces;
}

// getifaddrs lists one entry per address, so an interface may appear more than once. The loop
// stops at the first entry that is named, up and running; a failed call counts as unreachable.
bool anyInterfaceUp(const std::set<std::string>& names) {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return false;
    bool up = false;
    for (ifaddrs* entry = list; entry && !up; entry = entry->ifa_next)
        up = names.contains(entry->ifa_name) && (entry->ifa_flags & IFF_UP) &&
             (entry->ifa_flags & IFF_RUNNING);
    freeifaddrs(list);
    return up;
}

// Any resolution failure counts as unreachable; the resolved addresses themselves are not kept.
bool resolves(const std::string& host) {
    addrinfo* result = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, nullptr, &result) != 0)
        return false;
    freeaddrinfo(result);
    return true;
}

} // namespace

bool Reachability::isNetworkReachable() {
    if (networkDouble())
        return networkDouble()();
    return anyInterfaceUp(interfacesWithDefaultRoute());
}

bool Reachability::isHostReachable(const std::string& host) {
    // A host replacement bypasses both real checks; without one, a network replacement still
    // applies through isNetworkReachable.
    if (hostDouble())
        return hostDouble()(host);
    return isNetworkReachable() && resolves(host);
}

void Reachability::setNetworkCheck(Check check) {
    networkDouble() = std::move(check);
}

void Reachability::setHostCheck(std::function<bool(const std::string& host)> check) {
    hostDouble() = std::move(check);
}

} // namespace net
