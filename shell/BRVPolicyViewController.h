#pragma once

#include "platform/ui/ImageView.h"
#include "platform/ui/LayoutConnections.h"
#include "platform/ui/ScrollView.h"
#include "shell/BRVBaseViewController.h"

#include <memory>
#include <string>

// One of the two terms pages as a scrolling picture.
class BRVPolicyViewController : public BRVBaseViewController, public ui::LayoutOwner {
public:
    static constexpr const char* privacyTitle = "隐私条款";
    static constexpr const char* serviceTitle = "服务条款";
    static constexpr const char* privacyPicture = "policy_privacy.png";
    static constexpr const char* servicePicture = "policy_service.png";

    static constexpr std::string_view name = "BRVPolicyViewController";
    std::string className() const override { return std::string(name); }
    const ui::LayoutConnections& layoutConnections() const override;
    const EntryProperties& entryProperties() const override;

    // The strip sits at the top on every screen and has no title.
    void createBackButton() override;

    // Set by the router before the view loads: the privacy terms when set, else the service terms.
    bool m_bool_isRegister{false};

protected:
    void viewDidLoad() override;

private:
    void showTermsPicture();

    std::shared_ptr<ui::ScrollView> m_scrollView;
    std::shared_ptr<ui::ImageView> m_imgV_policy;
};
