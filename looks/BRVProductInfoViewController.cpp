#include "looks/BRVProductInfoViewController.h"

#include "looks/BRVCommentCell.h"
#include "looks/BRVReleatedLookCell.h"
#include "looks/BRVReleatedProductCell.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "platform/ui/NavigationController.h"
#include "server/status/BRVStatusUtility.h"
#include "server/status/JRTStringUtility.h"
#include "shell/BRVGAIHelper.h"
#include "shell/BRVInMobiHelper.h"
#include "shell/Go2PageUtility.h"
#include "shell/UIImageViewWebCache.h"

#include <cmath>

namespace {

const char* const screenTitle = "产品信息";
const char* const alertTitle = "温馨提示";
const char* const alertButton = "确定";
constexpr double tallBackStripY = 35;
constexpr double backStripTitleTopInset = 4;
const ui::Rect averageStarsFrame{20, 120, 120, 20};
constexpr double tabStripWidth = 320;
constexpr double tabStripHeight = 197;
constexpr double tabStripTallY = 280;
constexpr double tabStripY = 202;
constexpr double tabViewHeight = 150;
constexpr double relatedCarouselHeight = 138;
// Star input and display; the mask keeps the input's place when its panel is resized.
const char* const starImage = "star";
const char* const highlightedStarImage = "star_highlighted.png";
constexpr unsigned starInputResizing = ui::FlexibleLeftMargin | ui::FlexibleWidth | ui::FlexibleRightMargin |
                                       ui::FlexibleHeight | ui::FlexibleBottomMargin;

enum Tab { CommentsTab = 0, RelatedLooksTab = 1, RelatedProductsTab = 2 };

std::string formatted(const char* format, long long value) {
    return core::formatNumber(format, value);
}

// A related carousel, once made, shows its new items from the second one when there are several.
void showRelated(const std::shared_ptr<ui::Carousel>& carousel, size_t count) {
    if (!carousel)
        return;
    carousel->reloadData();
    if (count > 1)
        carousel->scrollToItemAtIndex(1, false);
}

} // namespace

const ui::LayoutConnections& BRVProductInfoViewController::layoutConnections() const {
    using Screen = BRVProductInfoViewController;
    static const auto table =
        ui::LayoutConnections()
            .outlet("m_label_productName", &Screen::m_label_productName)
            .outlet("m_view_rate", &Screen::m_view_rate)
            .outlet("m_view_productInfo", &Screen::m_view_productInfo)
            .outlet("m_view_product", &Screen::m_view_product)
            .outlet("m_view_content", &Screen::m_view_content)
            .outlet("m_view_question", &Screen::m_view_question)
            .outlet("m_imgV_product", &Screen::m_imgV_product)
            .outlet("m_label_description", &Screen::m_label_description)
            .outlet("m_textField", &Screen::m_textField)
            .outlet("m_control_starRate", &Screen::m_control_starRate)
            .outlet("m_btn_rate", &Screen::m_btn_rate)
            .outlet("m_btn_submit", &Screen::m_btn_submit)
            .action<&Screen::onButtonActionRItem>("onButtonActionRItem:")
            .action<&Screen::onButtonActionTranslation>("onButtonActionTranslation:")
            .action<&Screen::onButtonActionHideKeyboard>("onButtonActionHideKeyboard:")
            .action<&Screen::onButtonActionSubmitQuestion>("onButtonActionSubmitQuestion:");
    return table;
}

const EntryProperties& BRVProductInfoViewController::entryProperties() const {
    using Screen = BRVProductInfoViewController;
    static const auto table = EntryProperties()
                                  .property("m_str_barCode", &Screen::m_str_barCode)
                                  .property("m_str_productID", &Screen::m_str_productID);
    return table;
}

void BRVProductInfoViewController::viewDidLoad() {
    BRVBaseViewController::viewDidLoad();
    setCustomTitle(screenTitle);
    setScreenName(screenTitle);
    createBackButton();
    if (m_textField)
        m_textField->setDelegate(selfAs<BRVProductInfoViewController>());
    initRequestAction();
    initShowStarRatingControl();
    m_view_productBottom = std::make_shared<ui::View>(
        ui::Rect{0, isTallScreen() ? tabStripTallY : tabStripY, tabStripWidth, tabStripHeight});
    view()->addSubview(m_view_productBottom);
    auto tabBar = EGViewsTabBar::initWithFrame({0, 0, tabStripWidth, tabStripHeight},
                                               selfAs<BRVProductInfoViewController>());
    tabBar->setBackgroundColor(ui::Color::clear());
    m_view_productBottom->addSubview(tabBar);
}

void BRVProductInfoViewController::createBackButton() {
    createBackButtonAt(isTallScreen() ? tallBackStripY : 0, backStripTitleTopInset);
}

void BRVProductInfoViewController::initRequestAction() {
    if (!m_str_barCode.empty()) {
        m_action_scanProduct = makeAction<BRVScanProductAction>(*this);
        m_action_scanProduct->requestScanProduct();
    } else if (!m_str_productID.empty()) {
        m_action_productDetail = makeAction<BRVGetProductDetailAction>(*this);
        m_action_productDetail->requestGetProductDetail();
    }
    m_action_getComments = makeAction<BRVGetCommentsAction>(*this);
    m_action_releatedLooks = makeAction<BRVGetRelatedLooksAction>(*this);
    m_action_releatedProducts = makeAction<BRVGetRelatedProductsAction>(*this);
    m_action_rateSubmit = makeAction<BRVRateAction>(*this);
    m_action_sendQuestion = makeAction<BRVSendQuestionAction>(*this);
}

void BRVProductInfoViewController::initShowStarRatingControl() {
    m_control_showStarRate = std::make_shared<ui::StarRatingView>(averageStarsFrame);
    m_control_showStarRate->setFullStarImageName(highlightedStarImage);
    m_control_showStarRate->setEmptyStarImageName(starImage);
    m_control_showStarRate->setRating(0);
    if (m_view_product)
        m_view_product->addSubview(m_control_showStarRate);
}

void BRVProductInfoViewController::initSetStarRatingControl() {
    if (!m_control_starRate)
        return;
    m_control_starRate->setStarImageName(starImage);
    m_control_starRate->setHighlightedStarImageName(highlightedStarImage);
    m_control_starRate->setBackgroundColor(ui::Color::clear());
    m_control_starRate->setDelegate(selfAs<BRVProductInfoViewController>());
    m_control_starRate->setDisplaysFractionalRating(true);
    m_control_starRate->setAutoresizingMask(starInputResizing);
    m_control_starRate->setRating(0);
}

core::Dictionary BRVProductInfoViewController::onRequestScanProductAction() {
    return {{"barCode", m_str_barCode}};
}

core::Dictionary BRVProductInfoViewController::onRequestGetProductDetailAction() {
    return {{"productID", m_str_productID}};
}

int32_t BRVProductInfoViewController::productID() const {
    return m_data_product ? m_data_product->mid : 0;
}

void BRVProductInfoViewController::receiveProduct(std::shared_ptr<BRVProductData> product) {
    if (!product)
        return;
    m_data_product = std::move(product);
    if (!m_data_product->mrateInfoData)
        m_data_product->mrateInfoData = std::make_shared<BRVRateInfoData>();
    const auto& rating = *m_data_product->mrateInfoData;
    initSetStarRatingControl();
    m_control_showStarRate->setRating(BRVStatusUtility::dealStarValueByServerValue(rating.mrateCount));
    if (m_control_starRate)
        m_control_starRate->setRating(rating.mrate);
    m_int_rate = rating.mrate;
    setCustomBackButtonTitle(m_data_product->mtitle);
    if (m_label_description)
        m_label_description->setText(
            BRVStatusUtility::replaceContentStrDelimiter(m_data_product->mdescription));
    UIImageViewWebCache::setImageWithURL(m_imgV_product,
                                         BRVStatusUtility::createImgaeURLByStr(m_data_product->mimageUrl));
    requestComments();
    requestRelatedLooks();
    requestRelatedProducts();
}

void BRVProductInfoViewController::onResponseScanProductFailWith404() {
    BRVStatusUtility::showAlert(alertTitle, "没有找到该产品", selfAs<BRVProductInfoViewController>(),
                                alertButton);
}

void BRVProductInfoViewController::clickedButtonAtIndex(const std::shared_ptr<ui::AlertView>&, int) {
    if (auto navigation = navigationController())
        navigation->popViewController(true);
}

// Panels.

void BRVProductInfoViewController::onButtonActionRItem(std::shared_ptr<ui::Control> sender) {
    auto button = std::dynamic_pointer_cast<ui::Button>(sender);
    if (!button)
        return;
    if (m_textField && m_textField->isFirstResponder()) {
        m_textField->resignFirstResponder();
        return;
    }
    if (_isAnimation)
        return;
    int tag = button->tag();
    // The login screen, pushed onto this stack, returns here once the member signed in.
    if ((tag == RateButton || tag == QuestionButton) && !BRVStatusUtility::isUserLogin()) {
        Go2PageUtility::go2LoginViewController(self());
        return;
    }
    if (m_view_productBottom)
        m_view_productBottom->setHidden(false);
    if (m_int_lastRBtn != 0 && m_int_lastRBtn != tag) {
        if (auto last = std::dynamic_pointer_cast<ui::Control>(view()->viewWithTag(m_int_lastRBtn)))
            last->setSelected(false);
    }
    switch (tag) {
    case RateButton:
        flipRatingPanel(*button);
        break;
    case QuestionButton:
        flipQuestionPanel(*button);
        break;
    case BuyButton:
        openBuyLink();
        break;
    default:
        break;
    }
}

void BRVProductInfoViewController::flipRatingPanel(ui::Button& button) {
    button.setSelected(!button.isSelected());
    _isAnimation = true;
    auto weak = std::weak_ptr(selfAs<BRVProductInfoViewController>());
    if (button.isSelected()) {
        flipTo(m_view_rate, ui::TransitionKind::FlipFromLeft,
               {m_view_product, m_view_question, m_view_productInfo}, {}, [weak] {
                   if (auto screen = weak.lock())
                       screen->_isAnimation = false;
               });
    } else {
        flipTo(m_view_product, ui::TransitionKind::FlipFromLeft,
               {m_view_rate, m_view_question, m_view_productInfo}, {}, [weak] {
                   if (auto screen = weak.lock()) {
                       screen->startRateSubmit();
                       screen->_isAnimation = false;
                   }
               });
    }
    m_int_lastRBtn = RateButton;
}

void BRVProductInfoViewController::flipQuestionPanel(ui::Button& button) {
    startRateSubmit();
    button.setSelected(!button.isSelected());
    _isAnimation = true;
    auto weak = std::weak_ptr(selfAs<BRVProductInfoViewController>());
    auto done = [weak] {
        if (auto screen = weak.lock())
            screen->_isAnimation = false;
    };
    if (button.isSelected()) {
        auto prompt = [text = m_textField] {
            if (text)
                text->setText(questionPrompt);
        };
        flipTo(m_view_question, ui::TransitionKind::FlipFromLeft,
               {m_view_productBottom, m_view_rate, m_view_product, m_view_productInfo}, prompt, done);
    } else {
        flipTo(m_view_product, ui::TransitionKind::FlipFromLeft,
               {m_view_rate, m_view_question, m_view_productInfo}, {}, done);
    }
    m_int_lastRBtn = QuestionButton;
}

// The product's shop page, or the default shop without one; only web addresses open.
void BRVProductInfoViewController::openBuyLink() {
    BRVGAIHelper::trackClick_productTmall();
    BRVInMobiHelper::trackClick_productTmall();
    std::string link = m_data_product ? m_data_product->mbuyLink : std::string();
    if (link.empty())
        link = core::Settings::text("defaultShopURL");
    Go2PageUtility::go2WebsiteWithURLStr(core::Value(link));
}

void BRVProductInfoViewController::onButtonActionTranslation(std::shared_ptr<ui::Control> sender) {
    if (!sender)
        return;
    switch (sender->tag()) {
    case ToDescription:
        flipTo(m_view_productInfo, ui::TransitionKind::FlipFromLeft,
               {m_view_rate, m_view_question, m_view_product});
        break;
    case FromDescription:
        flipTo(m_view_product, ui::TransitionKind::FlipFromRight,
               {m_view_rate, m_view_question, m_view_productInfo});
        break;
    case CloseRating:
        if (m_btn_rate)
            m_btn_rate->setSelected(false);
        m_int_lastRBtn = 0;
        startRateSubmit();
        flipTo(m_view_product, ui::TransitionKind::FlipFromRight,
               {m_view_rate, m_view_question, m_view_productInfo});
        break;
    default:
        break;
    }
}

void BRVProductInfoViewController::flipTo(const std::shared_ptr<ui::View>& panel, ui::TransitionKind kind,
                                          std::vector<std::shared_ptr<ui::View>> hiddenAfter,
                                          std::function<void()> before, std::function<void()> after) {
    auto content = m_view_content;
    auto changes = [content, panel, before = std::move(before)] {
        if (panel) {
            panel->setHidden(false);
            if (content)
                content->bringSubviewToFront(panel);
        }
        if (before)
            before();
    };
    // A flip that another took over leaves the panels to the later one.
    auto completion = [hiddenAfter = std::move(hiddenAfter), after = std::move(after)](bool finished) {
        if (finished) {
            for (const auto& hidden : hiddenAfter) {
                if (hidden)
                    hidden->setHidden(true);
            }
        }
        if (after)
            after();
    };
    ui::View::transition(content, flipSeconds, kind, changes, completion);
}

void BRVProductInfoViewController::onButtonActionHideKeyboard(std::shared_ptr<ui::Control>) {
    if (m_textField)
        m_textField->resignFirstResponder();
}

// Rating.

void BRVProductInfoViewController::starRatingDidChange(ui::StarRatingControl&, double rating) {
    // The steps are tenths of a star; the margin keeps 3.5 from becoming 34.
    m_int_rate = static_cast<int>(std::trunc(rating * 10 + 1e-6));
    core::Log::line("评分：" + formatted("%d", m_int_rate));
}

void BRVProductInfoViewController::startRateSubmit() {
    if (!m_data_product || m_int_rate == m_data_product->mrateInfoData->mrate)
        return;
    if (m_action_rateSubmit)
        m_action_rateSubmit->requestRate();
    BRVGAIHelper::trackClick_productRate();
    BRVInMobiHelper::trackClick_productRate();
}

core::Dictionary BRVProductInfoViewController::onRequestRateAction() {
    return {{"productID", productID()}, {"rate", m_int_rate}};
}

void BRVProductInfoViewController::onResponseRateSuccess(std::shared_ptr<BRVRateInfoData> rateInfo) {
    if (!rateInfo || !m_data_product)
        return;
    m_data_product->mrateInfoData = rateInfo;
    m_control_showStarRate->setRating(BRVStatusUtility::dealStarValueByServerValue(rateInfo->mrateCount));
    rateInfo->mrate = m_int_rate;
}

// Question.

bool BRVProductInfoViewController::textViewShouldBeginEditing(ui::TextView& textView) {
    textView.setText(m_str_question);
    return true;
}

void BRVProductInfoViewController::textViewDidEndEditing(ui::TextView& textView) {
    m_str_question = trimmedString(textView.text());
    if (m_str_question.empty())
        textView.setText(questionPrompt);
}

void BRVProductInfoViewController::onButtonActionSubmitQuestion(std::shared_ptr<ui::Control>) {
    if (m_textField)
        m_textField->resignFirstResponder();
    if (trimmedString(m_str_question).empty()) {
        BRVStatusUtility::showAlert(alertTitle, "请输入问题", {}, alertButton);
        return;
    }
    if (!m_data_product)
        return;
    BRVGAIHelper::trackClick_productQA();
    BRVInMobiHelper::trackClick_productQA();
    m_action_sendQuestion->requestSendQuestion();
}

core::Dictionary BRVProductInfoViewController::onRequestSendQuestionAction() {
    return {{"question", m_str_question}, {"productID", productID()}};
}

void BRVProductInfoViewController::onResponseSendQuestionSuccess() {
    if (m_textField)
        m_textField->setText(questionPrompt);
    BRVStatusUtility::showAlert(alertTitle, "您已成功提交问题", {}, alertButton);
}

void BRVProductInfoViewController::onResponseSendQuestionFail() {
    BRVStatusUtility::showAlert(alertTitle, "提交失败，请重新提交", {}, alertButton);
}

// Tabs.

std::shared_ptr<ui::View> BRVProductInfoViewController::tabContainer() {
    auto container = std::make_shared<ui::View>(ui::Rect{0, 0, view()->bounds().width(), tabViewHeight});
    container->setBackgroundColor(ui::Color::clear());
    return container;
}

std::shared_ptr<ui::View> BRVProductInfoViewController::viewsTabBarViewForTabIndex(EGViewsTabBar&,
                                                                                   int index) {
    auto container = tabContainer();
    switch (index) {
    case CommentsTab:
        if (m_bool_isShowComment) {
            m_tableView_comments = std::make_shared<ui::TableView>(container->bounds());
            m_tableView_comments->setBackgroundColor(ui::Color::clear());
            m_tableView_comments->setSeparatorStyle(ui::TableViewSeparatorStyle::None);
            m_tableView_comments->setDataSource(selfAs<BRVProductInfoViewController>());
            m_tableView_comments->setDelegate(selfAs<BRVProductInfoViewController>());
            container->addSubview(m_tableView_comments);
        } else {
            auto soon = std::make_shared<ui::Label>(container->bounds());
            soon->setText("coming soon");
            soon->setTextAlignment(ui::TextAlignment::Center);
            soon->setTextColor(BRVStatusUtility::getTextColor_B8B8B8());
            soon->setFont({"Arial-ItalicMT", 15});
            soon->setBackgroundColor(ui::Color::clear());
            container->addSubview(soon);
        }
        break;
    case RelatedLooksTab:
        m_iCarousel_releatedLook = makeRelatedCarousel(container);
        break;
    case RelatedProductsTab:
        m_iCarousel_releatedProduct = makeRelatedCarousel(container);
        break;
    default:
        break;
    }
    return container;
}

std::shared_ptr<ui::Carousel>
BRVProductInfoViewController::makeRelatedCarousel(const std::shared_ptr<ui::View>& container) {
    auto bounds = container->bounds();
    auto carousel = std::make_shared<ui::Carousel>(
        ui::Rect{0, bounds.height() - relatedCarouselHeight, bounds.width(), relatedCarouselHeight});
    carousel->setDataSource(selfAs<BRVProductInfoViewController>());
    carousel->setDelegate(selfAs<BRVProductInfoViewController>());
    carousel->setType(ui::CarouselType::Linear);
    carousel->setBounces(false);
    container->addSubview(carousel);
    return carousel;
}

void BRVProductInfoViewController::viewsTabBarDidSelectTabNumber(EGViewsTabBar&, int index) {
    core::Log::line("Selected tab number " + formatted("%d", index));
    switch (index) {
    case RelatedLooksTab:
        BRVGAIHelper::trackClick_productReleatedLooks();
        BRVInMobiHelper::trackClick_productReleatedLooks();
        requestRelatedLooks();
        break;
    case RelatedProductsTab:
        BRVGAIHelper::trackClick_productReleatedProducts();
        BRVInMobiHelper::trackClick_productReleatedProducts();
        requestRelatedProducts();
        break;
    default:
        BRVGAIHelper::trackClick_productComment();
        BRVInMobiHelper::trackClick_productComment();
        break;
    }
}

void BRVProductInfoViewController::productInfoViewImagePager(BRVProductInfoView&, unsigned index) {
    core::Log::line("BRVProductInfoView------------- " + formatted("%d", index));
}

// Comments.

void BRVProductInfoViewController::requestComments() {
    if (!m_data_product || m_bool_commentsInFlight)
        return;
    m_bool_commentsInFlight = true;
    m_action_getComments->requestGetComments();
}

core::Dictionary BRVProductInfoViewController::onRequestGetCommentsAction() {
    return {{"productID", productID()}, {"pageNumber", m_int_pageNumber + 1}, {"pageSize", m_int_pageSize}};
}

// A page that names no number is the one asked for; a page already held (a repeated reply) is not added
// again.
void BRVProductInfoViewController::onResponseGetCommentsSuccess(std::shared_ptr<BRVCommentPageData> page) {
    m_bool_commentsInFlight = false;
    if (!page)
        return;
    int number = page->mcurrentPage > 0 ? page->mcurrentPage : m_int_pageNumber + 1;
    if (number <= m_int_pageNumber)
        return;
    m_int_totalCount = page->mtotalCount;
    m_int_pageNumber = number;
    m_arr_comments.insert(m_arr_comments.end(), page->mcommentsArray.begin(), page->mcommentsArray.end());
    if (m_tableView_comments)
        m_tableView_comments->reloadData();
}

int BRVProductInfoViewController::numberOfRows(ui::TableView&, int) {
    return static_cast<int>(m_arr_comments.size());
}

std::shared_ptr<ui::TableViewCell> BRVProductInfoViewController::cellForRow(ui::TableView&,
                                                                            ui::IndexPath indexPath) {
    auto cell = BRVCommentCell::loadWithOwner(self());
    if (cell && indexPath.row >= 0 && static_cast<size_t>(indexPath.row) < m_arr_comments.size())
        cell->setM_data_comment(m_arr_comments[static_cast<size_t>(indexPath.row)]);
    return cell;
}

double BRVProductInfoViewController::heightForRow(ui::TableView&, ui::IndexPath indexPath) {
    if (indexPath.row < 0 || static_cast<size_t>(indexPath.row) >= m_arr_comments.size())
        return 0;
    return BRVCommentCell::cellHeightByCommentData(m_arr_comments[static_cast<size_t>(indexPath.row)]);
}

// Showing the last comment held asks the next page while the server holds more.
void BRVProductInfoViewController::willDisplayCell(ui::TableView&, ui::TableViewCell&,
                                                   ui::IndexPath indexPath) {
    auto held = static_cast<int>(m_arr_comments.size());
    if (indexPath.row + 1 == held && held < m_int_totalCount)
        requestComments();
}

// Related looks and products.

void BRVProductInfoViewController::requestRelatedLooks() {
    if (m_data_product)
        m_action_releatedLooks->requestGetRelatedLooks();
}

void BRVProductInfoViewController::requestRelatedProducts() {
    if (m_data_product)
        m_action_releatedProducts->requestGetRelatedProducts();
}

void BRVProductInfoViewController::onResponseGetRelatedLooksSuccess(
    std::vector<std::shared_ptr<BRVLookData>> looks) {
    m_arr_releatedLooks = std::move(looks);
    showRelated(m_iCarousel_releatedLook, m_arr_releatedLooks.size());
}

void BRVProductInfoViewController::onResponseGetRelatedProductsSuccess(
    std::vector<std::shared_ptr<BRVProductData>> products) {
    m_arr_releatedProducts = std::move(products);
    showRelated(m_iCarousel_releatedProduct, m_arr_releatedProducts.size());
}

int BRVProductInfoViewController::numberOfItems(ui::Carousel& carousel) {
    return static_cast<int>(&carousel == m_iCarousel_releatedProduct.get() ? m_arr_releatedProducts.size()
                                                                           : m_arr_releatedLooks.size());
}

std::shared_ptr<ui::View> BRVProductInfoViewController::viewForItem(ui::Carousel& carousel, int index,
                                                                    std::shared_ptr<ui::View>) {
    if (index < 0 || index >= numberOfItems(carousel))
        return std::make_shared<ui::View>();
    auto position = static_cast<size_t>(index);
    if (&carousel == m_iCarousel_releatedProduct.get()) {
        auto cell = BRVReleatedProductCell::loadWithOwner(self());
        if (cell)
            cell->setM_data_product(m_arr_releatedProducts[position]);
        return cell;
    }
    auto cell = BRVReleatedLookCell::loadWithOwner(self());
    if (cell && m_arr_releatedLooks[position])
        cell->showLook(*m_arr_releatedLooks[position]);
    return cell;
}

double BRVProductInfoViewController::valueForOption(ui::Carousel&, ui::CarouselOption option,
                                                    double defaultValue) {
    return option == ui::CarouselOption::VisibleItems ? visibleItemCount : defaultValue;
}

void BRVProductInfoViewController::didSelectItem(ui::Carousel& carousel, int index) {
    if (index < 0 || index >= numberOfItems(carousel))
        return;
    auto position = static_cast<size_t>(index);
    if (&carousel == m_iCarousel_releatedProduct.get()) {
        if (auto product = m_arr_releatedProducts[position])
            Go2PageUtility::go2ProductInfoViewController(self(), formatted("%d", product->mid), "");
        return;
    }
    if (auto look = m_arr_releatedLooks[position])
        Go2PageUtility::go2CosmeticDetailViewController(self(), core::Value(look->mid).intValue());
}
