/*
 * Builds the parts the app's screens share: on load the bar background, title view, left menu
 * button and token action; on each appearance the background picture and an analytics section for
 * a named screen, which disappearance closes. Subclasses add the back strip or right button by
 * calling the create methods after this class's viewDidLoad, and the title and strip setters find
 * those views later by their tags.
 */
#include "shell/BRVBaseViewController.h"

#include "platform/services/analytics/InMobiAnalytics.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageCatalog.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "server/status/BRVStatusUtility.h"
#include "server/status/ShellLinks.h"
#include "shell/BRVSystemVersion.h"
#include "shell/UINavigationBarImage.h"

namespace {

// A mode 1136 high counts as tall, one 960 high does not.
constexpr double tallScreenMinimumPixels = 1000;
constexpr double tallBackStripY = 60;
constexpr double backStripTitleTopInset = 4;
// The strip is 319 by 33; createBackButtonAt moves it down by y and then recentres it at x 160, so
// its left edge ends at 0.5.
const ui::Rect backStripFrame{0, 0, 319, 33};
constexpr double backStripCenterX = 160;
const ui::Rect titleViewFrame{0, 0, 200, 33};
const ui::Rect titleLabelFrame{0, 8, 200, 30};
// Holder and button are both 40 by 33; the holder stays at the origin and buttonX shifts the
// button inside it.
constexpr ui::Size barButtonSize{40, 33};
constexpr double barButtonY = 6;
constexpr double backgroundWidth = 320;

bool isSystemVersion7OrLater() {
    return BRVSystemVersionIsAtLeast(7);
}

// createViewBackgroud and decodeBackgroundAhead both take the name from here, so the picture
// decoded ahead is the one the screen shows.
std::string_view backgroundImageName() {
    return BRVBaseViewController::isTallScreen() ? "view_bg_i5.jpg" : "view_bg";
}

} // namespace

bool BRVBaseViewController::isTallScreen() {
    auto mode = ui::Screen::currentMode();
    return mode && mode->height > tallScreenMinimumPixels;
}

const EntryProperties& BRVBaseViewController::entryProperties() const {
    // One empty table, built on the first call; screens with route-set fields return their own.
    static const EntryProperties none;
    return none;
}

void BRVBaseViewController::viewDidLoad() {
    services::TrackedViewController::viewDidLoad();
    if (auto navigation = navigationController())
        UINavigationBarImage::setDefaultBackground(*navigation->navigationBar());
    createNavBar();
    createLeftMenuButton("navBar_btn_menu");
    // Created with this screen, which answers its callbacks; checkRequestToken does nothing before
    // this line has run.
    m_action_validateToken = makeAction<BRVValidateTokenAction>(*this);
    if (isSystemVersion7OrLater())
        applyExtendedLayoutRules();
}

// The screens lie below the bar and the status strip already; what is left is an opaque bar.
void BRVBaseViewController::applyExtendedLayoutRules() {
    if (auto navigation = navigationController())
        navigation->navigationBar()->setTranslucent(false);
}

void BRVBaseViewController::viewWillAppear(bool animated) {
    services::TrackedViewController::viewWillAppear(animated);
    createViewBackgroud();
    // viewWillDisappear makes the same test, so sections stay paired as long as the screen name
    // does not change while shown.
    if (!screenName().empty())
        services::InMobiAnalytics::shared().beginSection(screenName());
}

void BRVBaseViewController::viewWillDisappear(bool animated) {
    services::TrackedViewController::viewWillDisappear(animated);
    if (!screenName().empty())
        services::InMobiAnalytics::shared().endSection(screenName());
}

void BRVBaseViewController::createNavBar() {
    auto titleView = std::make_shared<ui::View>(titleViewFrame);
    titleView->setBackgroundColor(ui::Color::clear());
    auto label = std::make_shared<ui::Label>(titleLabelFrame);
    label->setTag(titleLabelTag);
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setFont({"Arial-BoldItalicMT", 16});
    label->setTextColor(BRVStatusUtility::getTextColor_B8B8B8());
    label->setBackgroundColor(ui::Color::clear());
    titleView->addSubview(label);
    // setCustomTitle finds the label through this title view and titleLabelTag.
    navigationItem()->setTitleView(titleView);
}

std::shared_ptr<ui::View> BRVBaseViewController::barButtonView(const std::string& imageName, double buttonX,
                                                               ui::Control::Action action) {
    auto holder = std::make_shared<ui::View>(ui::Rect{{0, 0}, barButtonSize});
    auto button = std::make_shared<ui::Button>(ui::Rect{{buttonX, barButtonY}, barButtonSize});
    button->setImage(ui::Image::named(imageName), ui::StateNormal);
    button->addTarget(self(), std::move(action), ui::TouchUpInside);
    holder->addSubview(button);
    return holder;
}

void BRVBaseViewController::createLeftMenuButton(const std::string& imageName) {
    // The 40-wide button spans x -11 to 29 in its holder here, -2 to 38 on older systems.
    double x = isSystemVersion7OrLater() ? -11 : -2;
    auto action =
        ui::Control::Action::of<&BRVBaseViewController::leftDrawerButtonPress>("leftDrawerButtonPress:");
    navigationItem()->setLeftBarButtonItem(
        std::make_shared<ui::BarButtonItem>(barButtonView(imageName, x, std::move(action))));
}

void BRVBaseViewController::createRightMenuButton(const std::string& imageName) {
    // Here the button spans 13 to 53, past the holder's right edge at 40; on older systems 4 to
    // 44.
    double x = isSystemVersion7OrLater() ? 13 : 4;
    auto action =
        ui::Control::Action::of<&BRVBaseViewController::rightDrawerButtonPress>("rightDrawerButtonPress:");
    navigationItem()->setRightBarButtonItem(
        std::make_shared<ui::BarButtonItem>(barButtonView(imageName, x, std::move(action))));
}

void BRVBaseViewController::createBackButton() {
    createBackButtonAt(isTallScreen() ? tallBackStripY : 0, backStripTitleTopInset);
}

void BRVBaseViewController::createBackButtonAt(double y, double titleTopInset) {
    auto strip = std::make_shared<ui::Button>(backStripFrame.offsetBy(0, y));
    strip->setCenter({backStripCenterX, strip->center().y});
    strip->setTag(backButtonTag);
    strip->setBackgroundColor(ui::Color::clear());
    strip->setBackgroundImage(ui::Image::named("common_btn_back_1"), ui::StateNormal);
    auto title = strip->titleLabel();
    title->setFont({"Arial-ItalicMT", 15});
    title->setNumberOfLines(2);
    title->setLineBreakMode(ui::LineBreakMode::WordWrap);
    strip->setTitleColor(BRVStatusUtility::getTextColor_B8B8B8(), ui::StateNormal);
    strip->setTitleEdgeInsets({titleTopInset, 20, 0, 0});
    strip->addTarget(
        self(), ui::Control::Action::of<&BRVBaseViewController::onButtonActionBack>("onButtonActionBack:"),
        ui::TouchUpInside);
    // It goes on the screen's own view, where setCustomBackButtonTitle finds it by backButtonTag.
    view()->addSubview(strip);
}

void BRVBaseViewController::setCustomBackButtonTitle(std::optional<std::string> title) {
    // A tagged view that is not a button counts as no strip; an absent title clears the text.
    if (auto strip = std::dynamic_pointer_cast<ui::Button>(view()->viewWithTag(backButtonTag)))
        strip->setTitle(title.value_or(""), ui::StateNormal);
}

void BRVBaseViewController::setCustomTitle(std::string title) {
    auto titleView = navigationItem()->titleView();
    if (!titleView)
        return;
    if (auto label = std::dynamic_pointer_cast<ui::Label>(titleView->viewWithTag(titleLabelTag)))
        label->setText(std::move(title));
}

void BRVBaseViewController::createViewBackgroud() {
    auto content = view();
    // Held weakly, as the view owns the picture; once it is gone or sits in another view, a new
    // one is made.
    auto existing = m_backgroundView.lock();
    if (existing && existing->superview() == content)
        return;
    auto background = std::make_shared<ui::ImageView>(ui::Image::named(backgroundImageName()));
    // Fixed at 320 wide and the view's current height; the mask then resizes it with the view.
    background->setFrame({0, 0, backgroundWidth, content->bounds().height()});
    background->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight | ui::FlexibleTopMargin);
    // Index 0 puts it behind every other subview, the back strip included.
    content->insertSubview(background, 0);
    m_backgroundView = background;
}

void BRVBaseViewController::decodeBackgroundAhead() {
    ui::ImageCatalog::decodeAhead(backgroundImageName());
}

void BRVBaseViewController::onButtonActionBack(std::shared_ptr<ui::Control>) {
    if (auto navigation = navigationController())
        navigation->popViewController(true);
}

void BRVBaseViewController::leftDrawerButtonPress(std::shared_ptr<ui::Control>) {
    ShellLinks::current().toggleDrawer(true, {});
}

// Empty here, so a right button does nothing unless a subclass overrides this.
void BRVBaseViewController::rightDrawerButtonPress(std::shared_ptr<ui::Control>) {}

void BRVBaseViewController::checkRequestToken() {
    if (m_action_validateToken)
        m_action_validateToken->requestValidateToken();
}

void BRVBaseViewController::onResponseValidateTokenFail() {
    BRVStatusUtility::showNotice("网络连接失败，请稍后再试");
}

void BRVBaseViewController::onResponseValidateTokenNoNetFail() {
    BRVStatusUtility::showNotice("网络连接失败，请确保设备已经连网");
}
