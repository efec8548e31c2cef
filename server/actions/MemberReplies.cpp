/*
 * Holds helpers shared by the member actions: storing a reply's member, reading its Status word,
 * and showing notices and alerts.
 */
#include "server/actions/MemberReplies.h"

#include "server/status/BRVStatusUtility.h"

std::shared_ptr<BRVMemberData> MemberReplies::saveMember(const core::Value& reply) {
    if (!reply.isDictionary())
        return nullptr;
    auto member = BRVMemberData::fromJSON(reply);
    // An ID of 0 means the reply held no member, so nothing is stored.
    if (member->mid == 0)
        return nullptr;
    BRVStatusUtility::saveUserData(member);
    return member;
}

std::shared_ptr<BRVMemberData> MemberReplies::saveMember(const std::optional<core::Value>& reply) {
    return reply ? saveMember(*reply) : nullptr;
}

std::string MemberReplies::statusWord(const std::optional<core::Value>& reply) {
    if (!reply)
        return {};
    // text() gives a pointer, and a null pointer is read as an empty word.
    const auto* word = (*reply)["Status"].text();
    return word ? *word : std::string();
}

void MemberReplies::alertStatusWord(std::span<const StatusWord> table, std::string_view word) {
    std::string_view message;
    // Every entry is checked, so the last match wins. With no match, the notice is still shown,
    // with an empty message.
    for (const auto& [known, text] : table) {
        if (known == word)
            message = text;
    }
    BRVStatusUtility::showNotice(std::string(message));
}

void MemberReplies::alert(std::string title, std::string message) {
    BRVStatusUtility::showAlert(std::move(title), std::move(message), {}, "确定", {});
}
