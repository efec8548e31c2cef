/*
 * Builds a request's transfer order from its URL, method, headers and form fields, hands it to the
 * shared transport and carries the reply through timeout retries and redirects until it ends.
 * Asynchronous starts run through the main loop. Each transfer gets a fresh id, and the
 * transport's completion is posted back to the main loop. receive then drops any result whose id
 * is no longer current. Synchronous starts loop over perform on the calling thread under the same
 * rules in prepareNextTransfer. Both paths finish with end, which stores the reply, then
 * notifyDelegate.
 */
#include "platform/net/HttpRequest.h"

#include "platform/core/MainLoop.h"
#include "platform/core/Utf8.h"
#include "platform/net/CurlTransport.h"
#include "platform/net/UrlEncoding.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <mutex>
#include <random>
#include <strings.h>
#include <unicode/ucnv.h>
#include <utility>

namespace net {

namespace {

// Counts followed redirects only: after ten have been followed, the eleventh redirect reply is not
// followed and becomes the request's final reply.
constexpr int maximumRedirects = 10;

std::atomic<uint64_t> lastRequestId{0};
// Pre-incremented, so the first transfer gets id 1 and 0 can mean "no transfer" in
// m_currentTransfer.
std::atomic<TransferId> lastTransferId{0};

std::mutex transportMutex;
// A function-local static, read and written only under transportMutex; it stays null until a
// request needs a transport.
std::shared_ptr<Transport>& installedTransport() {
    static std::shared_ptr<Transport> transport;
    return transport;
}

// Creates the libcurl transport on first use, or after endTransfers or setTransport(nullptr)
// cleared it, so every request gets a transport.
std::shared_ptr<Transport> currentTransport() {
    std::lock_guard lock(transportMutex);
    auto& transport = installedTransport();
    if (!transport)
        transport = std::make_shared<CurlTransport>();
    return transport;
}

// Names compare without regard to case: "content-type" matches "Content-Type".
bool sameName(const std::string& a, const std::string& b) {
    return strcasecmp(a.c_str(), b.c_str()) == 0;
}

// A random 64-bit number after a fixed prefix, which makes it unlikely that the separator also
// occurs in the field values or file data.
std::string makeBoundary() {
    std::random_device device;
    std::mt19937_64 generator(device());
    return "----BoundaryBRV" + std::to_string(generator());
}

// Lowercases the whole value, takes what follows "charset=" up to the next ";" and strips quotes
// and spaces. For example, "text/html; Charset=\"ISO-8859-1\"" gives "iso-8859-1". With no charset
// parameter the result is empty.
std::string declaredCharset(std::string contentType) {
    std::transform(contentType.begin(), contentType.end(), contentType.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    auto position = contentType.find("charset=");
    if (position == std::string::npos)
        return {};
    std::string charset = contentType.substr(position + 8);
    charset = charset.substr(0, charset.find(';'));
    std::erase_if(charset, [](char c) { return c == '"' || c == '\'' || c == ' '; });
    return charset;
}

// The output buffer allows four bytes per input byte plus four. When ICU reports a failure, such
// as an unknown charset, the bytes come back unchanged.
std::string convertToUTF8(const std::string& bytes, const std::string& charset) {
    UErrorCode status = U_ZERO_ERROR;
    std::string converted(bytes.size() * 4 + 4, '\0');
    int32_t length =
        ucnv_convert("UTF-8", charset.c_str(), converted.data(), static_cast<int32_t>(converted.size()),
                     bytes.data(), static_cast<int32_t>(bytes.size()), &status);
    if (U_FAILURE(status))
        return bytes;
    converted.resize(static_cast<size_t>(length));
    return converted;
}

} // namespace

HttpRequestPtr HttpRequest::create(std::string url) {
    return HttpRequestPtr(new HttpRequest(std::move(url)));
}

HttpRequest::HttpRequest(std::string url) : m_url(std::move(url)), m_requestId(++lastRequestId) {}

void HttpRequest::setTransport(std::shared_ptr<Transport> transport) {
    std::lock_guard lock(transportMutex);
    installedTransport() = std::move(transport);
}

// Takes the transport out under the lock but stops it after releasing the lock, so a request that
// asks for a transport meanwhile is not held up and gets a new one.
void HttpRequest::endTransfers() {
    std::shared_ptr<Transport> ended;
    {
        std::lock_guard lock(transportMutex);
        ended = std::exchange(installedTransport(), nullptr);
    }
    if (ended)
        ended->stop();
}

std::string HttpRequest::method() const {
    if (m_method)
        return *m_method;
    return m_postValues.empty() && !m_file ? "GET" : "POST";
}

void HttpRequest::addHeader(const std::string& name, std::string value) {
    // The first header with a matching name is overwritten in place, keeping its position.
    for (auto& header : m_headers) {
        if (sameName(header.first, name)) {
            header.second = std::move(value);
            return;
        }
    }
    m_headers.emplace_back(name, std::move(value));
}

void HttpRequest::addPostValue(std::string key, std::string value) {
    m_postValues.emplace_back(core::validUTF8(key), core::validUTF8(value));
}

std::optional<std::string> HttpRequest::responseHeader(const std::string& name) const {
    // When a reply repeats a name, the first matching header wins.
    for (const auto& header : m_reply.headers) {
        if (sameName(header.first, name))
            return header.second;
    }
    return std::nullopt;
}

std::string HttpRequest::responseText() const {
    // A missing Content-Type, or one naming UTF-8, returns the body as received.
    std::string charset = declaredCharset(responseHeader("Content-Type").value_or(""));
    if (charset.empty() || sameName(charset, "utf-8") || sameName(charset, "utf8"))
        return m_reply.body;
    return convertToUTF8(m_reply.body, charset);
}

std::string HttpRequest::contentType() const {
    if (m_file)
        return "multipart/form-data; boundary=" + m_boundary;
    if (!m_postValues.empty())
        return "application/x-www-form-urlencoded; charset=utf-8";
    return {};
}

std::string HttpRequest::body() const {
    std::string body;
    // Multipart: one part per form field in the order added, then the file part, then the closing
    // boundary with its trailing "--".
    if (m_file) {
        for (const auto& [key, value] : m_postValues) {
            body += "--" + m_boundary + "\r\nContent-Disposition: form-data; name=\"" + key + "\"\r\n\r\n" +
                    value + "\r\n";
        }
        body += "--" + m_boundary + "\r\nContent-Disposition: form-data; name=\"" + m_file->name +
                "\"; filename=\"" + m_file->fileName + "\"\r\nContent-Type: " + m_file->contentType +
                "\r\n\r\n" + m_file->data + "\r\n--" + m_boundary + "--\r\n";
        return body;
    }
    // URL-encoded: the fields (a, "x y") and (b, "1") give "a=x%20y&b=1".
    for (const auto& [key, value] : m_postValues) {
        if (!body.empty())
            body += '&';
        body += percentEscape(key) + '=' + percentEscape(value);
    }
    return body;
}

TransferOrder HttpRequest::order() const {
    TransferOrder order;
    order.method = method();
    order.url = m_url;
    order.headers = m_headers;
    // GET and HEAD never carry a body or a generated Content-Type, even when fields were added and
    // setMethod("GET") was called.
    if (order.method != "GET" && order.method != "HEAD") {
        std::string type = contentType();
        bool typeGiven = std::any_of(m_headers.begin(), m_headers.end(), [](const Header& header) {
            return sameName(header.first, "Content-Type");
        });
        // A Content-Type set by the caller wins over the generated one; none is added when there
        // are no fields and no file.
        if (!type.empty() && !typeGiven)
            order.headers.emplace_back("Content-Type", type);
        order.body = body();
    }
    order.timeoutSeconds = m_timeoutSeconds;
    order.keepAlive = m_keepAlive;
    order.allowCompressedReply = m_allowCompressedReply;
    return order;
}

void HttpRequest::startAsynchronous() {
    if (m_started)
        return;
    m_started = true;
    // The boundary is fixed once, before the first order, so retries and redirects reuse the same
    // one that body() writes.
    if (m_file && m_boundary.empty())
        m_boundary = makeBoundary();
    // The posted task holds the request strongly, so it survives even if the caller drops it right
    // after starting.
    core::MainLoop::main().post([self = shared_from_this()] {
        self->m_retriesLeft = self->m_retriesOnTimeout;
        self->sendNextTransfer();
    });
}

void HttpRequest::sendNextTransfer() {
    if (m_ended)
        return;
    // Stored so that cancel aborts on the transport that began the transfer, even if another one
    // is installed later.
    m_transport = currentTransport();
    // Each retry or redirect gets a new id, so a late result from an earlier transfer fails the
    // check in receive.
    TransferId id = ++lastTransferId;
    m_currentTransfer = id;
    // The transfer's strong hold on the request; receive and cancel release it.
    m_selfWhileSending = shared_from_this();
    // The completion holds the request weakly, so the worker thread never drops its last reference.
    m_transport->begin(id, order(), [weakSelf = weak_from_this(), id](TransferResult result) {
        core::MainLoop::main().post([weakSelf, id, result = std::move(result)]() mutable {
            if (auto self = weakSelf.lock())
                self->receive(id, std::move(result));
        });
    });
}

void HttpRequest::receive(TransferId id, TransferResult result) {
    // Drops results that arrive after the request ended, or that belong to a transfer other than
    // the current one.
    if (m_ended || id != m_currentTransfer)
        return;
    m_currentTransfer = 0;
    // Keeps the request alive through end and the delegate call, even if this was its last
    // reference. It is released on return; if another transfer follows, sendNextTransfer has
    // already set a new hold by then.
    auto stayAlive = std::move(m_selfWhileSending);
    if (prepareNextTransfer(result)) {
        sendNextTransfer();
        return;
    }
    end(std::move(result));
    notifyDelegate();
}

void HttpRequest::startSynchronous() {
    if (m_started)
        return;
    m_started = true;
    if (m_file && m_boundary.empty())
        m_boundary = makeBoundary();
    m_retriesLeft = m_retriesOnTimeout;
    // Holds the request for the whole blocking loop and the delegate call.
    auto self = shared_from_this();
    auto transport = currentTransport();
    TransferResult result;
    // Each pass builds a fresh order, so a redirect's new URL and any switch to GET take effect.
    do {
        result = transport->perform(order());
    } while (prepareNextTransfer(result));
    end(std::move(result));
    notifyDelegate();
}

bool HttpRequest::prepareNextTransfer(const TransferResult& result) {
    // Timeouts are checked first and use up m_retriesLeft, which is not reset by redirects. With
    // retriesOnTimeout 2, the first two timeouts of the whole request are retried and the third
    // ends it; any other result goes to redirect handling.
    if (result.error == HttpError::TimedOut && m_retriesLeft > 0) {
        --m_retriesLeft;
        return true;
    }
    return followRedirect(result);
}

bool HttpRequest::followRedirect(const TransferResult& result) {
    // Only a 3xx reply with a resolved Location is followed, and only while fewer than
    // maximumRedirects have been followed.
    if (result.redirectURL.empty() || result.statusCode < 300 || result.statusCode > 399 ||
        m_redirects >= maximumRedirects)
        return false;
    auto delegate = m_delegate.lock();
    // A delegate that refuses leaves the redirect reply as the final result; without a delegate
    // every qualifying redirect is followed.
    if (delegate && !delegate->requestShouldRedirect(shared_from_this(), result.redirectURL))
        return false;
    ++m_redirects;
    m_url = result.redirectURL;
    // 307 and 308 keep the method and body. Any other 3xx turns a request that is neither GET nor
    // HEAD into a GET and drops its fields and file, so the next order has no body.
    bool keepsMethod = result.statusCode == 307 || result.statusCode == 308;
    if (!keepsMethod && method() != "GET" && method() != "HEAD") {
        m_method = "GET";
        m_postValues.clear();
        m_file.reset();
    }
    return true;
}

void HttpRequest::end(TransferResult result) {
    m_ended = true;
    m_reply = std::move(result);
}

void HttpRequest::notifyDelegate() {
    auto delegate = m_delegate.lock();
    if (!delegate)
        return;
    // A 401 reply takes the failed path even without a transport error, as does every error,
    // Cancelled included.
    if (m_reply.error == HttpError::None && m_reply.statusCode != 401)
        delegate->requestFinished(shared_from_this());
    else
        delegate->requestFailed(shared_from_this());
}

void HttpRequest::cancel() {
    if (m_ended)
        return;
    // Aborting first means the transport never runs this transfer's completion. If no transfer has
    // begun yet, as when the posted start has not run, the m_ended flag set below makes
    // sendNextTransfer return at once.
    if (m_currentTransfer != 0 && m_transport)
        m_transport->abort(m_currentTransfer);
    m_currentTransfer = 0;
    auto stayAlive = std::move(m_selfWhileSending);
    TransferResult cancelled;
    cancelled.error = HttpError::Cancelled;
    end(std::move(cancelled));
    // The delegate is told in a later main-loop turn, never from inside cancel, and the posted
    // task holds the request until then.
    core::MainLoop::main().post([self = shared_from_this()] { self->notifyDelegate(); });
}

void HttpRequest::clearDelegatesAndCancel() {
    // Because the delegate is gone before cancel runs, the notification that cancel posts finds
    // none and calls nothing.
    m_delegate.reset();
    cancel();
}

} // namespace net
