/*
 * Turns a Weibo post's HTTP status and body into a success flag, an alert message and a log
 * summary. The network-specific error lookup feeds read, which applies its checks in a fixed
 * order: a body that is not a JSON object, then the network's error code, then a non-2xx status,
 * then a Tencent reply lacking "errcode". Success is reached only after all of them pass.
 */
#include "member/WeiboShareReply.h"

#include "platform/core/Value.h"
#include "server/status/JRTStringUtility.h"

namespace {

const char* const notJSONMessage = "网络连接失败，请稍后再试";
const char* const statusMessage = "网络连接异常，请稍后再试";

// The network's error in a reply object: its code as text ("" for none) and its message.
struct NetworkError {
    std::string code;
    std::string message;
};

// Tencent reports a code only when "errcode" is present and non-zero, so {"errcode":0} counts as
// no error.
NetworkError networkError(bool isSina, const core::Dictionary& reply) {
    if (isSina)
        return {safeStringFromObject(reply.get("error_code")).description(),
                safeStringFromObject(reply.get("error")).description()};
    const auto& code = reply.get("errcode");
    bool failed = !code.isMissing() && code.intValue() != 0;
    return {failed ? code.description() : "", safeStringFromObject(reply.get("msg")).description()};
}

} // namespace

WeiboShareReply WeiboShareReply::read(bool isSina, int statusCode, std::string_view body) {
    WeiboShareReply reply;
    reply.summary = "HTTP " + std::to_string(statusCode);
    auto parsed = core::Value::fromJSON(body);
    const core::Dictionary* object = parsed ? parsed->dictionary() : nullptr;
    // Status 204 counts as success, but 300 and 199 do not.
    bool successStatus = statusCode >= 200 && statusCode < 300;
    if (!object) {
        reply.message = successStatus ? notJSONMessage : statusMessage;
        return reply;
    }
    auto error = networkError(isSina, *object);
    // A network error code outranks the status: Tencent status 200 with {"errcode":36,"msg":"x"}
    // gives the summary "HTTP 200, errcode 36" and the message "x".
    if (!error.code.empty()) {
        reply.summary += (isSina ? ", error_code " : ", errcode ") + error.code;
        reply.message = error.message.empty() ? statusMessage : error.message;
        return reply;
    }
    if (!successStatus) {
        reply.message = statusMessage;
        return reply;
    }
    // A Tencent object without "errcode" gets the same text as a body that is not JSON.
    if (!isSina && object->get("errcode").isMissing()) {
        reply.message = notJSONMessage;
        return reply;
    }
    reply.succeeded = true;
    return reply;
}
