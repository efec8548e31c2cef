#pragma once

#include "server/data/BRVMemberData.h"

#include <string>

// The two kinds of signed-in member: one whose stored record has no e-mail address signed in through a
// social network, whose photo address is the network's own; any other registered with an e-mail address.
class SNSMember {
public:
    SNSMember() = delete;

    static bool is(const BRVMemberData& member) { return member.memail.empty(); }
    // The photo's full address: the network's as it stands, else a path made whole on the web host.
    static std::string photoURL(const BRVMemberData& member);
};
