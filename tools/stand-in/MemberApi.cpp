/*
 * Registers the MobileMemberApi routes: sign-in by password or SNS account, registration,
 * existence checks, profile and photo updates, password change and the member's questions. Member
 * data lives in ServiceState's member store and sign-ins in its token store. A successful login,
 * SNS login or registration ties the caller's current token to the member, and the Access::Member
 * routes then act on call.memberId(). Each question is stored at once with the fixed
 * principalAnswer, but the answer shows only after the configured delay.
 */
#include "tools/stand-in/MemberApi.h"

#include "platform/graphics/Image.h"
#include "tools/stand-in/ChinaTime.h"
#include "tools/stand-in/RandomText.h"

#include <openssl/evp.h>

namespace standin {

namespace {

constexpr const char* prefix = "/umbraco/api/MobileMemberApi/";
// The same reply is stored with every question when it is asked.
constexpr const char* principalAnswer =
    "谢谢你的提问！妆艺校长建议：先做好保湿打底，再少量多次上妆，妆效会更服帖自然。";

std::string base64Decoded(const std::string& text) {
    // Text that is not made of whole 4-character groups is refused before decoding.
    if (text.empty() || text.size() % 4 != 0)
        throw BadInput("parameter \"newPhoto\" is not Base64");
    // Every 4 characters decode to at most 3 bytes, so this buffer is large enough.
    std::string bytes(text.size() / 4 * 3, '\0');
    int length =
        EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
                        reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (length < 0)
        throw BadInput("parameter \"newPhoto\" is not Base64");
    // EVP_DecodeBlock counts padding as zero bytes, so they are cut off: a 4-character text ending
    // in one "=" decodes to 3 bytes, and 2 of them are kept.
    size_t padding = text.ends_with("==") ? 2 : text.ends_with("=") ? 1 : 0;
    bytes.resize(static_cast<size_t>(length) - padding);
    return bytes;
}

void replyMember(ApiCall& call, ServiceState& state) {
    call.replyJson(state.members.find(call.memberId())->toJson());
}

void login(ApiCall& call, ServiceState& state) {
    auto member = state.members.login(call.nonEmptyText("username"), call.nonEmptyText("password"));
    // A wrong password and an unknown user name get the same 404.
    if (!member)
        return call.replyError(404, "unknown user name or wrong password");
    // The token used for this call becomes the member's sign-in; no new token is issued.
    state.tokens.signIn(call.token(), member->id);
    call.replyJson(member->toJson());
}

void snsLogin(ApiCall& call, ServiceState& state) {
    auto type = call.nonEmptyText("snsType");
    // snsType must match one of the three names exactly, case included.
    if (type != "SinaWeibo" && type != "Tencent" && type != "Renren")
        throw BadInput("parameter \"snsType\" must be SinaWeibo, Tencent or Renren");
    auto member = state.members.snsLogin(type, call.nonEmptyText("snsUserID"), call.optionalText("nickName"),
                                         call.optionalText("userImageUrl"));
    // snsLogin returns a member rather than an optional, so an SNS login always signs the token
    // in.
    state.tokens.signIn(call.token(), member.id);
    call.replyJson(member.toJson());
}

void registerMember(ApiCall& call, ServiceState& state) {
    auto outcome = state.members.registerMember(call.text("emailAddress"), call.text("password"),
                                                call.text("nickName"), call.text("phoneNumber"));
    // Status is passed on as the store gives it; Member is added, and the token signed in, only
    // when a member was created.
    nlohmann::json reply = {{"Status", outcome.status}};
    if (outcome.member) {
        state.tokens.signIn(call.token(), outcome.member->id);
        reply["Member"] = outcome.member->toJson();
    }
    call.replyJson(reply);
}

void updatePhoto(ApiCall& call, ServiceState& state) {
    auto bytes = base64Decoded(call.nonEmptyText("newPhoto"));
    if (gfx::Image::decode(bytes).isEmpty())
        throw BadInput("parameter \"newPhoto\" holds no JPEG or PNG picture");
    // Each upload gets a new random file name under the member's folder, so an earlier picture
    // keeps its own path.
    auto path = "/media/members/" + std::to_string(call.memberId()) + "/" + RandomText::hex(6) + ".jpg";
    // The decoded bytes are kept as they arrived, a PNG included, under a .jpg path.
    state.pictures.keep(path, std::move(bytes));
    // The stored image URL is the path with "~" in front.
    state.members.setImageUrl(call.memberId(), "~" + path);
    replyMember(call, state);
}

void updateInfo(ApiCall& call, ServiceState& state) {
    // PhoneInUse gives 409, Invalid throws BadInput, and Updated answers with the refreshed member
    // record.
    switch (state.members.updateInfo(call.memberId(), call.text("nickName"), call.text("phoneNumber"))) {
    case MemberStore::InfoUpdate::PhoneInUse:
        return call.replyError(409, "the phone number belongs to another member");
    case MemberStore::InfoUpdate::Invalid:
        throw BadInput("a nickname of 1 to 32 characters or an 11-digit mobile number is needed");
    case MemberStore::InfoUpdate::Updated:
        return replyMember(call, state);
    }
}

void resetPassword(ApiCall& call, ServiceState& state) {
    auto status =
        state.members.changePassword(call.memberId(), call.text("currentPassword"), call.text("newPassword"));
    nlohmann::json reply = {{"Status", status}};
    // On success a new token is minted and bound to the member before the token of this call is
    // revoked, so the client must switch to the returned Token. Any other status leaves both
    // tokens as they were.
    if (status == "Success") {
        auto token = state.tokens.issue();
        state.tokens.signIn(token, call.memberId());
        state.tokens.revoke(call.token());
        reply["Token"] = token;
    }
    call.replyJson(reply);
}

void sendQuestion(ApiCall& call, ServiceState& state) {
    auto message = call.nonEmptyText("question");
    // The limit counts bytes, so text made of 3-byte UTF-8 characters reaches it at 666
    // characters.
    if (message.size() > 2000)
        throw BadInput("parameter \"question\" is too long");
    std::string productName;
    // productID is optional; when given, it must name a demo product, and that product's title is
    // stored with the question.
    if (auto productId = call.optionalInteger("productID")) {
        auto* product = state.demo.product(*productId);
        if (!product)
            return call.replyError(404, "no product with this id");
        productName = product->at("Title").get<std::string>();
    }
    auto now = ServiceState::now();
    // answerDelay's count is added to the current time in seconds, and the sum is stored as the
    // question's answerTime.
    auto answerTime = now + state.options.answerDelay.count();
    state.members.addQuestion(call.memberId(), Question{message, ChinaTime::minutes(now), productName,
                                                        principalAnswer, answerTime, false});
    call.replyNoContent();
}

void myQuestions(ApiCall& call, ServiceState& state) {
    auto now = ServiceState::now();
    auto result = nlohmann::json::array();
    for (auto& question : state.members.takeQuestions(call.memberId(), now)) {
        // Until answerTime has passed, the feedback and its date go out as JSON null; after that
        // both appear.
        bool answered = question.isAnswered(now);
        result.push_back(
            {{"QuestionMessage", question.message},
             {"QuestionDate", question.date},
             {"ProductName", question.productName},
             {"FeedbackMessage", answered ? nlohmann::json(question.feedback) : nlohmann::json()},
             {"FeedbackDate",
              answered ? nlohmann::json(ChinaTime::minutes(question.answerTime)) : nlohmann::json()}});
    }
    call.replyJson(result);
}

void existence(ApiRouter& router, const std::string& method, const std::string& parameter,
               std::function<bool(const std::string&)> isKnown) {
    // The handler keeps its own copies of parameter and isKnown, because the route outlives this
    // call; it answers a bare true or false.
    router.post(prefix + method, Access::Token, [parameter, isKnown](ApiCall& call) {
        call.replyJson(isKnown(call.nonEmptyText(parameter)));
    });
}

} // namespace

void MemberApi::install(ApiRouter& router, ServiceState& state) {
    std::string path = prefix;
    router.post(path + "SendQuestion", Access::Member,
                [&state](ApiCall& call) { sendQuestion(call, state); });
    router.get(path + "Login", Access::Token, [&state](ApiCall& call) { login(call, state); });
    // This route is registered with its own literal path, not one built from prefix.
    router.get("/Umbraco/api/MobileMemberApi/SNSLogin", Access::Token,
               [&state](ApiCall& call) { snsLogin(call, state); });
    router.post(path + "Logout", Access::Member, [&state](ApiCall& call) {
        state.tokens.signOut(call.token());
        call.replyJson(true);
    });
    existence(router, "IsKnownEmail", "emailAddress",
              [&state](auto& email) { return state.members.isKnownEmail(email); });
    existence(router, "IsKnownPhoneNumber", "phoneNumber",
              [&state](auto& phone) { return state.members.isKnownPhone(phone); });
    existence(router, "IsNickNameExisting", "nickName",
              [&state](auto& nickname) { return state.members.isKnownNickname(nickname); });
    router.post(path + "Register", Access::Token, [&state](ApiCall& call) { registerMember(call, state); });
    router.get(path + "GetDetail", Access::Member, [&state](ApiCall& call) { replyMember(call, state); });
    router.post(path + "ForgetPassword", Access::Token, [&state](ApiCall& call) {
        // Only checks that the address is known and replies true; nothing else happens.
        if (!state.members.isKnownEmail(call.nonEmptyText("emailAddress")))
            return call.replyError(404, "no member with this e-mail address");
        call.replyJson(true);
    });
    router.post(path + "UpdatePhoto", Access::Member, [&state](ApiCall& call) { updatePhoto(call, state); });
    router.post(path + "UpdatePersonalInfo", Access::Member,
                [&state](ApiCall& call) { updateInfo(call, state); });
    router.post(path + "ResetPassword", Access::Member,
                [&state](ApiCall& call) { resetPassword(call, state); });
    router.get(path + "GetMyQuestions", Access::Member,
               [&state](ApiCall& call) { myQuestions(call, state); });
    router.get(path + "GetMyQuestionNotification", Access::Member, [&state](ApiCall& call) {
        // The unread-answer count goes out as a bare number with a JSON content type.
        call.replyText(std::to_string(state.members.unreadAnswers(call.memberId(), ServiceState::now())),
                       "application/json; charset=utf-8");
    });
}

} // namespace standin
