/*
 * Shows a look's steps as a carousel of step pictures, with each step's description and product
 * below, a sliding product panel, a share menu and a like button. viewDidLoad connects the
 * carousel and sends the look-detail request for the entry property m_int_lookID. The reply fills
 * m_data_look and m_arr_steps, and each carousel scroll then calls showStep for the current item.
 * The carousel holds one trailing item past the last step; m_overScroll, given the step count,
 * decides when scrolling there opens the search results for this look's id. Sharing does nothing
 * until the reply has set m_data_look.
 */
#include "looks/BRVCosmeticDetailViewController.h"

#include "server/status/BRVStatusUtility.h"
#include "shell/BRVGAIHelper.h"
#include "shell/BRVInMobiHelper.h"
#include "shell/Go2PageUtility.h"
#include "shell/UIImageViewWebCache.h"
#include "shell/UIViewIXIExtensions.h"

namespace {

const char* const screenTitle = "妆艺详细";
// The bottom scroller's content is made 170 points wider than the product panel, so it can scroll
// sideways beyond the panel.
constexpr double productScrollExtraWidth = 170;
constexpr int visibleItems = 30;
constexpr double flingFactor = 0.1;
const ui::Size itemSize{320, 244};
// Step pictures are square at the item's full 244-point height, centred in the 320-wide item,
// which leaves 38 points on each side.
constexpr double stepPictureSide = 244;
// The description is 268 points wide for a step without a product and narrows to 179 to sit beside
// the product panel.
constexpr double descriptionWidthAlone = 268;
constexpr double descriptionWidthBesideProduct = 179;
// The product panel's x when shown (42) and when tucked (220). The toggle button's selection
// decides which one the next tap slides to.
constexpr double productPanelShownX = 42;
constexpr double productPanelTuckedX = 220;
constexpr double productPanelSlideSeconds = 0.5;
constexpr double shareMenuSlideSeconds = 0.3;
// formatted fills it: the first %s takes the look's title, the second the share web address.
const char* const shareContentFormat =
    "我刚用澜茜雅妆艺学院手机APP扫了%s的条形码，产品的使用方法一下就出来了，还学到用它搭配出各种妆，"
    "看着就学会了，超好用的！。姐妹们，还等什么，快去下载吧！ http://%s";

// The format with its two "%s" filled in order.
std::string formatted(std::string format, const std::string& first, const std::string& second) {
    // Each search starts after the last inserted value, so a %s inside a value is never filled.
    // Any value beyond the placeholders found is dropped.
    size_t at = 0;
    for (const std::string* value : {&first, &second}) {
        at = format.find("%s", at);
        if (at == std::string::npos)
            break;
        format.replace(at, 2, *value);
        at += value->size();
    }
    return format;
}

std::string productTitle(const BRVStepData& step) {
    // A step without product data gives an empty title, which showStep treats as no product.
    return step.mproductData ? step.mproductData->mtitle : std::string();
}

} // namespace

const ui::LayoutConnections& BRVCosmeticDetailViewController::layoutConnections() const {
    using Self = BRVCosmeticDetailViewController;
    // The table is built once and shared; outlet names and action selectors are the texts the
    // layout uses.
    static const auto table = ui::LayoutConnections()
                                  .outlet("m_iCarousel", &Self::m_iCarousel)
                                  .outlet("m_pageControl", &Self::m_pageControl)
                                  .outlet("m_label_title", &Self::m_label_title)
                                  .outlet("m_label_likes", &Self::m_label_likes)
                                  .outlet("m_label_stepNum", &Self::m_label_stepNum)
                                  .outlet("m_textView_description", &Self::m_textView_description)
                                  .outlet("m_scrollView_bottom", &Self::m_scrollView_bottom)
                                  .outlet("m_view_product", &Self::m_view_product)
                                  .outlet("m_imgV_product", &Self::m_imgV_product)
                                  .outlet("m_label_productName", &Self::m_label_productName)
                                  .outlet("m_btn_productDetail", &Self::m_btn_productDetail)
                                  .outlet("m_view_shareType", &Self::m_view_shareType)
                                  .outlet("m_label_showType", &Self::m_label_showType)
                                  .outlet("m_label_stepContent", &Self::m_label_stepContent)
                                  .outlet("m_label_productCode1", &Self::m_label_productCode1)
                                  .outlet("m_label_productCode2", &Self::m_label_productCode2)
                                  .action<&BRVBaseViewController::onButtonActionBack>("onButtonActionBack:")
                                  .action<&Self::onButtonActionShowOrHidden>("onButtonActionShowOrHidden:")
                                  .action<&Self::onButtonActionProductDetail>("onButtonActionProductDetail:")
                                  .action<&Self::onButtonActionToShareView>("onButtonActionToShareView:")
                                  .action<&Self::onButtonActionLikeIt>("onButtonActionLikeIt:");
    return table;
}

const EntryProperties& BRVCosmeticDetailViewController::entryProperties() const {
    static const auto table =
        EntryProperties().property("m_int_lookID", &BRVCosmeticDetailViewController::m_int_lookID);
    return table;
}

void BRVCosmeticDetailViewController::viewDidLoad() {
    BRVBaseViewController::viewDidLoad();
    setCustomTitle(screenTitle);
    setScreenName(screenTitle);
    createRightMenuButton("common_btn_share");
    if (m_scrollView_bottom && m_view_product) {
        auto panel = m_view_product->frame().size;
        // Sized from the panel's layout frame, before any step is shown.
        m_scrollView_bottom->setContentSize({panel.width + productScrollExtraWidth, panel.height});
    }
    if (m_textView_description)
        m_textView_description->setEditable(false);
    // Until the look arrives its title and like count show nothing, not the layout's samples.
    for (const auto& label : {m_label_title, m_label_likes}) {
        if (label)
            label->setText("");
    }
    // Zero pages until the reply, then one per step plus the trailing item.
    if (m_pageControl)
        m_pageControl->setNumberOfPages(0);
    auto me = selfAs<BRVCosmeticDetailViewController>();
    if (m_iCarousel) {
        m_iCarousel->setDataSource(me);
        m_iCarousel->setDelegate(me);
        // This first reload runs with no steps, so the carousel holds only the blank trailing item
        // until the reply.
        m_iCarousel->reloadData();
    }
    m_action_getLookDetail = makeAction<BRVGetLookDetailAction>(*this);
    // Sent once, on load; its parameters come from onRequestGetLookDetailDataAction.
    m_action_getLookDetail->requestGetLookDetail();
    // Made here, but sent only from the like button.
    m_action_like = makeAction<BRVLikeAction>(*this);
}

void BRVCosmeticDetailViewController::viewWillAppear(bool animated) {
    BRVBaseViewController::viewWillAppear(animated);
    m_overScroll.arm();
}

void BRVCosmeticDetailViewController::rightDrawerButtonPress(std::shared_ptr<ui::Control>) {
    displayShareTypeMenuView();
}

void BRVCosmeticDetailViewController::displayShareTypeMenuView() {
    // The old state picks the target: a shown menu closes to height 0, and a hidden one opens to
    // shareMenuOpenHeight. The flag flips at once, before the 0.3-second slide ends.
    bool wasShown = m_bool_isShow;
    m_bool_isShow = !m_bool_isShow;
    auto menu = m_view_shareType;
    // The block captures the menu pointer and the old state, not the screen.
    ui::View::animate(shareMenuSlideSeconds, [menu, wasShown] {
        UIViewIXIExtensions::setFrameHeight(menu, wasShown ? 0 : shareMenuOpenHeight);
    });
}

core::Dictionary BRVCosmeticDetailViewController::onRequestGetLookDetailDataAction() {
    return {{"lookID", m_int_lookID}};
}

void BRVCosmeticDetailViewController::onResponseGetLookDetailDataSuccess(
    const std::shared_ptr<BRVLookData>& look) {
    // A null look leaves the screen as loaded, with its title and likes empty.
    if (!look)
        return;
    m_data_look = look;
    if (m_label_title)
        m_label_title->setText(BRVStatusUtility::replaceTitleStrDelimiter(look->mtitle));
    if (m_label_likes)
        m_label_likes->setText(std::to_string(look->mlikes));
    // A look without steps sets its title and likes but leaves the carousel, description and
    // product as loaded.
    if (look->mstepsArray.empty())
        return;
    m_arr_steps = look->mstepsArray;
    // The first step is shown without showStep, so its number label, description width and panel
    // visibility stay as in the layout until the carousel scrolls.
    auto& first = *m_arr_steps.front();
    if (m_textView_description)
        m_textView_description->setText(BRVStatusUtility::replaceTitleStrDelimiter(first.mdescription));
    if (first.mproductData)
        showProduct(*first.mproductData);
    // Page count and carousel options are set only now that steps exist, then the carousel reloads
    // with them.
    initiCarouselView();
    if (m_iCarousel)
        m_iCarousel->reloadData();
}

void BRVCosmeticDetailViewController::initiCarouselView() {
    // Three steps make four pages, the fourth for the trailing item.
    if (m_pageControl)
        m_pageControl->setNumberOfPages(stepCount() + 1);
    if (!m_iCarousel)
        return;
    m_iCarousel->setType(ui::CarouselType::Linear);
    m_iCarousel->setBounces(false);
    m_iCarousel->setFlingFactor(flingFactor);
}

int BRVCosmeticDetailViewController::numberOfItems(ui::Carousel&) {
    return stepCount() + 1;
}

std::shared_ptr<ui::View> BRVCosmeticDetailViewController::viewForItem(ui::Carousel&, int index,
                                                                       std::shared_ptr<ui::View>) {
    auto item = std::make_shared<ui::View>(ui::Rect{{0, 0}, itemSize});
    // Indexes at or past the step count, which is the trailing item, get an empty 320 by 244 view.
    if (index < 0 || index >= stepCount())
        return item;
    auto picture = std::make_shared<ui::ImageView>(ui::Rect{0, 0, stepPictureSide, stepPictureSide});
    picture->setBackgroundColor(ui::Color::clear());
    picture->setCenter({itemSize.width / 2, itemSize.height / 2});
    item->addSubview(picture);
    // The picture loads through the web-image cache from the step's image address.
    UIImageViewWebCache::setImageWithURL(
        picture, BRVStatusUtility::createImgaeURLByStr(m_arr_steps[index]->mimageUrl));
    return item;
}

double BRVCosmeticDetailViewController::valueForOption(ui::Carousel&, ui::CarouselOption option,
                                                       double defaultValue) {
    // Thirty items are kept visible; every other option takes the carousel's default.
    return option == ui::CarouselOption::VisibleItems ? visibleItems : defaultValue;
}

void BRVCosmeticDetailViewController::carouselDidScroll(ui::Carousel& carousel) {
    // The page control follows the current item, the trailing one included; only real steps reach
    // showStep.
    int current = carousel.currentItemIndex();
    if (m_pageControl)
        m_pageControl->setCurrentPage(current);
    if (current >= 0 && current < stepCount())
        showStep(current);
    // m_overScroll gets the carousel, the step count and the action for scrolling past the last
    // step.
    m_overScroll.carouselDidScroll(carousel, stepCount(), [this] { openGuessYouLike(); });
}

void BRVCosmeticDetailViewController::showStep(int index) {
    const auto& step = *m_arr_steps[index];
    // Step numbers count from 1, so index 0 reads "1.".
    if (m_label_stepNum)
        m_label_stepNum->setText(std::to_string(index + 1) + ".");
    if (m_textView_description) {
        m_textView_description->setText(BRVStatusUtility::replaceTitleStrDelimiter(step.mdescription));
        m_textView_description->flashScrollIndicators();
    }
    // A product counts only by its title: a step whose product data has an empty title is shown as
    // having no product.
    bool hasProduct = !productTitle(step).empty();
    UIViewIXIExtensions::setFrameWidth(m_textView_description,
                                       hasProduct ? descriptionWidthBesideProduct : descriptionWidthAlone);
    if (m_view_product)
        m_view_product->setHidden(!hasProduct);
    if (!hasProduct)
        return;
    showProduct(*step.mproductData);
    // The product id goes into the detail button's tag, which onButtonActionProductDetail turns
    // back into decimal text.
    if (m_btn_productDetail)
        m_btn_productDetail->setTag(step.mproductData->mid);
}

void BRVCosmeticDetailViewController::showProduct(const BRVProductData& product) {
    UIImageViewWebCache::setImageWithURL(m_imgV_product,
                                         BRVStatusUtility::createImgaeURLByStr(product.mimageUrl));
    if (m_label_productName)
        m_label_productName->setText(BRVStatusUtility::replaceTitleStrDelimiter(product.mtitle));
}

void BRVCosmeticDetailViewController::openGuessYouLike() {
    // Without a look, the search is opened for id 0.
    int lookID = m_data_look ? m_data_look->lookID() : 0;
    Go2PageUtility::go2SearchResultViewController(self(), "", lookID, "");
}

void BRVCosmeticDetailViewController::onButtonActionShowOrHidden(std::shared_ptr<ui::Control> sender) {
    if (!sender)
        return;
    auto panel = m_view_product;
    // The target comes from the selection before the tap: selected slides the panel to 220,
    // unselected to 42. The selection then flips, while the 0.5-second slide runs.
    double x = sender->isSelected() ? productPanelTuckedX : productPanelShownX;
    ui::View::animate(
        productPanelSlideSeconds, [panel, x] { UIViewIXIExtensions::setFrameX(panel, x); }, [](bool) {});
    sender->setSelected(!sender->isSelected());
}

void BRVCosmeticDetailViewController::onButtonActionProductDetail(std::shared_ptr<ui::Control> sender) {
    BRVGAIHelper::trackClick_lookProduct();
    BRVInMobiHelper::trackClick_lookProduct();
    // Both click counts are tracked before the sender test, so a tap without a sender is still
    // counted.
    if (sender)
        Go2PageUtility::go2ProductInfoViewController(
            self(), core::formatNumber("%d", static_cast<long long>(sender->tag())), "");
}

std::optional<core::Dictionary> BRVCosmeticDetailViewController::shareContentDict(int shareType) const {
    if (!m_data_look)
        return std::nullopt;
    // The current step's picture is shared. On the trailing item or without a carousel, the
    // picture address is built from empty text.
    int current = m_iCarousel ? m_iCarousel->currentItemIndex() : -1;
    std::string stepPicture = current >= 0 && current < stepCount() ? m_arr_steps[current]->mimageUrl : "";
    // The content text uses the title as it is, while itemTitle goes through
    // replaceTitleStrDelimiter.
    return core::Dictionary{
        {"imageUrl", BRVStatusUtility::createImgaeURLByStr(stepPicture)},
        {"content",
         formatted(shareContentFormat, m_data_look->mtitle, BRVStatusUtility::getBRVShareWebURL())},
        {"itemTitle", BRVStatusUtility::replaceTitleStrDelimiter(m_data_look->mtitle)},
        {"shareType", shareType},
    };
}

void BRVCosmeticDetailViewController::onButtonActionToShareView(std::shared_ptr<ui::Control> sender) {
    if (!sender)
        return;
    // The sender's tag is the share type.
    if (auto content = shareContentDict(sender->tag()))
        Go2PageUtility::go2ShareViewController(self(), *content);
}

void BRVCosmeticDetailViewController::onButtonActionLikeIt(std::shared_ptr<ui::Control>) {
    // A look whose mid is empty is not liked. With no look yet, the request is still sent, since
    // its only parameter is m_int_lookID.
    if (m_data_look && m_data_look->mid.empty())
        return;
    if (m_action_like)
        m_action_like->requestLikeIt();
}

core::Dictionary BRVCosmeticDetailViewController::onRequestLikeAction() {
    return {{"lookID", m_int_lookID}};
}

void BRVCosmeticDetailViewController::onResponseLikeSuccess(const core::Dictionary& counts) {
    if (m_label_likes)
        m_label_likes->setText(std::to_string(counts["Likes"].intValue()));
    // HadFavorited 1 always shows the notice. 0 shows it only when the look is not yet in the
    // local like data, and any other value never does.
    int hadFavorited = counts["HadFavorited"].intValue();
    // Without a look there is nothing to test or keep locally.
    bool firstLike = hadFavorited == 1 ||
                     (hadFavorited == 0 && m_data_look && !BRVStatusUtility::isHasLookLikeData(m_data_look));
    if (firstLike)
        BRVStatusUtility::showNotice("收藏成功");
    // Likes made while logged out are stored locally, where the HadFavorited 0 test above looks.
    if (m_data_look && !BRVStatusUtility::isUserLogin())
        BRVStatusUtility::saveLookLikeData(m_data_look);
}
