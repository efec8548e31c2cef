/*
 * Gives a member's photo address, kept as stored or built on the web host, depending on the
 * e-mail.
 */
#include "member/SNSMember.h"

#include "server/status/BRVStatusUtility.h"

std::string SNSMember::photoURL(const BRVMemberData& member) {
    return is(member) ? member.mimageUrl : BRVStatusUtility::createImgaeURLByStr(member.mimageUrl);
}
