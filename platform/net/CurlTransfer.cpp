/*
 * Turns a TransferOrder into a configured libcurl easy handle and gathers its reply. The
 * constructor sets the address, protocols, trust, callbacks, timeout, connection reuse, headers
 * and method. While the handle runs, libcurl calls receiveBody and receiveHeader with this object
 * as their data pointer. result() then folds the finishing code and the handle's counters into a
 * TransferResult. The handle, header list, order and bundle live until the destructor, so the
 * object must outlive every use of its handle.
 */
#include "platform/net/CurlTransfer.h"

#include "platform/net/TlsTrust.h"

#include <cmath>
#include <string_view>

namespace net {

namespace {

// Only a time-out is told apart; every other libcurl failure reads as no connection.
HttpError errorOf(CURLcode code) {
    switch (code) {
    case CURLE_OK:
        return HttpError::None;
    case CURLE_OPERATION_TIMEDOUT:
        return HttpError::TimedOut;
    default:
        return HttpError::NoConnection;
    }
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Strips spaces, tabs and line ends from both ends, so the header line "Name:  value\r\n" yields
// "Name" and "value".
std::string trimmed(std::string_view text) {
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return std::string(text);
}

} // namespace

CurlTransfer::CurlTransfer(const CurlLibrary& curl, TransferOrder order)
    : m_curl(curl), m_order(std::move(order)), m_handle(curl.easyInit()) {
    m_curl.easySetopt(m_handle, CURLOPT_URL, m_order.url.c_str());
    // Keeps libcurl from using signals, which matters because transfers run on threads other than
    // the main one.
    m_curl.easySetopt(m_handle, CURLOPT_NOSIGNAL, 1L);
    // An HTTP client: no other scheme, in the address or in a redirect, ever reaches a file or a shell.
    m_curl.easySetopt(m_handle, CURLOPT_PROTOCOLS_STR, "http,https");
    m_curl.easySetopt(m_handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    if ((m_trustedBundle = TlsTrust::extraBundle())) {
        // With CURL_BLOB_NOCOPY libcurl reads the bundle in place, which is why m_trustedBundle
        // holds the shared string for the handle's whole life.
        curl_blob blob{const_cast<char*>(m_trustedBundle->data()), m_trustedBundle->size(), CURL_BLOB_NOCOPY};
        m_curl.easySetopt(m_handle, CURLOPT_CAINFO_BLOB, &blob);
    }
    m_curl.easySetopt(m_handle, CURLOPT_WRITEFUNCTION, &CurlTransfer::receiveBody);
    m_curl.easySetopt(m_handle, CURLOPT_WRITEDATA, this);
    m_curl.easySetopt(m_handle, CURLOPT_HEADERFUNCTION, &CurlTransfer::receiveHeader);
    m_curl.easySetopt(m_handle, CURLOPT_HEADERDATA, this);
    // Rounded to whole milliseconds: 2.5 s gives 2500. Zero, a negative value or anything under
    // half a millisecond rounds to 0 or below and sets no limit.
    auto timeoutMs = static_cast<long>(std::lround(m_order.timeoutSeconds * 1000));
    if (timeoutMs > 0)
        m_curl.easySetopt(m_handle, CURLOPT_TIMEOUT_MS, timeoutMs);
    // Without keep-alive the connection is neither taken from libcurl's cache nor left in it.
    if (!m_order.keepAlive) {
        m_curl.easySetopt(m_handle, CURLOPT_FORBID_REUSE, 1L);
        m_curl.easySetopt(m_handle, CURLOPT_FRESH_CONNECT, 1L);
    }
    // An empty string asks for every encoding this libcurl supports, and libcurl decodes the reply
    // itself.
    if (m_order.allowCompressedReply)
        m_curl.easySetopt(m_handle, CURLOPT_ACCEPT_ENCODING, "");
    for (const auto& [name, value] : m_order.headers)
        m_headerList = m_curl.slistAppend(m_headerList, (name + ": " + value).c_str());
    // libcurl would otherwise add "Expect: 100-continue" to larger bodies and wait for the answer.
    m_headerList = m_curl.slistAppend(m_headerList, "Expect:");
    m_curl.easySetopt(m_handle, CURLOPT_HTTPHEADER, m_headerList);
    // GET and HEAD send no body. Any other method sends m_order.body with an explicit size, so
    // bytes after a zero byte are kept. The body pointer points into m_order, which lives as long
    // as the handle.
    if (m_order.method == "GET") {
        m_curl.easySetopt(m_handle, CURLOPT_HTTPGET, 1L);
    } else if (m_order.method == "HEAD") {
        m_curl.easySetopt(m_handle, CURLOPT_NOBODY, 1L);
    } else {
        if (m_order.method != "POST")
            m_curl.easySetopt(m_handle, CURLOPT_CUSTOMREQUEST, m_order.method.c_str());
        m_curl.easySetopt(m_handle, CURLOPT_POSTFIELDSIZE_LARGE,
                          static_cast<curl_off_t>(m_order.body.size()));
        m_curl.easySetopt(m_handle, CURLOPT_POSTFIELDS, m_order.body.c_str());
    }
}

CurlTransfer::~CurlTransfer() {
    m_curl.easyCleanup(m_handle);
    m_curl.slistFreeAll(m_headerList);
}

size_t CurlTransfer::receiveBody(char* data, size_t size, size_t count, void* transfer) {
    // Appends all size * count bytes. Returning exactly that count tells libcurl everything was
    // taken; any other value would abort the transfer.
    static_cast<CurlTransfer*>(transfer)->m_result.body.append(data, size * count);
    return size * count;
}

size_t CurlTransfer::receiveHeader(char* data, size_t size, size_t count, void* transfer) {
    auto& result = static_cast<CurlTransfer*>(transfer)->m_result;
    std::string_view line(data, size * count);
    // Status lines and the blank line that ends the headers also arrive here; the blank line has
    // no colon and is dropped below.
    if (line.starts_with("HTTP/")) {
        result.headers.clear(); // a new response begins (after "100 Continue", say)
        return size * count;
    }
    auto colon = line.find(':');
    if (colon != std::string_view::npos)
        result.headers.emplace_back(trimmed(line.substr(0, colon)), trimmed(line.substr(colon + 1)));
    return size * count;
}

// Meant for once, after the handle finished, since m_result is moved out. bytesSent is the
// request's header size plus the uploaded body, and bytesRead is the reply's header size plus its
// body. A reply that never came leaves status 0.
TransferResult CurlTransfer::result(CURLcode code) {
    m_result.error = errorOf(code);
    long status = 0;
    m_curl.easyGetinfo(m_handle, CURLINFO_RESPONSE_CODE, &status);
    m_result.statusCode = static_cast<int>(status);
    char* redirect = nullptr;
    if (m_curl.easyGetinfo(m_handle, CURLINFO_REDIRECT_URL, &redirect) == CURLE_OK && redirect)
        m_result.redirectURL = redirect;
    curl_off_t uploaded = 0;
    curl_off_t downloaded = 0;
    long requestSize = 0;
    long headerSize = 0;
    m_curl.easyGetinfo(m_handle, CURLINFO_SIZE_UPLOAD_T, &uploaded);
    m_curl.easyGetinfo(m_handle, CURLINFO_SIZE_DOWNLOAD_T, &downloaded);
    m_curl.easyGetinfo(m_handle, CURLINFO_REQUEST_SIZE, &requestSize);
    m_curl.easyGetinfo(m_handle, CURLINFO_HEADER_SIZE, &headerSize);
    m_result.bytesSent = requestSize + uploaded;
    m_result.bytesRead = headerSize + downloaded;
    return std::move(m_result);
}

} // namespace net
