#pragma once

#include "server/actions/BRVAction.h"
#include "server/data/BRVLookPageData.h"

#include <memory>
#include <string_view>

// A paged look request of the search results, asked for by one of the two result lists: the upper
// (true) or the lower. The request carries that choice under the action's flag key, so each page
// tells which list it belongs to, whatever order the replies come in.
template <typename DelegateType>
class BRVLookPageAction : public BRVAction<DelegateType> {
public:
    using Delegate = DelegateType;

protected:
    void requestPage(bool upper) {
        m_upper = upper;
        this->send();
    }

    virtual std::string_view flagKey() const = 0;
    virtual core::Dictionary upperParameters(Delegate&) = 0;
    virtual core::Dictionary lowerParameters(Delegate&) = 0;
    virtual void deliver(Delegate&, const std::shared_ptr<BRVLookPageData>& page) = 0;

private:
    core::Dictionary parameters(Delegate& delegate) override {
        return m_upper ? upperParameters(delegate) : lowerParameters(delegate);
    }
    void didBuildRequest(net::HttpRequest& request) override {
        request.userInfo().extras.set(std::string(flagKey()), m_upper ? 1 : 0);
    }
    void succeed(Delegate& delegate, const std::optional<core::Value>& json,
                 const net::HttpRequestPtr& request) override {
        // The JSON test lets only a reply through.
        const auto& upOrDown = request->userInfo().extras[flagKey()];
        deliver(delegate, BRVLookPageData::fromJSON(*json, upOrDown));
    }

    bool m_upper{true};
};
