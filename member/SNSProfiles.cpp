/*
 * Maps each network's reply to a BRVUserData for the SNS login through one shared builder. The
 * builder turns each value into text and refuses the profile when any value is absent or of
 * another type.
 */
#include "member/SNSProfiles.h"

#include <optional>
#include <string>

namespace {

std::optional<std::string> valueText(const core::Value& value) {
    if (value.isText())
        return *value.text();
    // A value that is a boolean is refused even where it also reads as a number.
    if (value.isNumber() && !value.isBool())
        return value.description();
    return std::nullopt;
}

std::shared_ptr<BRVUserData> profile(const char* snsType, const core::Value& id, const core::Value& username,
                                     const core::Value& nickname, std::optional<std::string> imageUrl) {
    auto idText = valueText(id);
    auto usernameText = valueText(username);
    auto nicknameText = valueText(nickname);
    // Username and nickname may be empty texts; only the id must have characters.
    if (!idText || idText->empty() || !usernameText || !nicknameText || !imageUrl)
        return nullptr;
    auto user = std::make_shared<BRVUserData>();
    user->msnsType = snsType;
    user->msnsUserID = *idText;
    user->musername = *usernameText;
    user->mnickName = *nicknameText;
    user->muserImageUrl = *imageUrl;
    return user;
}

} // namespace

std::shared_ptr<BRVUserData> SNSProfiles::sina(const core::Value& reply) {
    return profile("SinaWeibo", reply["id"], reply["name"], reply["screen_name"],
                   valueText(reply["avatar_large"]));
}

std::shared_ptr<BRVUserData> SNSProfiles::tencent(const core::Value& reply) {
    const auto& data = reply["data"];
    auto head = valueText(data["https_head"]);
    // size_t{0} selects the index overload rather than a key; a missing "https_head" leaves the
    // image absent instead of just "/100".
    return profile("Tencent", data["tweetinfo"][size_t{0}]["id"], data["name"], data["nick"],
                   head ? std::optional(*head + "/100") : std::nullopt);
}

std::shared_ptr<BRVUserData> SNSProfiles::renren(const core::Value& record) {
    // Renren's "name" serves as both username and nickname.
    return profile("Renren", record["id"], record["name"], record["name"],
                   valueText(record["avatar"][size_t{2}]["url"]));
}
