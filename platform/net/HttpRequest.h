#pragma once

#include "platform/core/Object.h"
#include "platform/core/Selector.h"
#include "platform/core/Value.h"
#include "platform/net/Transport.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace net {

class HttpRequest;
using HttpRequestPtr = std::shared_ptr<HttpRequest>;

// What a caller attaches to a request and reads back in its callback.
struct UserInfo {
    core::ObjectPtr object;
    core::Selector<HttpRequestPtr> finishedAction;
    core::Selector<HttpRequestPtr> failedAction;
    core::Dictionary extras;
};

// The one file of a multipart POST.
struct FileField {
    std::string name;
    std::string fileName;
    std::string contentType;
    std::string data;
};

// Told how a request ended, on the main loop. Held weakly by the request.
class HttpRequestDelegate {
public:
    virtual ~HttpRequestDelegate() = default;
    virtual void requestFinished(const HttpRequestPtr&) {}
    virtual void requestFailed(const HttpRequestPtr&) {}
    // Asked before each redirect is followed; refusing ends the request with the redirect reply.
    virtual bool requestShouldRedirect(const HttpRequestPtr&, const std::string& /*url*/) { return true; }
};

// An HTTP request and, once it ended, its reply. A 401 reply ends on the failed path; every other
// status ends on the finished path. Used from the main thread.
class HttpRequest : public std::enable_shared_from_this<HttpRequest> {
public:
    static HttpRequestPtr create(std::string url);

    // The transport every request uses; tests replace it. Null restores the libcurl one.
    static void setTransport(std::shared_ptr<Transport> transport);
    // Stops the transport's background work before the process ends, so no worker thread outlives main:
    // exchanges in flight are dropped without a word. A later request starts a fresh transport.
    static void endTransfers();

    const std::string& url() const { return m_url; }
    void setURL(std::string url) { m_url = std::move(url); }
    // "GET" until set, or "POST" once form fields or a file are added.
    std::string method() const;
    void setMethod(std::string method) { m_method = std::move(method); }

    const Headers& headers() const { return m_headers; }
    // Replaces a header of the same name (case-insensitive) or appends a new one.
    void addHeader(const std::string& name, std::string value);

    // Form fields, in the order added. With a file the body is multipart, else a URL-encoded form. Bytes
    // that are not UTF-8 are sent as U+FFFD.
    void addPostValue(std::string key, std::string value);
    const Headers& postValues() const { return m_postValues; }
    void setFile(FileField file) { m_file = std::move(file); }

    UserInfo& userInfo() { return m_userInfo; }
    void setUserInfo(UserInfo info) { m_userInfo = std::move(info); }

    double timeoutSeconds() const { return m_timeoutSeconds; }
    void setTimeoutSeconds(double seconds) { m_timeoutSeconds = seconds; }
    bool keepsAlive() const { return m_keepAlive; }
    void setKeepsAlive(bool keepAlive) { m_keepAlive = keepAlive; }
    int retriesOnTimeout() const { return m_retriesOnTimeout; }
    void setRetriesOnTimeout(int retries) { m_retriesOnTimeout = retries; }
    bool allowsCompressedReply() const { return m_allowCompressedReply; }
    void setAllowsCompressedReply(bool allow) { m_allowCompressedReply = allow; }

    uint64_t requestId() const { return m_requestId; }
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    void setDelegate(std::weak_ptr<HttpRequestDelegate> delegate) { m_delegate = std::move(delegate); }

    // Returns at once; the transfer starts in a later main-loop turn, with the settings of that moment.
    void startAsynchronous();
    // Blocks the calling thread until the request ended and its callback ran.
    void startSynchronous();
    // Ends the request; the failed callback runs in a later turn, with error Cancelled.
    void cancel();
    // Ends the request with no callback at all.
    void clearDelegatesAndCancel();

    bool isFinished() const { return m_ended; }
    HttpError error() const { return m_reply.error; }
    int statusCode() const { return m_reply.statusCode; }
    const Headers& responseHeaders() const { return m_reply.headers; }
    std::optional<std::string> responseHeader(const std::string& name) const;
    const std::string& responseData() const { return m_reply.body; }
    // The body decoded by the declared charset; UTF-8 when none is declared.
    std::string responseText() const;
    int64_t bytesSent() const { return m_reply.bytesSent; }
    int64_t bytesRead() const { return m_reply.bytesRead; }

    // The body as sent: a URL-encoded form, a multipart body, or empty.
    std::string body() const;

private:
    explicit HttpRequest(std::string url);

    TransferOrder order() const;
    std::string contentType() const;
    void sendNextTransfer();
    void receive(TransferId id, TransferResult result);
    bool prepareNextTransfer(const TransferResult& result);
    bool followRedirect(const TransferResult& result);
    void end(TransferResult result);
    void notifyDelegate();

    std::string m_url;
    std::optional<std::string> m_method;
    Headers m_headers;
    Headers m_postValues;
    std::optional<FileField> m_file;
    std::string m_boundary;
    UserInfo m_userInfo;
    double m_timeoutSeconds{10};
    bool m_keepAlive{true};
    int m_retriesOnTimeout{0};
    bool m_allowCompressedReply{true};
    uint64_t m_requestId;
    int m_tag{0};
    std::weak_ptr<HttpRequestDelegate> m_delegate;

    std::shared_ptr<Transport> m_transport;
    // Keeps the request alive while a transfer runs; only the main thread sets or clears it.
    HttpRequestPtr m_selfWhileSending;
    TransferId m_currentTransfer{0};
    int m_retriesLeft{0};
    int m_redirects{0};
    bool m_started{false};
    bool m_ended{false};
    TransferResult m_reply;
};

} // namespace net
