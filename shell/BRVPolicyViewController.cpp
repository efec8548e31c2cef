/*
 * Shows the privacy or service terms as one picture inside a scroll view, chosen by a flag set
 * before the view loads. The layout connects the scroll view and image view by name; viewDidLoad
 * titles the screen, puts the back strip at the top, sizes the image view to the picture and the
 * scroll content to that size.
 */
#include "shell/BRVPolicyViewController.h"

#include "shell/UIViewIXIExtensions.h"

const ui::LayoutConnections& BRVPolicyViewController::layoutConnections() const {
    static const auto table = ui::LayoutConnections()
                                  .outlet("m_scrollView", &BRVPolicyViewController::m_scrollView)
                                  .outlet("m_imgV_policy", &BRVPolicyViewController::m_imgV_policy);
    return table;
}

const EntryProperties& BRVPolicyViewController::entryProperties() const {
    static const auto table =
        EntryProperties().property("m_bool_isRegister", &BRVPolicyViewController::m_bool_isRegister);
    return table;
}

void BRVPolicyViewController::viewDidLoad() {
    BRVBaseViewController::viewDidLoad();
    std::string title = m_bool_isRegister ? privacyTitle : serviceTitle;
    setScreenName(title);
    setCustomTitle(title);
    createBackButton();
    showTermsPicture();
    // Runs after showTermsPicture; with a missing picture the image view keeps its layout size.
    m_scrollView->setContentSize(UIViewIXIExtensions::frameSize(m_imgV_policy));
    m_scrollView->flashScrollIndicators();
}

void BRVPolicyViewController::createBackButton() {
    createBackButtonAt(0, 0);
}

// The picture of the terms the page is for, its view sized to it so that all of it scrolls.
void BRVPolicyViewController::showTermsPicture() {
    auto picture = ui::Image::named(m_bool_isRegister ? privacyPicture : servicePicture);
    if (!picture.bitmap)
        return;
    UIViewIXIExtensions::setFrameSize(m_imgV_policy, picture.size());
    m_imgV_policy->setImage(std::move(picture));
}
