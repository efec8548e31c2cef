/*
 * Shows the stored member's points and, after a confirming alert, opens the web host in the
 * browser. The alert names this screen as its delegate, and clickedButtonAtIndex acts only on the
 * confirm button.
 */
#include "member/BRVMyPointsViewController.h"

#include "platform/core/Settings.h"
#include "server/status/BRVStatusUtility.h"
#include "shell/Go2PageUtility.h"

namespace {

constexpr const char* screenTitle = "我的积分";
constexpr double backStripTitleTopInset = 4;
// The index the alert reports for "确定", the one button passed after "取消".
constexpr int confirmIndex = 1;

} // namespace

const ui::LayoutConnections& BRVMyPointsViewController::layoutConnections() const {
    using Screen = BRVMyPointsViewController;
    static const auto table = ui::LayoutConnections()
                                  .outlet("m_label_myPoint", &Screen::m_label_myPoint)
                                  .action<&Screen::onButtonActionToWebsite>("onButtonActionToWebsite:");
    return table;
}

void BRVMyPointsViewController::viewDidLoad() {
    BRVBaseViewController::viewDidLoad();
    setCustomTitle(screenTitle);
    setScreenName(screenTitle);
    createBackButton();
    auto member = BRVStatusUtility::userData();
    // Without a stored member or the label, the layout's own text stays.
    if (member && m_label_myPoint)
        m_label_myPoint->setText(std::to_string(member->mmyPoints));
}

void BRVMyPointsViewController::createBackButton() {
    createBackButtonAt(0, backStripTitleTopInset);
}

void BRVMyPointsViewController::onButtonActionToWebsite(std::shared_ptr<ui::Control>) {
    BRVStatusUtility::showAlert("温馨提示", "立即访问妆艺学院吗？", selfAs<ui::AlertViewDelegate>(), "取消",
                                {"确定"});
}

// The school's site is served by the web API's host.
void BRVMyPointsViewController::clickedButtonAtIndex(const std::shared_ptr<ui::AlertView>&, int index) {
    // Any other index, such as the cancel button, does nothing. The address is the webHost setting
    // with plain http in front.
    if (index == confirmIndex)
        Go2PageUtility::go2WebsiteWithURLStr(core::Value("http://" + core::Settings::text("webHost")));
}
