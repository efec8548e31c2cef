#pragma once

#include "platform/core/Object.h"
#include "platform/core/Selector.h"
#include "platform/core/Value.h"
#include "platform/net/HttpRequest.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Turns a URL and parameters into an HTTP request with the fixed headers, keeps it while it runs,
// and hands it to the target's finish or fail operation on the main loop.
class JRTHttpEngine : public core::Object, public net::HttpRequestDelegate {
public:
    using Action = core::Selector<net::HttpRequestPtr>;

    static std::shared_ptr<JRTHttpEngine> engineWithHeaderParams(net::Headers header);
    static std::shared_ptr<JRTHttpEngine> init();

    // The build operations only build a request: it is kept among the live requests with its target and
    // operations, and sends nothing until the caller starts it.

    // A POST form with the HTTP client's own settings.
    net::HttpRequestPtr buildRequestPostParams(const std::string& url, const core::Dictionary* params,
                                               core::ObjectPtr object, Action finishedAction,
                                               Action failedAction);
    // A GET of the URL as given, with the HTTP client's own settings.
    net::HttpRequestPtr buildRequestGetParams(const std::string& url, core::ObjectPtr object,
                                              Action finishedAction, Action failedAction);
    // A POST form with the engine's settings.
    net::HttpRequestPtr buildDefaultRequest(const std::string& url, const core::Dictionary* params,
                                            core::ObjectPtr object, Action finishedAction,
                                            Action failedAction);
    // The URL followed by the query of the parameters, each key and value escaped on its own; no request.
    std::string buildGetParamList(const std::string& url, const core::Dictionary* params) const;

    // The start operations build the request with the engine's settings (a GET of the URL and the
    // parameters' query, or a POST form) and start it. The asynchronous ones return at once, and the finish
    // or fail operation runs in a later main-loop turn; the synchronous ones block until it has run.
    net::HttpRequestPtr startDefaultAsynchronousRequestGetParams(const std::string& url,
                                                                 const core::Dictionary* params,
                                                                 core::ObjectPtr object,
                                                                 Action finishedAction, Action failedAction);
    net::HttpRequestPtr startDefaultSynchronousRequestGetParams(const std::string& url,
                                                                const core::Dictionary* params,
                                                                core::ObjectPtr object, Action finishedAction,
                                                                Action failedAction);
    // The POST starts give the request's id.
    uint64_t startDefaultAsynchronousRequestPostParams(const std::string& url, const core::Dictionary* params,
                                                       core::ObjectPtr object, Action finishedAction,
                                                       Action failedAction);
    uint64_t startDefaultSynchronousRequestPostParams(const std::string& url, const core::Dictionary* params,
                                                      core::ObjectPtr object, Action finishedAction,
                                                      Action failedAction);

    void setupDefaultConfig(net::HttpRequest& request) const;
    void fillupHeaderParams(net::HttpRequest& request) const;
    void fillupPostParams(net::HttpRequest& request, const core::Dictionary* params) const;

    void addRequest(net::HttpRequestPtr request);
    void removeRequest(const net::HttpRequestPtr& request);
    net::HttpRequestPtr findRequestByRequestID(uint64_t requestId) const;
    // The request's fail operation is called in a later turn.
    void cancelRequestByID(uint64_t requestId);
    // Ends every live request with no callback, and forgets them.
    void cancelAllRequest();

    void requestFinished(const net::HttpRequestPtr& request) override;
    void requestFailed(const net::HttpRequestPtr& request) override;

    double m_timeInterval_timeout() const { return m_timeout; }
    void setM_timeInterval_timeout(double seconds) { m_timeout = seconds; }
    int32_t m_int_numberOfTimesToRetryOnTimeout() const { return m_retries; }
    void setM_int_numberOfTimesToRetryOnTimeout(int32_t retries) { m_retries = retries; }
    bool m_bool_allowCompressedResponse() const { return m_allowCompressed; }
    void setM_bool_allowCompressedResponse(bool allow) { m_allowCompressed = allow; }
    const net::Headers& m_dict_header() const { return m_header; }
    void setM_dict_header(net::Headers header) { m_header = std::move(header); }
    const std::vector<net::HttpRequestPtr>& m_mutArray_request() const { return m_requests; }
    void setM_mutArray_request(std::vector<net::HttpRequestPtr> requests) {
        m_requests = std::move(requests);
    }

private:
    JRTHttpEngine();

    net::HttpRequestPtr buildRequest(const std::string& url, core::ObjectPtr object, Action finishedAction,
                                     Action failedAction);
    // A GET of the URL and the parameters' query, with the engine's settings; not started.
    net::HttpRequestPtr buildDefaultGetRequest(const std::string& url, const core::Dictionary* params,
                                               core::ObjectPtr object, Action finishedAction,
                                               Action failedAction);
    void deliver(const net::HttpRequestPtr& request, bool finished);

    std::atomic<double> m_timeout{0};
    std::atomic<int32_t> m_retries{0};
    std::atomic<bool> m_allowCompressed{true};
    net::Headers m_header;
    std::vector<net::HttpRequestPtr> m_requests;
};
