#include "server/actions/BRVValidateTokenAction.h"

#include "server/engine/BRVDataWorld.h"

const ActionRow& BRVValidateTokenAction::row() const {
    static constexpr ActionRow settings{
        .path = "/umbraco/api/MobileGeneralApi/ValidateToken",
        .statusTest = Check::None,
    };
    return settings;
}

void BRVValidateTokenAction::succeed(Delegate& delegate, const std::optional<core::Value>&,
                                     const net::HttpRequestPtr& request) {
    if (core::Value(request->responseText()).boolValue())
        delegate.onResponseValidateTokenSuccess();
    else
        delegate.onResponseValidateTokenTimeOut();
}

void BRVValidateTokenAction::cancelAllRequest() {
    BRVBaseAction::cancelAllRequest();
    m_delegate.reset();
    if (!m_request)
        return;
    m_request->clearDelegatesAndCancel();
    BRVDataWorld::shareData()->httpEngineBRV()->removeRequest(m_request);
    m_request = nullptr;
}
