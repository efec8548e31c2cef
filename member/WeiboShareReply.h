#pragma once

#include <string>
#include <string_view>

// What the reply to a Weibo picture post says. A post succeeded only on a 2xx reply that is a JSON object
// without the network's error: no "error_code" from Sina Weibo, an "errcode" of 0 from Tencent Weibo.
struct WeiboShareReply {
    bool succeeded{false};
    // The alert's text of a failure: the network's own message ("error" of Sina, "msg" of Tencent) when it
    // sent one, else the standard network text.
    std::string message;
    // For the log, which never carries the body: the status and the network's error code, if any.
    std::string summary;

    static WeiboShareReply read(bool isSina, int statusCode, std::string_view body);
};
