#pragma once

#include "platform/net/CurlLibrary.h"
#include "platform/net/Transport.h"

#include <memory>
#include <string>

namespace net {

// One libcurl easy handle set up for a TransferOrder, collecting its reply.
class CurlTransfer {
public:
    CurlTransfer(const CurlLibrary& curl, TransferOrder order);
    ~CurlTransfer();
    CurlTransfer(const CurlTransfer&) = delete;
    CurlTransfer& operator=(const CurlTransfer&) = delete;

    CURL* handle() const { return m_handle; }
    TransferResult result(CURLcode code);

private:
    static size_t receiveBody(char* data, size_t size, size_t count, void* transfer);
    static size_t receiveHeader(char* data, size_t size, size_t count, void* transfer);

    const CurlLibrary& m_curl;
    TransferOrder m_order;
    CURL* m_handle;
    curl_slist* m_headerList{nullptr};
    // The authorities that replace the system's while the handle lives (TlsTrust).
    std::shared_ptr<const std::string> m_trustedBundle;
    TransferResult m_result;
};

} // namespace net
