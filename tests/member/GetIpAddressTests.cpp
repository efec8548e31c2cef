/*
 * Tests how GetIpAddress picks an address from a list of interface entries, and that the live
 * system reading holds only IPv4 entries with valid dotted addresses. The helpers build an IPv4
 * entry that is up or down, or an IPv6 entry with no address.
 */
#include "member/GetIpAddress.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <sys/socket.h>

namespace {

using Entry = GetIpAddress::InterfaceEntry;
using Entries = std::vector<Entry>;

Entry up(std::string name, std::string address) {
    return {std::move(name), AF_INET, std::move(address), true};
}

Entry down(std::string name, std::string address) {
    return {std::move(name), AF_INET, std::move(address), false};
}

Entry ipv6(std::string name) {
    return {std::move(name), AF_INET6, "", true};
}

// Only up IPv4 entries are listed, and an entry whose name repeats or extends the previous IPv4
// entry's name is skipped, even when that previous entry is down. The result is the second listed
// address, or "(null)" when fewer than two are listed. For example, lo, down en0, en0:1 lists only
// lo, giving "(null)".
TEST(GetIpAddressTest, TakesTheSecondListedInterfaceOfTheWalk) {
    struct Case {
        const char* what;
        Entries entries;
        const char* address;
    };
    const Case cases[] = {
        {"no entries", {}, "(null)"},
        {"loopback only", {up("lo", "127.0.0.1")}, "(null)"},
        {"loopback then wifi", {up("lo", "127.0.0.1"), up("en0", "192.168.1.7")}, "192.168.1.7"},
        {"an alias of the entry before is skipped",
         {up("lo", "127.0.0.1"), up("lo:1", "127.0.0.2"), up("en0", "10.0.0.5")},
         "10.0.0.5"},
        {"an interface that is down is left out",
         {up("lo", "127.0.0.1"), down("en0", "10.0.0.5"), up("en1", "10.0.0.6")},
         "10.0.0.6"},
        {"a down entry still names the previous entry",
         {up("lo", "127.0.0.1"), down("en0", "10.0.0.5"), up("en0:1", "10.0.0.9")},
         "(null)"},
        {"other families neither count nor break a name run",
         {up("lo", "127.0.0.1"), ipv6("lo"), up("lo", "127.0.0.3"), ipv6("en0"), up("en0", "10.1.1.1")},
         "10.1.1.1"},
        {"a name seen earlier but not just before is listed again",
         {up("lo", "127.0.0.1"), up("en0", "10.0.0.5"), up("lo", "127.0.0.4")},
         "10.0.0.5"},
    };
    for (const auto& row : cases)
        EXPECT_EQ(GetIpAddress::addressOfEntries(row.entries), row.address) << row.what;
}

// The same list feeds both calls, so deviceIPAdress must agree with addressOfEntries on it.
TEST(GetIpAddressTest, ReadsTheSystemsIPv4Interfaces) {
    auto entries = GetIpAddress::interfaceEntries();
    for (const auto& entry : entries) {
        EXPECT_EQ(entry.family, AF_INET) << entry.name;
        in_addr parsed{};
        EXPECT_EQ(inet_pton(AF_INET, entry.address.c_str(), &parsed), 1) << entry.address;
    }
    EXPECT_EQ(GetIpAddress::deviceIPAdress(), GetIpAddress::addressOfEntries(entries));
}

} // namespace
