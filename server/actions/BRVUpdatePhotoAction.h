#pragma once

#include "server/actions/BRVAction.h"
#include "server/data/BRVMemberData.h"

class BRVUpdatePhotoActionDelegate {
public:
    virtual ~BRVUpdatePhotoActionDelegate() = default;
    // "newPhoto": the Base64 text of the member's JPEG photo.
    virtual core::Dictionary onRequestUpdatePhotoAction() = 0;
    virtual void onResponseUpdatePhotoSuccess(const std::shared_ptr<BRVMemberData>& /*member*/) {}
    virtual void onResponseUpdatePhotoFail() {}
    virtual void onResponseUpdatePhotoNoNetFail() {}
};

// Uploads the member's new photo as a form field; the member of the reply is stored.
class BRVUpdatePhotoAction final : public BRVAction<BRVUpdatePhotoActionDelegate> {
public:
    std::string className() const override { return "BRVUpdatePhotoAction"; }

    void requestUpdatePhoto() { send(); }

private:
    const ActionRow& row() const override;
    core::Dictionary parameters(Delegate& delegate) override { return delegate.onRequestUpdatePhotoAction(); }
    void noNetwork(Delegate& delegate) override { delegate.onResponseUpdatePhotoNoNetFail(); }
    void succeed(Delegate& delegate, const std::optional<core::Value>& json,
                 const net::HttpRequestPtr&) override;
    void fail(Delegate& delegate) override { delegate.onResponseUpdatePhotoFail(); }
};
