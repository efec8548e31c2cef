#pragma once

#include "platform/services/analytics/TrackedViewController.h"
#include "platform/ui/Control.h"
#include "server/actions/BRVValidateTokenAction.h"
#include "shell/EntryProperties.h"

#include <memory>
#include <optional>
#include <string>

// The base of every screen of the app but the introduction pages: the bar's title and menu button, the
// back strip, the background picture, the analytics screen view and section, and the token check.
class BRVBaseViewController : public services::TrackedViewController, public BRVValidateTokenActionDelegate {
public:
    static constexpr int titleLabelTag = 123456;
    static constexpr int backButtonTag = 654321;

    static constexpr std::string_view name = "BRVBaseViewController";
    std::string className() const override { return std::string(name); }
    // The layout the screen loads: the one set by useLayout, else the one named after the class.
    std::string layoutName() const override { return m_layoutName.empty() ? className() : m_layoutName; }
    void useLayout(std::string name) { m_layoutName = std::move(name); }
    // The properties a route may set before the view loads; none here.
    virtual const EntryProperties& entryProperties() const;

    // The main screen's current mode is more than 1000 pixels high.
    static bool isTallScreen();

    // The title view with its label tagged titleLabelTag.
    virtual void createNavBar();
    // A bar button showing the named picture; the left one toggles the menu, the right one runs
    // rightDrawerButtonPress.
    void createLeftMenuButton(const std::string& imageName);
    void createRightMenuButton(const std::string& imageName);
    // The back strip, tagged backButtonTag, at y 60 on a tall screen (else 0).
    virtual void createBackButton();
    // The strip's title; nothing shows an empty title. Without a strip nothing changes.
    void setCustomBackButtonTitle(std::optional<std::string> title);
    // The title label's text.
    void setCustomTitle(std::string title);
    // The background picture at the back of the view, made once per view.
    virtual void createViewBackgroud();
    // Starts decoding the background picture on a thread, for the first screen to take.
    static void decodeBackgroundAhead();

    // Pops the screen, animated.
    virtual void onButtonActionBack(std::shared_ptr<ui::Control> sender);
    // Opens the drawer's menu when closed, else closes it.
    void leftDrawerButtonPress(std::shared_ptr<ui::Control> sender);
    virtual void rightDrawerButtonPress(std::shared_ptr<ui::Control> sender);

    void checkRequestToken();
    core::Dictionary onRequestValidateTokenAction() override { return {}; }
    void onResponseValidateTokenFail() override;
    void onResponseValidateTokenNoNetFail() override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // The back strip of every screen: only its place and its title's top inset differ.
    void createBackButtonAt(double y, double titleTopInset);

private:
    std::shared_ptr<ui::View> barButtonView(const std::string& imageName, double buttonX,
                                            ui::Control::Action action);
    void applyExtendedLayoutRules();

    std::shared_ptr<BRVValidateTokenAction> m_action_validateToken;
    std::string m_layoutName;
    std::weak_ptr<ui::View> m_backgroundView;
};
