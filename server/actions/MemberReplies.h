#pragma once

#include "platform/core/Value.h"
#include "server/data/BRVMemberData.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

// What the member actions share: the member record of a reply, the server's status words and the
// alerts the actions show themselves.
class MemberReplies {
public:
    MemberReplies() = delete;

    // A server status word and the alert message that goes with it.
    using StatusWord = std::pair<std::string_view, std::string_view>;

    // The member of a reply that is a JSON object with a non-zero "ID", stored as the signed-in
    // member with the common "token". Any other reply stores nothing and gives nullptr.
    static std::shared_ptr<BRVMemberData> saveMember(const core::Value& reply);
    static std::shared_ptr<BRVMemberData> saveMember(const std::optional<core::Value>& reply);
    // The reply's "Status" text; empty when there is none.
    static std::string statusWord(const std::optional<core::Value>& reply);
    // The alert of a status word: "温馨提示" with the word's message, or with no message for a word
    // outside the table.
    static void alertStatusWord(std::span<const StatusWord> table, std::string_view word);
    // An alert with the button "确定", under the one-alert rule.
    static void alert(std::string title, std::string message);
};
