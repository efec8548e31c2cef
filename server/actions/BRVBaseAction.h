#pragma once

#include "platform/core/Object.h"
#include "platform/core/Value.h"
#include "platform/net/HttpRequest.h"
#include "server/actions/ActionRow.h"

#include <optional>
#include <string>

// The base of every server action: the request operation, the reachability and status tests, and
// the two reply handlers. An action supplies its row of settings and what its delegate receives.
class BRVBaseAction : public core::Object {
public:
    std::string className() const override { return "BRVBaseAction"; }

    // Whether the web host is reachable; the alerting variant tells the user when it is not.
    bool isInternetWorking();
    bool isInternetWorkingNoAlert();
    // Whether the reply's status is 200 or 204, with the side effects of the other statuses.
    bool isRequestServerSuccess(const net::HttpRequestPtr& request);
    bool isRequestNoAlertServerSuccess(const net::HttpRequestPtr& request);
    virtual void cancelAllRequest() {}

    // The engine's finish and fail operations.
    void onRequestFinishResponse(net::HttpRequestPtr request);
    void onRequestFailResponse(net::HttpRequestPtr request);

    // The request this action last started, until one of its handlers has run.
    net::HttpRequestPtr m_request;

protected:
    virtual const ActionRow& row() const = 0;

    // The request operation: guard, network test, parameters, token, URL, engine call.
    void send();
    // Ends the held request with no callback and forgets it.
    void cancelHeldRequest();

    virtual core::Dictionary requestParameters() = 0;
    virtual void reportNoNetwork() = 0;
    // The status and JSON tests passed; the JSON is nullopt when the body is not JSON.
    virtual void reportReply(const std::optional<core::Value>& json, const net::HttpRequestPtr& request) = 0;
    // The fail callback of the delegate.
    virtual void reportFailure() = 0;
    // The status test failed; most actions report their fail callback.
    virtual void reportStatusFailure(const net::HttpRequestPtr&) { reportFailure(); }
    // The request failed (no answer, time-out, 401); most actions report their fail callback.
    virtual void reportRequestFailure(const net::HttpRequestPtr&) { reportFailure(); }

    // Answers a status of the action's own (such as a 404) before the status test; true when it did.
    virtual bool answeredOwnStatus(const net::HttpRequestPtr&) { return false; }
    // The URL of the request; the hand-built GET writes its own.
    virtual std::string requestURL();
    // Runs after the engine built (and, for a GET, started) the request.
    virtual void didBuildRequest(net::HttpRequest&) {}
    // The token request never starts a further token request from its own status test.
    virtual bool renewsTokenOnStatus() const { return true; }

private:
    bool passesStatusTest(const net::HttpRequestPtr& request, bool alerting);
    bool passesJSONTest(const std::optional<core::Value>& json) const;
    // The reply of a request whose status passed: to the delegate, or reported as unreadable.
    void reportBody(const net::HttpRequestPtr& request);
    net::HttpRequestPtr startRequest(const core::Dictionary& parameters);
};
