#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The device's IPv4 address for a diagnostic line: the second interface that is up, as the system lists
// its interface configuration.
class GetIpAddress {
public:
    // One entry of the interface configuration. The address is dotted text for IPv4 entries.
    struct InterfaceEntry {
        std::string name;
        int family{0};
        std::string address;
        bool isUp{false};
    };

    static constexpr size_t maximumAddresses = 32;
    static constexpr size_t configurationBytes = 4000;

    // The address of the second listed interface, or "(null)" when there is none.
    static std::string deviceIPAdress();

    // Walks the entries in order: IPv4 only, each name cut at its first ":", an entry named like the IPv4
    // entry before it skipped, an interface that is down left out; at most maximumAddresses listed.
    static std::string addressOfEntries(const std::vector<InterfaceEntry>& entries);
    // The system's interface configuration (at most configurationBytes of it) with each IPv4 interface's
    // up flag; empty when it cannot be read.
    static std::vector<InterfaceEntry> interfaceEntries();
};
